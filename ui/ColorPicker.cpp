// The colour picker button, its popup and the run-time theme library.
//
// Sections: colour table; resolution scaling; theme library; picker; popup.
#include "ColorPicker.h"

#include "platform/wnd/CommonDialogs.h"

#include <array>

namespace {

// ---- colour table ----

// CSS #RRGGBB into a COLORREF.
constexpr COLORREF Css(DWORD rgb)
{
   // A COLORREF holds red in its lowest byte, the reverse of CSS order: 0x191970 becomes 0x701919.
   return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

// The position in this table is the cell index used for drawing, hit testing and the keyboard, so
// reordering entries moves cells in the popup. Values must stay distinct, because FindColorCell
// returns the first match. If an entry is removed without lowering 140, the array ends in a zeroed
// entry: black with a null name.
constexpr std::array<NamedColor, 140> kColors{{
    {Css(0x000000), L"Black"},
    {Css(0x191970), L"Midnight Blue"},
    {Css(0x4B0082), L"Indigo"},
    {Css(0x800080), L"Purple"},
    {Css(0x800000), L"Maroon"},
    {Css(0xA52A2A), L"Brown"},
    {Css(0xBC8F8F), L"Rosy Brown"},
    {Css(0xBDB76B), L"Dark Khaki"},
    {Css(0x2E8B57), L"Sea Green"},
    {Css(0x006400), L"Dark Green"},
    {Css(0x708090), L"Slate Gray"},
    {Css(0x008B8B), L"Dark Cyan"},
    {Css(0xFF1493), L"Deep Pink"},
    {Css(0xC71585), L"Medium Violet Red"},

    // Dark Slate Gray is lighter than the CSS value, so that it differs from its neighbours.
    {Css(0x4F4F4F), L"Dark Slate Gray"},
    {Css(0x000080), L"Navy"},
    {Css(0x483D8B), L"Dark Slate Blue"},
    {Css(0x8B008B), L"Dark Magenta"},
    {Css(0x8B0000), L"Dark Red"},
    {Css(0xB22222), L"Firebrick"},
    {Css(0xDEB887), L"Burly Wood"},
    {Css(0xF0E68C), L"Khaki"},
    {Css(0x3CB371), L"Medium Sea Green"},
    {Css(0x008080), L"Teal"},
    {Css(0x778899), L"Light Slate Gray"},
    {Css(0x20B2AA), L"Light Sea Green"},
    {Css(0xFF69B4), L"Hot Pink"},
    {Css(0xDB7093), L"Pale Violet Red"},

    // Fuchsia and Aqua are one step off Magenta and Cyan, which CSS gives the same values.
    {Css(0x696969), L"Dim Gray"},
    {Css(0x00008B), L"Dark Blue"},
    {Css(0x6A5ACD), L"Slate Blue"},
    {Css(0x8A2BE2), L"Blue Violet"},
    {Css(0x8B4513), L"Saddle Brown"},
    {Css(0xCD5C5C), L"Indian Red"},
    {Css(0xF5DEB3), L"Wheat"},
    {Css(0xEEE8AA), L"Pale Goldenrod"},
    {Css(0x32CD32), L"Lime Green"},
    {Css(0x556B2F), L"Dark Olive Green"},
    {Css(0x5F9EA0), L"Cadet Blue"},
    {Css(0x00CED1), L"Dark Turquoise"},
    {Css(0xFE00FE), L"Fuchsia"},
    {Css(0xF08080), L"Light Coral"},

    {Css(0x808080), L"Gray"},
    {Css(0x0000CD), L"Medium Blue"},
    {Css(0x7B68EE), L"Medium Slate Blue"},
    {Css(0x9400D3), L"Dark Violet"},
    {Css(0xA0522D), L"Sienna"},
    {Css(0xDC143C), L"Crimson"},
    {Css(0xFFDEAD), L"Navajo White"},
    {Css(0xFFFFE0), L"Light Yellow"},
    {Css(0x90EE90), L"Light Green"},
    {Css(0x808000), L"Olive"},
    {Css(0x4682B4), L"Steel Blue"},
    {Css(0x66CDAA), L"Medium Aquamarine"},
    {Css(0xFF00FF), L"Magenta"},
    {Css(0xE9967A), L"Dark Salmon"},

    {Css(0xA9A9A9), L"Dark Gray"},
    {Css(0x0000FF), L"Blue"},
    {Css(0x9370DB), L"Medium Purple"},
    {Css(0x9932CC), L"Dark Orchid"},
    {Css(0xD2691E), L"Chocolate"},
    {Css(0xFF0000), L"Red"},
    {Css(0xFFDAB9), L"Peach Puff"},
    {Css(0xFAFAD2), L"Light Goldenrod Yellow"},
    {Css(0x98FB98), L"Pale Green"},
    {Css(0x6B8E23), L"Olive Drab"},
    {Css(0x6495ED), L"Cornflower Blue"},
    {Css(0x48D1CC), L"Medium Turquoise"},
    {Css(0xFFB6C1), L"Light Pink"},
    {Css(0xD2B48C), L"Tan"},

    {Css(0xC0C0C0), L"Silver"},
    {Css(0x4169E1), L"Royal Blue"},
    {Css(0xD8BFD8), L"Thistle"},
    {Css(0xBA55D3), L"Medium Orchid"},
    {Css(0xCD853F), L"Peru"},
    {Css(0xFF4500), L"Orange Red"},
    {Css(0xFFE4B5), L"Moccasin"},
    {Css(0xFFFACD), L"Lemon Chiffon"},
    {Css(0x00FF7F), L"Spring Green"},
    {Css(0x008000), L"Green"},
    {Css(0xB0C4DE), L"Light Steel Blue"},
    {Css(0x40E0D0), L"Turquoise"},
    {Css(0xFFE4E1), L"Misty Rose"},
    {Css(0xFFA500), L"Orange"},

    {Css(0xD3D3D3), L"Light Gray"},
    {Css(0x1E90FF), L"Dodger Blue"},
    {Css(0xE6E6FA), L"Lavender"},
    {Css(0xDA70D6), L"Orchid"},
    {Css(0xB8860B), L"Dark Goldenrod"},
    {Css(0xFF6347), L"Tomato"},
    {Css(0xFFE4C4), L"Bisque"},
    {Css(0xFDF5E6), L"Old Lace"},
    {Css(0x00FF00), L"Lime"},
    {Css(0x228B22), L"Forest Green"},
    {Css(0xADD8E6), L"Light Blue"},
    {Css(0x7FFFD4), L"Aquamarine"},
    {Css(0xFFEFD5), L"Papaya Whip"},
    {Css(0xFFD700), L"Gold"},

    {Css(0xDCDCDC), L"Gainsboro"},
    {Css(0x00BFFF), L"Deep Sky Blue"},
    {Css(0xF0F8FF), L"Alice Blue"},
    {Css(0xEE82EE), L"Violet"},
    {Css(0xDAA520), L"Goldenrod"},
    {Css(0xFF7F50), L"Coral"},
    {Css(0xFFEBCD), L"Blanched Almond"},
    {Css(0xFAF0E6), L"Linen"},
    {Css(0x7CFC00), L"Lawn Green"},
    {Css(0x8FBC8F), L"Dark Sea Green"},
    {Css(0xB0E0E6), L"Powder Blue"},
    {Css(0xAFEEEE), L"Pale Turquoise"},
    {Css(0xFFF0F5), L"Lavender Blush"},
    {Css(0xFFFF00), L"Yellow"},

    {Css(0xF5F5F5), L"White Smoke"},
    {Css(0x87CEFA), L"Light Sky Blue"},
    {Css(0xF0FFF0), L"Honeydew"},
    {Css(0xDDA0DD), L"Plum"},
    {Css(0xFF8C00), L"Dark Orange"},
    {Css(0xFA8072), L"Salmon"},
    {Css(0xFFF8DC), L"Cornsilk"},
    {Css(0xFFFAFA), L"Snow"},
    {Css(0x7FFF00), L"Chartreuse"},
    {Css(0x9ACD32), L"Yellow Green"},
    {Css(0xE0FFFF), L"Light Cyan"},
    {Css(0x00FEFE), L"Aqua"},
    {Css(0xFFFAF0), L"Floral White"},
    {Css(0xFAEBD7), L"Antique White"},

    {Css(0xFFFFFF), L"White"},
    {Css(0x87CEEB), L"Sky Blue"},
    {Css(0xF5FFFA), L"Mint Cream"},
    {Css(0xFFC0CB), L"Pink"},
    {Css(0xF4A460), L"Sandy Brown"},
    {Css(0xFFA07A), L"Light Salmon"},
    {Css(0xF5F5DC), L"Beige"},
    {Css(0xF8F8FF), L"Ghost White"},
    {Css(0xADFF2F), L"Green Yellow"},
    {Css(0x00FA9A), L"Medium Spring Green"},
    {Css(0xF0FFFF), L"Azure"},
    {Css(0x00FFFF), L"Cyan"},
    {Css(0xFFFFF0), L"Ivory"},
    {Css(0xFFF5EE), L"Sea Shell"},
}};

// These two are written directly as COLORREF values, blue byte first, and do not go through Css.
constexpr COLORREF kHotFill = 0xC2F1FC;  // #FCF1C2
constexpr COLORREF kHotFrame = 0x3695F2; // #F29536
// Both special indices are negative, so they cannot clash with a cell, and index >= 0 is enough to
// tell that the colour table may be read.
constexpr int kCustomBox = -2;
constexpr int kNothing = -1;

} // namespace

std::span<const NamedColor> ColorPickerTable()
{
   return kColors;
}

// Searches for an exact match from the start of the table and gives -1 for a colour it does not
// hold. The popup turns that result into a marked custom box.
int FindColorCell(COLORREF color)
{
   for (std::size_t i = 0; i < kColors.size(); ++i)
      if (kColors[i].color == color)
         return int(i);
   return -1;
}

// ---- resolution scaling ----

int ScaleForDpi(int value, int dpi)
{
   if (dpi == 96)
      return value;
   double factor = dpi / 96.0;
   // Factors below 1.1 count as 1, so sizes are left alone up to about 105 dpi and are not reduced
   // below 96.
   if (factor < 1.1)
      factor = 1.0;
   // Adding one half before the cut rounds to nearest for the sizes used here: 18 at 120 dpi is
   // 22.5 and becomes 23.
   return int(value * factor + 0.5);
}

PopupMetrics ComputePopupMetrics(int dpi, int edge)
{
   // At 96 dpi with an edge of 2, the cell is 18 and the face 18 - 4 - 2 = 12, so nothing changes.
   // With an edge of 6 the face would be 4, so the cell grows to 5 + 2 + 12 = 19.
   PopupMetrics m{ScaleForDpi(18, dpi), ScaleForDpi(edge, dpi)};
   // The swatch inside a cell keeps at least a 5-pixel (scaled) face.
   if (m.cell - 2 * m.margin - ScaleForDpi(2, dpi) < ScaleForDpi(5, dpi))
      m.cell = ScaleForDpi(5, dpi) + ScaleForDpi(2, dpi) + 2 * m.margin;
   return m;
}

// ---- theme library ----

CThemeLibrary::CThemeLibrary()
{
   // GetModuleHandleW adds no reference to the library. Only a library loaded by the call below
   // may be freed, and m_loaded remembers that for the destructor.
   m_library = GetModuleHandleW(L"UxTheme.dll");
   if (!m_library) {
      m_library = LoadLibraryW(L"UxTheme.dll");
      m_loaded = m_library != nullptr;
   }
   if (m_library) {
      // A function that is not found leaves a null pointer, and so does a library that could not
      // be loaded. For this reason the other methods test each pointer before calling through it.
      m_open = reinterpret_cast<OpenThemeDataFn>(GetProcAddress(m_library, "OpenThemeData"));
      m_close = reinterpret_cast<CloseThemeDataFn>(GetProcAddress(m_library, "CloseThemeData"));
      m_draw = reinterpret_cast<DrawThemeBackgroundFn>(GetProcAddress(m_library, "DrawThemeBackground"));
      m_isAppThemed = reinterpret_cast<IsAppThemedFn>(GetProcAddress(m_library, "IsAppThemed"));
   }
}

CThemeLibrary::~CThemeLibrary()
{
   // Must come before FreeLibrary, because m_close points into the library.
   CloseTheme();
   if (m_loaded)
      FreeLibrary(m_library);
}

BOOL CThemeLibrary::IsAppThemed() const
{
   return m_isAppThemed && m_isAppThemed();
}

HTHEME CThemeLibrary::OpenTheme(HWND window, const wchar_t* classList)
{
   // DrawItem asks for the theme at each paint, so an open handle is reused while the class list
   // and window are the same and the window still exists. One theme is held at a time.
   if (m_theme && m_classList == classList && m_window == window && IsWindow(window))
      return m_theme;
   CloseTheme();
   if (!m_open)
      return nullptr;
   m_theme = m_open(window, classList);
   // After a failed open the class list and window stay cleared, so the next call tries again.
   if (m_theme) {
      m_classList = classList;
      m_window = window;
   }
   return m_theme;
}

HRESULT CThemeLibrary::PaintBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
   // Needs a successful OpenTheme first; without an open theme the result is E_FAIL and nothing is
   // drawn.
   return m_theme && m_draw ? m_draw(m_theme, dc, part, state, rect, clip) : E_FAIL;
}

