// Windows and messages: CWnd over Qt Widgets, with synchronous SendMessage.
//
// Stands in for USER's window and message calls and MFC's CWnd. A window handle names a
// record inside this library that holds the Qt widget, its control id, style and the CWnd
// attached to it; SendMessage calls the attached object's WindowProc at once, or the
// control's built-in procedure when nothing is attached. Covered: creating generic windows
// (CreateEx), child controls made from dialog templates, text, enabling, moving, redrawing,
// mouse capture, the message position, system metrics and colours, and WM_COMMAND/WM_NOTIFY
// notifications with reflection to the control that caused them. Left out: message queues
// and PostMessage, window classes beyond a name, non-client messages other than
// WM_NCDESTROY, hooks, timers, palettes (every screen here is true colour).
// Like user32, this is one shared library for host and module alike.
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"
#include "platform/gdi/DeviceContext.h"

#define PLURA_WND_API __attribute__((visibility("default")))

// Messages.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;
// Reflected notifications arrive at the control with this offset added (MFC's WM_REFLECT_BASE).
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Virtual keys.
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// Class styles (accepted and ignored: every window here repaints in full).
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_SAVEBITS = 0x0800;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_UPDATENOW = 0x0100;

// Standard command ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDC_STATIC = -1;
constexpr int ID_HELP = 0xE146;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;

constexpr WORD LOWORD(std::uintptr_t v)
{
   return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v)
{
   return WORD((v >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
   return WPARAM(low) | (WPARAM(high) << 16);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
   return LPARAM(DWORD(low) | (DWORD(high) << 16));
}
constexpr short GET_X_LPARAM(LPARAM v)
{
   return short(v & 0xFFFF);
}
constexpr short GET_Y_LPARAM(LPARAM v)
{
   return short((v >> 16) & 0xFFFF);
}

// The head of every WM_NOTIFY parameter.
struct NMHDR {
   HWND hwndFrom;
   UINT_PTR idFrom;
   UINT code;
};

struct MSG {
   HWND hwnd;
   UINT message;
   WPARAM wParam;
   LPARAM lParam;
   DWORD time;
   POINT pt; // screen coordinates of the pointer when the message was made
};

class CWnd;

PLURA_WND_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
   return SendMessageW(window, message, wParam, lParam);
}
PLURA_WND_API BOOL IsWindow(HWND window);
PLURA_WND_API HWND GetDlgItem(HWND dialog, int id);
PLURA_WND_API int GetDlgCtrlID(HWND window);
PLURA_WND_API HWND GetParent(HWND window);
PLURA_WND_API HWND SetCapture(HWND window);
PLURA_WND_API BOOL ReleaseCapture();
PLURA_WND_API HWND GetCapture();
PLURA_WND_API HWND GetFocus();
PLURA_WND_API HWND SetFocus(HWND window);
// The pointer position of the message being handled, screen coordinates (x low, y high).
PLURA_WND_API DWORD GetMessagePos();
PLURA_WND_API int GetSystemMetrics(int index);
// Horizontal pixels per inch of the primary screen (LOGPIXELSX of a screen context).
PLURA_WND_API int GetScreenLogPixelsX();
PLURA_WND_API BOOL ClientToScreen(HWND window, POINT* point);
PLURA_WND_API BOOL ScreenToClient(HWND window, POINT* point);
PLURA_WND_API BOOL GetWindowRect(HWND window, RECT* rect);
PLURA_WND_API BOOL GetClientRect(HWND window, RECT* rect);
PLURA_WND_API BOOL EnableWindow(HWND window, BOOL enable);
PLURA_WND_API BOOL IsWindowEnabled(HWND window);
PLURA_WND_API BOOL DestroyWindow(HWND window);

// Painting: a WM_PAINT handler brackets its drawing with BeginPaint and EndPaint (or holds a
// CPaintDC); any other time, GetDC gives a context whose drawing makes the window repaint
// itself in full when it is released.
struct PAINTSTRUCT {
   HDC hdc;
   BOOL fErase;
   RECT rcPaint;
};
PLURA_WND_API HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
PLURA_WND_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
PLURA_WND_API HDC GetDC(HWND window); // null window: the screen
PLURA_WND_API int ReleaseDC(HWND window, HDC dc);

// Message-box styles and the one call that shows one.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
PLURA_WND_API int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);

