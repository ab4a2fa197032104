// The colour button of the Settings page and the popup grid of named colours it opens.
//
// A CColorPicker paints itself as a swatch with a drop-down arrow. A click opens a
// CColorPickerPopup under it: 140 named colours in 14 columns and 10 rows, each named by a
// tooltip, and a "More Colors..." box under the grid that opens the standard colour dialog.
// The popup reports to its picker, and the picker to its parent, with the private messages
// below (wParam the colour; lParam 0 from the popup, the picker's control id to the parent).
// The themed arrow comes from "UxTheme.dll", loaded at run time by CThemeLibrary, so that
// the classic arrow is drawn wherever that library is missing.
#pragma once

#include "platform/wnd/Controls.h"
#include "platform/wnd/Dialog.h"
#include "platform/wnd/Theme.h"

#include <span>

constexpr UINT WM_COLORPICKER_CHANGING = WM_USER + 1001;  // the hot cell changed
constexpr UINT WM_COLORPICKER_DROPDOWN = WM_USER + 1002;  // the popup opened
constexpr UINT WM_COLORPICKER_CLOSEUP = WM_USER + 1003;   // the popup closed
constexpr UINT WM_COLORPICKER_SELECTED = WM_USER + 1004;  // a colour was chosen
constexpr UINT WM_COLORPICKER_CANCELLED = WM_USER + 1005; // the choice was cancelled

struct NamedColor {
   COLORREF color;
   const wchar_t* name;
};
// The popup's colours in grid order, row by row (index = row * 14 + column).
std::span<const NamedColor> ColorPickerTable();
// The cell whose colour is exactly this one, or -1.
int FindColorCell(COLORREF color);

// A size in pixels at 96 pixels per inch, scaled to the given resolution (never below 1.1
// times, so that resolutions just above 96 keep the plain sizes).
int ScaleForDpi(int value, int dpi);
struct PopupMetrics {
   int cell;
   int margin;
};
PopupMetrics ComputePopupMetrics(int dpi, int edge);

class CThemeLibrary {
public:
   CThemeLibrary();
   ~CThemeLibrary();
   CThemeLibrary(const CThemeLibrary&) = delete;
   CThemeLibrary& operator=(const CThemeLibrary&) = delete;

   BOOL IsAppThemed() const;
   HTHEME OpenTheme(HWND window, const wchar_t* classList);
   HRESULT PaintBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip);
   void CloseTheme();

private:
   HTHEME m_theme = nullptr;
   HMODULE m_library = nullptr;
   bool m_loaded = false; // this object loaded the library and frees it
   CString m_classList;
   HWND m_window = nullptr;
   OpenThemeDataFn m_open = nullptr;
   CloseThemeDataFn m_close = nullptr;
   DrawThemeBackgroundFn m_draw = nullptr;
   IsAppThemedFn m_isAppThemed = nullptr;
};

class CColorPicker : public CButton {
public:
   CColorPicker();
   ~CColorPicker() override;

   COLORREF GetColor() const { return m_color; }
   void SetColor(COLORREF color);
   BOOL IsPopupOpen() const { return m_popupOpen; }
   RECT GetArrowBox() const { return m_arrowBox; }

   void DrawItem(DRAWITEMSTRUCT* item) override;
   void PreSubclassWindow() override;
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
   BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
   void SizeToContent();
   void OpenPopup();
   void Report(UINT message, COLORREF color);

   COLORREF m_color;
   bool m_popupOpen = false;
   RECT m_arrowBox{};
   CString m_customText = L"More Colors...";
   CThemeLibrary m_theme;
};

// Moves a colour between a member and a picker already attached to the template's button.
void DDX_ColorPicker(CDataExchange* dx, int id, COLORREF& value);

class CColorPickerPopup : public CWnd {
public:
   // Opens the popup at (x, y) in screen coordinates; null when its window cannot be made.
   // The popup deletes itself when its window is destroyed.
   static CColorPickerPopup* Open(POINT at, COLORREF color, CColorPicker* owner, const wchar_t* customText);

   BOOL PreTranslateMessage(MSG* msg) override;
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
   void PostNcDestroy() override;

   // What tests look at.
   int GetHotIndex() const { return m_hot; }
   int GetChosenIndex() const { return m_chosen; }
   int GetCellSize() const { return m_cell; }
   int GetMargin() const { return m_margin; }
   RECT GetCellRect(int index) const;
   RECT GetCustomBox() const { return m_customBox; }
   CString GetToolText(POINT client) const;

private:
   CColorPickerPopup(COLORREF color, CColorPicker* owner, const wchar_t* customText);
   ~CColorPickerPopup() override;
   BOOL Create(POINT at);
   void Layout(POINT at);
   void Paint(CDC& dc);
   void DrawCell(CDC& dc, int index);
   void DrawCustomBox(CDC& dc);
   void MakeHot(int index);
   void OnMouseMove(POINT point);
   void OnKeyDown(UINT key);
   void End(UINT message);

   int m_count = 140;
   int m_columns = 14;
   int m_rows = 10;
   int m_cell = 18;
   int m_margin = 2;
   int m_hot = -1;
   int m_chosen = -1;
   COLORREF m_initial = 0;
   COLORREF m_current = 0;
   CString m_customText;
   RECT m_customBox{};
   RECT m_windowRect{};
   CFont m_font;
   CToolTipCtrl m_toolTip;
   bool m_hasToolTip = false;
   CColorPicker* m_owner;
   int m_dpi = 96;
   bool m_dialogOpen = false;
};