void CThemeLibrary::CloseTheme()
{
   // A theme of a window that is gone has been closed with it.
   if (m_theme && m_close && IsWindow(m_window))
      m_close(m_theme);
   // Clearing the handle makes a second call harmless. That happens whenever a picker is
   // destroyed: its destructor closes the theme, then the library's destructor does so again.
   m_theme = nullptr;
   m_classList.Empty();
   m_window = nullptr;
}

// ---- picker ----

CColorPicker::CColorPicker() : m_color(GetSysColor(COLOR_BTNFACE)) {}

CColorPicker::~CColorPicker()
{
   // The theme is closed while the window still exists; the base class then destroys it.
   m_theme.CloseTheme();
}

void CColorPicker::SetColor(COLORREF color)
{
   // The colour may be set before the window exists; it is then only stored. With a window, the
   // button is redrawn before this returns, so state that DrawItem reads must be up to date
   // beforehand.
   m_color = color;
   if (m_hWnd)
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColorPicker::PreSubclassWindow()
{
   // The whole type field is cleared first, since button types are numbers and adding owner-draw
   // to an old type could give a different one.
   ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
   CButton::PreSubclassWindow();
   // A picker attached to an existing dialog control gets no WM_CREATE, so it has to be sized
   // here.
   SizeToContent();
}

void CColorPicker::SizeToContent()
{
   const int ex = GetSystemMetrics(SM_CXEDGE), ey = GetSystemMetrics(SM_CYEDGE);
   const int w = std::max(5 * ex, GetSystemMetrics(SM_CXHTHUMB));
   const int h = std::max(5 * ey, GetSystemMetrics(SM_CYVTHUMB));
   // The arrow is a square of side d. With edges of 2 and scroll thumbs of 17, d is 17, the height
   // becomes 21 and the width at least 38.
   const int d = std::max(w, h);
   RECT r;
   GetWindowRect(&r);
   // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its parent.
   if (CWnd* parent = GetParent())
      parent->ScreenToClient(&r);
   // A wider control keeps its width, while the height is always replaced.
   const int width = std::max(int(RectWidth(r)), 2 * (d + ex));
   const int height = d + 2 * ey;
   MoveWindow(r.left, r.top, width, height);
   // For a width of 38 the box is 19, 2, 36, 19: one edge in from the right, top and bottom.
   // DrawItem and the swatch width depend on it, so it must be recomputed whenever the button's
   // size changes.
   m_arrowBox = {width - ex - d, ey, width - ex, height - ey};
}

void CColorPicker::DrawItem(DRAWITEMSTRUCT* item)
{
   CDC* dc = CDC::FromHandle(item->hDC);
   if (!dc)
      return;
   UINT state = item->itemState;
   // The button looks pressed for as long as the popup is open, even though the mouse button is
   // already up.
   if (m_popupOpen)
      state |= ODS_SELECTED;
   const RECT whole = item->rcItem;
   RECT arrow = m_arrowBox;

   if (m_theme.IsAppThemed()) {
      // The theme is opened for the application's main window, not for this button, so the cached
      // handle outlasts single paints but is replaced if the main window changes.
      CWnd* main = AfxGetMainWnd();
      if (m_theme.OpenTheme(main ? main->m_hWnd : nullptr, L"COMBOBOX"))
         m_theme.PaintBackground(*dc, CP_DROPDOWNBUTTON, (state & ODS_SELECTED) ? CBXS_PRESSED : CBXS_NORMAL, &arrow,
                                 &arrow);
   } else {
      UINT frame = DFCS_SCROLLDOWN;
      if (state & ODS_SELECTED)
         frame |= DFCS_PUSHED;
      if (state & ODS_DISABLED)
         frame |= DFCS_INACTIVE;
      DrawFrameControl(*dc, &arrow, DFC_SCROLL, frame);
   }

   dc->Draw3dRect(&whole, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));

   RECT swatch = whole;
   InflateRect(&swatch, -3, -3);
   swatch.right -= RectWidth(m_arrowBox);
   // With a null pen, Rectangle fills one pixel less at the right and bottom. The extra row evens
   // out the gaps: in a 21-pixel button, rows 3 to 17 are filled, leaving 3 pixels above and
   // below.
   swatch.bottom += 1;
   {
      // A disabled button shows the face colour in place of the chosen one.
      CBrush brush((state & ODS_DISABLED) ? GetSysColor(COLOR_BTNFACE) : m_color);
      CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Rectangle(&swatch);
      // The old brush goes back before the block ends, because a brush must not be deleted while
      // it is selected into a device context.
      dc->SelectObject(oldBrush);
      dc->SelectObject(oldPen);
   }
   if (state & ODS_FOCUS) {
      RECT focus = swatch;
      InflateRect(&focus, -1, -1);
      dc->DrawFocusRect(&focus);
   }
}