// A window object. Derived classes handle messages by overriding WindowProc (or the On...
// virtuals it calls) and pass the rest to the base class.
class PLURA_WND_API CWnd {
public:
   CWnd();
   virtual ~CWnd();
   CWnd(const CWnd&) = delete;
   CWnd& operator=(const CWnd&) = delete;

   HWND m_hWnd = nullptr;
   HWND GetSafeHwnd() const { return m_hWnd; }
   operator HWND() const { return m_hWnd; }

   // The permanent object attached to the handle, or a temporary one owned by the window.
   static CWnd* FromHandle(HWND window);
   static CWnd* FromHandlePermanent(HWND window);
   BOOL Attach(HWND window);
   HWND Detach();
   // Attaches this object to an existing control and lets it adjust itself.
   BOOL SubclassWindow(HWND window);
   BOOL SubclassDlgItem(UINT id, CWnd* parent);

   // A top-level or popup window (WS_POPUP), or a child (WS_CHILD) of the parent.
   BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                 int height, HWND parent, UINT_PTR id);
   virtual BOOL DestroyWindow();

   LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
   virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
   LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
   // The notifications the control sent its parent come back here first; TRUE: handled, the
   // parent does not see them.
   virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
   virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
   virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
   virtual BOOL PreTranslateMessage(MSG* msg);
   virtual void PreSubclassWindow();
   virtual void PostNcDestroy();

   CWnd* GetParent() const;
   CWnd* GetDlgItem(int id) const;
   int GetDlgCtrlID() const;
   void SetDlgCtrlID(int id);
   DWORD GetStyle() const;
   BOOL ModifyStyle(DWORD remove, DWORD add);
   void SetWindowText(const wchar_t* text);
   void GetWindowText(CString& text) const;
   CString GetWindowText() const;
   BOOL EnableWindow(BOOL enable = TRUE);
   BOOL IsWindowEnabled() const;
   BOOL IsWindowVisible() const;
   void ShowWindow(int show);
   void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
   void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
   void GetWindowRect(RECT* rect) const; // screen coordinates
   void GetClientRect(RECT* rect) const;
   void ClientToScreen(POINT* point) const;
   void ClientToScreen(RECT* rect) const;
   void ScreenToClient(POINT* point) const;
   void ScreenToClient(RECT* rect) const;
   void Invalidate(BOOL erase = TRUE);
   BOOL RedrawWindow(const RECT* update = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE);
   void UpdateWindow();
   CWnd* SetFocus();
   HWND SetCapture();
   static CWnd* GetCapture();
   static CWnd* GetFocus();
   // The application's main window (the host's top-level window), or null.
   static CWnd* AfxGetMainWnd();
};

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

inline CWnd* AfxGetMainWnd()
{
   return CWnd::AfxGetMainWnd();
}

class PLURA_WND_API CPaintDC : public CDC {
public:
   explicit CPaintDC(CWnd* window);
   ~CPaintDC() override;
   PAINTSTRUCT m_ps{};

private:
   HWND m_window;
};

class PLURA_WND_API CClientDC : public CDC {
public:
   explicit CClientDC(CWnd* window);
   ~CClientDC() override;

private:
   HWND m_window;
};

// USER's frame controls: the classic scroll arrow is the one the module draws.
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
PLURA_WND_API BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

// Non-client metrics: only the message font matters here.
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
struct NONCLIENTMETRICSW {
   UINT cbSize;
   LOGFONTW lfMessageFont;
};
PLURA_WND_API BOOL SystemParametersInfoW(UINT action, UINT param, void* out, UINT winIni);
