// Device contexts: where drawing goes, what is selected into it, and the drawing calls.
//
// Stands in for GDI's device contexts and the USER text and rectangle calls (DrawTextW,
// FillRect, FrameRect, DrawFocusRect) plus MFC's CDC. Three kinds of context exist: memory
// contexts (CreateCompatibleDC; they draw into the bitmap selected into them), painter contexts
// that draw onto a caller's QPainter (PainterDC_p.h, for the window layer), and recording
// contexts that draw nothing and keep a list of the calls they received (RecordingDC.h, for
// tests). Conventions are GDI's: right and bottom edges are exclusive; a 1-pixel or
// inside-frame pen is drawn inside the shape's rectangle; a context starts with the black pen,
// the white brush, the system font, black text on an opaque white background and 96 pixels per
// inch (GdiSetDefaultResolution and GdiSetDeviceCaps change that).
// Shapes are not antialiased, so that edges land on the same pixels as GDI's; text is.
// Left out: mapping modes, world transforms, regions (only rectangular clipping through
// IntersectClipRect), paths, palettes, hatched and pattern brushes, dashed pens (drawn solid),
// metafiles and printing.
#pragma once

#include "GdiObjects.h"
#include "platform/afx/CString.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawTextW formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

// Raster operations understood by BitBlt and StretchBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// GetCurrentObject kinds.
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

// IntersectClipRect results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

struct TEXTMETRICW {
   LONG tmHeight;
   LONG tmAscent;
   LONG tmDescent;
   LONG tmInternalLeading;
   LONG tmExternalLeading;
   LONG tmAveCharWidth;
   LONG tmMaxCharWidth;
   LONG tmWeight;
   LONG tmOverhang;
   LONG tmDigitizedAspectX;
   LONG tmDigitizedAspectY;
   WCHAR tmFirstChar;
   WCHAR tmLastChar;
   WCHAR tmDefaultChar;
   WCHAR tmBreakChar;
   BYTE tmItalic;
   BYTE tmUnderlined;
   BYTE tmStruckOut;
   BYTE tmPitchAndFamily;
   BYTE tmCharSet;
};

// A memory context compatible with dc (or with the screen when null), holding a 1 × 1 stock
// bitmap until one is selected into it.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory or recording context, or releases a painter context; the objects selected
// into it stay alive (their owners delete them).
BOOL DeleteDC(HDC dc);
// A black 32-bit bitmap of that size (an empty one gives the 1 × 1 stock bitmap, as in GDI).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Selects a pen, brush, font or (into a memory context) bitmap; returns the one it replaces, or
// null when the handle is not a live object of a selectable kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
template <class Handle> Handle SelectObject(HDC dc, Handle object)
{
   return reinterpret_cast<Handle>(SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)));
}
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

int SetBkMode(HDC dc, int mode); // returns the previous mode, 0 on failure
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color); // returns the previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);                // the new level (1, 2, ...), 0 on failure
BOOL RestoreDC(HDC dc, int level); // a negative level counts back from the latest
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// width and height are those of the corner ellipse, twice the corner radius.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y); // the end point itself is not drawn
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y); // CLR_INVALID outside the surface or for a painter or recording context

// Returns the text height (0 on failure); length -1 means up to the terminating zero.
int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// The source is stretched by nearest neighbour, as GDI's default COLORONCOLOR-like modes.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop);

// Not in GDI: the resolution a context reports through GetDeviceCaps (LOGPIXELSX, LOGPIXELSY,
// HORZRES and VERTRES may be set); FALSE for other indexes.
BOOL GdiSetDeviceCaps(HDC dc, int index, int value);
// Not in GDI: the resolution new contexts start with (the "screen's"); 96 × 96 until set.
void GdiSetDefaultResolution(int dpiX, int dpiY);
// Not in GDI: how many device contexts exist right now (tests count leaks with it).
int GdiLiveDCCount();

// MFC's device-context wrapper. A CDC made by CreateCompatibleDC, or given a context with
// Attach, deletes that context when it is destroyed; Detach first to keep it. m_hAttribDC is
// the context asked for attributes such as GetDeviceCaps (the same as m_hDC here).
class CDC {
public:
   CDC() = default;
   virtual ~CDC();
   CDC(const CDC&) = delete;
   CDC& operator=(const CDC&) = delete;

   // A wrapper that does not own dc (MFC's temporary CDC); it stays valid until dc is deleted.
   static CDC* FromHandle(HDC dc);

   BOOL Attach(HDC dc);
   HDC Detach();
   BOOL CreateCompatibleDC(CDC* dc);
   BOOL DeleteDC();
   HDC GetSafeHdc() const { return m_hDC; }
   operator HDC() const { return m_hDC; }

   CPen* SelectObject(CPen* pen);
   CBrush* SelectObject(CBrush* brush);
   CFont* SelectObject(CFont* font);
   CBitmap* SelectObject(CBitmap* bitmap);
   CGdiObject* SelectObject(CGdiObject* object);
   CGdiObject* SelectStockObject(int index);
   CFont* GetCurrentFont() const
   {
      return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
   }

   int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
   int GetBkMode() const { return ::GetBkMode(m_hDC); }
   COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
   COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
   COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
   COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
   int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }
   int SaveDC() { return ::SaveDC(m_hDC); }
   BOOL RestoreDC(int level) { return ::RestoreDC(m_hDC, level); }
   int IntersectClipRect(LPCRECT rect)
   {
      return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
   }

   void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
   void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
   // As MFC's: sets the background colour to color and leaves it so.
   void FillSolidRect(LPCRECT rect, COLORREF color);
   void FillSolidRect(int x, int y, int width, int height, COLORREF color);
   // A 1-pixel frame: top and left edges in topLeft, bottom and right edges in bottomRight.
   void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
   void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
   BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
   BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
   BOOL RoundRect(LPCRECT r, POINT ellipse)
   {
      return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, ellipse.x, ellipse.y);
   }
   BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
   BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
   BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
   BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
   POINT MoveTo(int x, int y);
   BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
   COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
   COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

   int DrawText(const CString& text, LPRECT rect, UINT format);
   int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format)
   {
      return ::DrawTextW(m_hDC, text, length, rect, format);
   }
   BOOL TextOut(int x, int y, const CString& text);
   SIZE GetTextExtent(const CString& text) const;
   SIZE GetTextExtent(LPCWSTR text, int length) const;
   BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hAttribDC, metrics); }

   BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
   {
      return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
   }
   BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                   DWORD rop)
   {
      return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight, rop);
   }

   HDC m_hDC = nullptr;
   HDC m_hAttribDC = nullptr;

private:
   bool m_temporary = false; // made by FromHandle: never deletes the context
   friend struct CDCTemporaries;
};