BOOL CColorPicker::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
   // The button receives its own click notification here, passed back by the parent, and opens the
   // popup in place of the usual click.
   if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      OpenPopup();
      return TRUE; // the parent gets no BN_CLICKED
   }
   return CButton::OnChildNotify(message, wParam, lParam, result);
}

void CColorPicker::OpenPopup()
{
   // Set before the popup appears, so a repaint during opening already shows the pressed state.
   // WindowProc clears it when the popup sends its closing message.
   m_popupOpen = true;
   RECT r;
   GetWindowRect(&r);
   // Open returns while the popup is still showing. The choice arrives later as messages to
   // WindowProc, and the popup deletes itself, so its pointer is not kept.
   CColorPickerPopup::Open(POINT{r.left, r.bottom}, GetColor(), this, m_customText);
   Report(WM_COLORPICKER_DROPDOWN, GetColor());
}

void CColorPicker::Report(UINT message, COLORREF color)
{
   // The parent gets the colour in wParam and the control id in lParam, which tells several
   // pickers apart. SendMessage returns only after the parent has handled it.
   if (CWnd* parent = GetParent())
      parent->SendMessage(message, WPARAM(color), LPARAM(GetDlgCtrlID()));
}

LRESULT CColorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   switch (message) {
   case WM_CREATE: {
      const LRESULT result = CButton::WindowProc(message, wParam, lParam);
      SizeToContent();
      return result;
   }
   case WM_COLORPICKER_CHANGING:
      // Passes on a preview without touching m_color, so GetColor still gives the old colour until
      // a choice is made.
      Report(WM_COLORPICKER_CHANGING, COLORREF(wParam));
      return TRUE;
   case WM_COLORPICKER_SELECTED:
   case WM_COLORPICKER_CANCELLED:
      // Cleared before SetColor, which repaints at once and would otherwise draw the button still
      // pressed.
      m_popupOpen = false;
      SetColor(COLORREF(wParam));
      // The parent hears first that the popup closed, then how it ended. GetColor already gives
      // the final colour in both messages; on cancel that is the colour the popup was opened with.
      Report(WM_COLORPICKER_CLOSEUP, COLORREF(wParam));
      Report(message, COLORREF(wParam));
      return TRUE;
   default:
      return CButton::WindowProc(message, wParam, lParam);
   }
}

void DDX_ColorPicker(CDataExchange* dx, int id, COLORREF& value)
{
   // Only a window object permanently attached to the handle can be a picker. A control of another
   // class gives null, and value is then left as it was.
   auto* picker = dynamic_cast<CColorPicker*>(CWnd::FromHandlePermanent(dx->PrepareCtrl(id)));
   if (!picker)
      return;
   if (dx->m_bSaveAndValidate)
      value = picker->GetColor();
   else
      picker->SetColor(value);
}

// ---- popup ----

CColorPickerPopup::CColorPickerPopup(COLORREF color, CColorPicker* owner, const wchar_t* customText)
    : m_initial(color), m_current(color), m_customText(customText ? customText : L""), m_owner(owner)
{
   // Rounds up so that a partly filled last row counts: 140 cells in 14 columns give 10 rows, in
   // 16 columns 9.
   m_rows = m_count / m_columns + (m_count % m_columns ? 1 : 0);
   HDC screen = GetDC(nullptr);
   m_dpi = GetDeviceCaps(screen, LOGPIXELSX);
   ReleaseDC(nullptr, screen);
   const PopupMetrics metrics = ComputePopupMetrics(m_dpi, GetSystemMetrics(SM_CXEDGE));
   m_cell = metrics.cell;
   m_margin = metrics.margin;
   NONCLIENTMETRICSW ncm{};
   ncm.cbSize = 500;
   SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &ncm, 0);
   m_font.CreateFontIndirect(&ncm.lfMessageFont);
}

CColorPickerPopup::~CColorPickerPopup() = default;

CColorPickerPopup* CColorPickerPopup::Open(POINT at, COLORREF color, CColorPicker* owner, const wchar_t* customText)
{
   // The object lives on the heap and is owned by its window: once created, it deletes itself in
   // PostNcDestroy. Callers must not delete it or use the pointer after the window is gone.
   auto* popup = new CColorPickerPopup(color, owner, customText);
   if (!popup->Create(at)) {
      delete popup;
      return nullptr;
   }
   return popup;
}

BOOL CColorPickerPopup::Create(POINT at)
{
   // The 100 by 100 size is provisional. Layout needs an existing window to measure the text and
   // then sets the real size.
   if (!CreateEx(0, L"ColorPickerPopup", L"", WS_POPUP | WS_VISIBLE, at.x, at.y, 100, 100,
                 m_owner ? m_owner->m_hWnd : nullptr, 0))
      return FALSE;
   m_initial = m_current;
   Layout(at);
   m_hasToolTip = m_toolTip.Create(this) != FALSE;
   if (m_hasToolTip)
      for (int i = 0; i < m_count; ++i) {
         // Each cell gets its own tool, so the rectangle under the mouse decides which colour name
         // is shown. The rectangles are fixed here and would have to be registered again if the
         // cell size changed.
         const RECT cell = GetCellRect(i);
         m_toolTip.AddTool(this, kColors[std::size_t(i)].name, &cell, 1);
      }
   // A colour outside the table can only have come from elsewhere, so the custom box is marked as
   // the current choice.
   m_chosen = FindColorCell(m_initial);
   if (m_chosen < 0)
      m_chosen = kCustomBox;
   // With the capture, mouse moves and button releases outside the popup reach it too; a release
   // outside is what cancels it.
   SetCapture();
   return TRUE;
}

RECT CColorPickerPopup::GetCellRect(int index) const
{
   // Cells run row by row. With 14 columns, a cell of 18 and a margin of 2, index 15 is row 1,
   // column 1 and covers 20 to 38 both ways. OnMouseMove does the reverse calculation, so the two
   // must change together.
   const int row = index / m_columns, column = index % m_columns;
   const int left = column * m_cell + m_margin, top = row * m_cell + m_margin;
   return {left, top, left + m_cell, top + m_cell};
}

void CColorPickerPopup::Layout(POINT at)
{
   SIZE text{};
   {
      CClientDC dc(this);
      CFont* old = dc.SelectObject(&m_font);
      text = dc.GetTextExtent(m_customText);
      dc.SelectObject(old);
   }
   // Example at 96 dpi with margin 2, cell 18, 14 columns, 10 rows and text of 60 by 13: th is 23,
   // the width 256, the grid 184 high, the custom box 2, 184, 254, 209 and the total height 213.
   const int tw = text.cx + 2 * m_margin;
   const int th = text.cy + 4 * m_margin + ScaleForDpi(2, m_dpi);
   const int width = std::max(m_columns * m_cell + 2 * m_margin, tw);
   const int gridHeight = m_rows * m_cell + 2 * m_margin;
   m_customBox = {m_margin, gridHeight, width - m_margin, gridHeight + m_margin + th};
   const int height = gridHeight + 3 * m_margin + th;

   RECT r{at.x, at.y, at.x + width, at.y + height};
   const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
   if (r.right > screenWidth)
      OffsetRect(&r, screenWidth - r.right, 0);
   // Tested after the right edge, so a popup wider than the screen keeps its left side visible.
   if (r.left < 0)
      OffsetRect(&r, -r.left, 0);
   if (r.bottom > screenHeight) {
      // Above the picker instead of below it.
      RECT picker{};
      if (m_owner)
         m_owner->GetWindowRect(&picker);
      // The top started at the picker's bottom edge, so moving up by both heights puts the popup's
      // bottom on the picker's top. For a picker from 700 to 721 and a height of 213, the popup
      // lands at 487 to 700.
      OffsetRect(&r, 0, -(height + RectHeight(picker)));
   }
   // Kept in screen coordinates for the test on button release, so it must be updated if the
   // window is ever moved in another way.
   m_windowRect = r;
   MoveWindow(&r);
}

BOOL CColorPickerPopup::PreTranslateMessage(MSG* msg)
{
   // The tooltip sees the messages before they are dispatched, which is how it follows the mouse.
   if (m_hasToolTip)
      m_toolTip.RelayEvent(msg);
   // The capture can be lost on the way, for example in WM_KILLFOCUS. It is taken again before the
   // message is handled, since tracking outside the popup depends on it.
   if (::GetCapture() != m_hWnd)
      SetCapture();
   return CWnd::PreTranslateMessage(msg);
}

void CColorPickerPopup::DrawCell(CDC& dc, int index)
{
   const RECT cell = GetCellRect(index);
   // The cell under the mouse and the one matching the initial colour look alike, so two cells can
   // be marked at once.
   const bool marked = index == m_hot || index == m_chosen;
   dc.FillSolidRect(&cell, marked ? kHotFill : GetSysColor(COLOR_WINDOW));
   if (marked)
      dc.Draw3dRect(&cell, kHotFrame, kHotFrame);
   RECT swatch = cell;
   // One pixel more than the margin on each side leaves the face that ComputePopupMetrics keeps
   // large enough: 12 pixels in a cell of 18 with a margin of 2.
   InflateRect(&swatch, -(m_margin + 1), -(m_margin + 1));
   // Every screen here is true colour: the palette-relative colour is the colour itself.
   CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
   CBrush brush(kColors[std::size_t(index)].color);
   CPen* oldPen = dc.SelectObject(&pen);
   CBrush* oldBrush = dc.SelectObject(&brush);
   dc.Rectangle(&swatch);
   dc.SelectObject(oldBrush);
   dc.SelectObject(oldPen);
}

void CColorPickerPopup::DrawCustomBox(CDC& dc)
{
   RECT area = m_customBox;
   // Leaves a strip at the top for the separating line, so the highlight does not cover it.
   area.top += 2 * m_margin;
   dc.FillSolidRect(&area, GetSysColor(COLOR_WINDOW));
   // An etched line separates the box from the grid.
   const int lineLeft = m_customBox.left + 2 * m_margin;
   // The line ends two margins short of the box on both sides. In a box from 2 to 254 with margin
   // 2 it runs from 6 to 250.
   const int lineWidth = RectWidth(m_customBox) - 4 * m_margin;
   dc.FillSolidRect(lineLeft, m_customBox.top, lineWidth, 1, GetSysColor(COLOR_BTNSHADOW));
   dc.FillSolidRect(lineLeft, m_customBox.top + 1, lineWidth, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
   InflateRect(&area, -1, -1);
   const bool marked = m_hot == kCustomBox || m_chosen == kCustomBox;
   dc.FillSolidRect(&area, marked ? kHotFill : GetSysColor(COLOR_WINDOW));
   if (marked)
      dc.Draw3dRect(&area, kHotFrame, kHotFrame);
   CFont* old = dc.SelectObject(&m_font);
   // Without transparent mode the text would paint its own background over the highlight.
   const int mode = dc.SetBkMode(TRANSPARENT);
   dc.DrawText(m_customText, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
   dc.SetBkMode(mode);
   dc.SelectObject(old);
}

void CColorPickerPopup::Paint(CDC& screen)
{
   RECT client;
   GetClientRect(&client);
   // Everything is drawn into a memory bitmap and copied in one step, so the full redraw at each
   // change of the hot cell does not flicker.
   CDC dc;
   CBitmap bitmap;
   if (!dc.CreateCompatibleDC(&screen) ||
       !bitmap.CreateCompatibleBitmap(&screen, RectWidth(client), RectHeight(client)))
      return;
   CBitmap* oldBitmap = dc.SelectObject(&bitmap);
   dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
   for (int i = 0; i < m_count; ++i)
      DrawCell(dc, i);
   DrawCustomBox(dc);
   dc.Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
   screen.BitBlt(0, 0, RectWidth(client), RectHeight(client), &dc, 0, 0, SRCCOPY);
   // The bitmap is destroyed before the memory context, being declared after it, so it must no
   // longer be selected by then.
   dc.SelectObject(oldBitmap);
}

void CColorPickerPopup::MakeHot(int index)
{
   // Painted at once, as the mouse or a key moves on: the popup draws all of itself each time.
   if (index != m_hot) {
      // Set before UpdateWindow, because the painting it triggers reads m_hot to find the marked
      // cell.
      m_hot = index;
      Invalidate(FALSE);
      UpdateWindow();
   }
   if (index >= 0) {
      // Moving over a cell already makes it the current colour, so End has no need to look it up.
      // The owner is told each time, for a live preview.
      m_current = kColors[std::size_t(index)].color;
      if (m_owner)
         m_owner->SendMessage(WM_COLORPICKER_CHANGING, WPARAM(m_current), 0);
   } else if (index == kCustomBox && m_owner) {
      // The custom box has no colour of its own yet, so the preview goes back to the initial one.
      m_owner->SendMessage(WM_COLORPICKER_CHANGING, WPARAM(m_initial), 0);
   }
}

void CColorPickerPopup::OnMouseMove(POINT point)
{
   // The grid starts one margin in. With margin 2 and cell 18, x = 37 gives 35 / 18 = column 1,
   // and x = 38 gives column 2, matching GetCellRect.
   point.x -= m_margin;
   point.y -= m_margin;
   int index;
   if (PtInRect(&m_customBox, point)) {
      index = kCustomBox;
   } else {
      // Division truncates toward zero: the left and top margins count as column and row 0.
      const int row = point.y / m_cell, column = point.x / m_cell;
      // Beyond the last column or row, or in an unfilled place of the last row, the previous hot
      // cell stays marked.
      if (row >= m_rows || column >= m_columns || row * m_columns + column >= m_count)
         return;
      index = row * m_columns + column;
   }
   if (index != m_hot)
      MakeHot(index);
}

void CColorPickerPopup::OnKeyDown(UINT key)
{
   const int last = m_count - 1;
   int hot = m_hot;
   switch (key) {
   case VK_RETURN:
   case VK_SPACE:
      End(WM_COLORPICKER_SELECTED);
      return;
   case VK_ESCAPE:
      m_current = m_initial;
      End(WM_COLORPICKER_CANCELLED);
      return;
   case VK_RIGHT:
      // The arrow keys walk a ring in which the custom box sits between the last cell and the
      // first. With nothing hot yet, the first arrow key goes to the custom box.
      hot = hot == kCustomBox ? 0 : hot == kNothing ? kCustomBox : (hot == last ? kCustomBox : hot + 1);
      break;
   case VK_LEFT:
      hot = hot == kCustomBox ? last : hot == kNothing ? kCustomBox : (hot == 0 ? kCustomBox : hot - 1);
      break;
   case VK_DOWN:
      // Leaving the grid at the bottom leads to the custom box: with 140 cells in 14 columns, 130
      // + 14 is past 139. From there, Down starts at cell 0 whatever the column was.
      hot = hot == kCustomBox ? 0
            : hot == kNothing ? kCustomBox
                              : (hot + m_columns > last ? kCustomBox : hot + m_columns);
      break;
   case VK_UP:
      hot = hot == kCustomBox ? last
            : hot == kNothing ? kCustomBox
                              : (hot - m_columns < 0 ? kCustomBox : hot - m_columns);
      break;
   default:
      return;
   }
   MakeHot(hot);
}

void CColorPickerPopup::End(UINT message)
{
   // Released first, so that the colour dialog or whichever window comes next can receive the
   // mouse.
   ReleaseCapture();
   if (message == WM_COLORPICKER_CANCELLED) {
      m_current = m_initial;
   } else if (m_hot == kCustomBox) {
      // The dialog runs its own message loop, in which losing the application's activation can
      // call End again. The flag keeps that inner call from destroying the popup that this call
      // and the dialog still use.
      m_dialogOpen = true;
      CColorDialog dialog(m_initial, CC_FULLOPEN | CC_ANYCOLOR, this);
      if (dialog.DoModal() == IDOK) {
         m_current = dialog.GetColor();
      } else {
         // Leaving the dialog without a choice counts as cancelling the whole popup, and the owner
         // gets the initial colour back.
         message = WM_COLORPICKER_CANCELLED;
         m_current = m_initial;
      }
      m_dialogOpen = false;
   }
   CColorPicker* owner = m_owner;
   // The result is copied to locals before the owner's handler runs.
   const COLORREF color = m_current;
   const bool destroy = !m_dialogOpen;
   if (owner)
      owner->SendMessage(message, WPARAM(color), 0);
   // Destroying the window deletes this object through PostNcDestroy, so no member may be used
   // afterwards, here or in the callers.
   if (destroy)
      DestroyWindow();
}

CString CColorPickerPopup::GetToolText(POINT client) const
{
   return m_hasToolTip ? m_toolTip.GetTextAt(client) : CString();
}

LRESULT CColorPickerPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   switch (message) {
   case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
   }
   case WM_MOUSEMOVE:
      // The coordinates are read as signed values, since with the capture they can be negative to
      // the left of or above the popup.
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
   case WM_LBUTTONUP: {
      const DWORD pos = GetMessagePos();
      // The position is in screen coordinates, like m_windowRect. The casts to short keep the
      // sign: 0xFFF6 is -10, a point on a monitor left of the main one.
      const POINT screen{short(LOWORD(pos)), short(HIWORD(pos))};
      End(PtInRect(&m_windowRect, screen) ? WM_COLORPICKER_SELECTED : WM_COLORPICKER_CANCELLED);
      return 0;
   }
   case WM_KEYDOWN:
      OnKeyDown(UINT(wParam));
      return 0;
   case WM_KILLFOCUS:
      // The capture is taken back by the next message the popup sees.
      ReleaseCapture();
      return 0;
   case WM_ACTIVATEAPP:
      // A zero wParam means the application is losing activation, and an open popup is then
      // cancelled.
      if (!wParam)
         End(WM_COLORPICKER_CANCELLED);
      return 0;
   case WM_QUERYNEWPALETTE:
      Invalidate();
      return CWnd::WindowProc(message, wParam, lParam);
   case WM_PALETTECHANGED: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // The popup ignores a palette change that it caused itself, so it does not repaint in answer
      // to its own action.
      if (reinterpret_cast<HWND>(wParam) != m_hWnd)
         Invalidate();
      return result;
   }
   default:
      return CWnd::WindowProc(message, wParam, lParam);
   }
}

void CColorPickerPopup::PostNcDestroy()
{
   // This is the last call for a destroyed window, and it releases the object that Open allocated.
   delete this;
}
