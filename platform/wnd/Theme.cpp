// The visual-style library on the Qt style.
#include "Theme.h"
#include "Window_p.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cstring>
#include <cwctype>
#include <string>

namespace {

bool g_available = true;
// Loads not yet matched by FreeLibrary; GetModuleHandleW finds the library only while this is
// above zero.
int g_loads = 0;
char g_libraryTag; // its address is the library's handle

HMODULE LibraryHandle()
{
   return reinterpret_cast<HMODULE>(&g_libraryTag);
}

// Case does not matter, but the whole name must match, with or without the extension; a name with
// a folder in front is not recognised.
bool IsThemeLibrary(const wchar_t* name)
{
   if (!name)
      return false;
   std::wstring n(name);
   for (auto& c : n)
      c = wchar_t(std::towlower(c));
   return n == L"uxtheme.dll" || n == L"uxtheme";
}

// Every themed part is drawn from the application's one style, so one handle serves all
// windows; closing it is a no-op and nothing can leak when a caller forgets to.
char g_comboBoxTheme;

HTHEME OpenThemeDataImpl(HWND, const wchar_t* classList)
{
   if (!qApp || !QApplication::style() || !classList)
      return nullptr;
   std::wstring cls(classList);
   for (auto& c : cls)
      c = wchar_t(std::towupper(c));
   // The list is compared as a whole, so "ComboBox" opens the theme while "ComboBox;Edit" gives
   // null.
   if (cls != L"COMBOBOX")
      return nullptr;
   return &g_comboBoxTheme;
}

HRESULT CloseThemeDataImpl(HTHEME theme)
{
   return theme == &g_comboBoxTheme ? S_OK : E_FAIL;
}

// Drawn into an image over the button face, then copied pixel by pixel: a themed part is small.
HRESULT DrawThemeBackgroundImpl(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
   if (theme != &g_comboBoxTheme || !dc || !rect || part != CP_DROPDOWNBUTTON || !qApp)
      return E_FAIL;
   const int w = RectWidth(*rect), h = RectHeight(*rect);
   // An empty rectangle counts as success with nothing drawn, and a QImage of that size could not
   // be painted on.
   if (w <= 0 || h <= 0)
      return S_OK;
   QImage image(w, h, QImage::Format_RGB32);
   const COLORREF face = GetSysColor(COLOR_BTNFACE);
   image.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
   {
      // The inner block ends the painter before the image's pixels are read.
      QPainter painter(&image);
      QStyle* style = QApplication::style();
      QStyleOptionButton button;
      button.rect = QRect(0, 0, w, h);
      button.state = QStyle::State_Enabled | QStyle::State_Raised;
      // Sunken replaces raised, while hot only adds to the normal state. A state not named here
      // draws as the normal button.
      if (state == CBXS_PRESSED)
         button.state = (button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
      if (state == CBXS_HOT)
         button.state |= QStyle::State_MouseOver;
      if (state == CBXS_DISABLED)
         button.state &= ~QStyle::State_Enabled;
      button.palette = QApplication::palette();
      style->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter);
      // Copying the button's option carries its state and palette over, so a disabled button also
      // gets a disabled arrow.
      QStyleOption arrow = button;
      // Leaves a quarter free on each side, rounded down: 17 by 20 gives an arrow box at 4, 5 of 9
      // by 10.
      arrow.rect = QRect(w / 4, h / 4, w - 2 * (w / 4), h - 2 * (h / 4));
      style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter);
   }
   RECT area = *rect;
   // The clip limits only what is copied. The part was drawn at full size, so a partial repaint
   // matches the pixels around it; a clip outside the rectangle leaves the loops empty.
   if (clip) {
      area.left = std::max(area.left, clip->left);
      area.top = std::max(area.top, clip->top);
      area.right = std::min(area.right, clip->right);
      area.bottom = std::min(area.bottom, clip->bottom);
   }
   for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
         // The image starts at 0, 0, so the rectangle's corner is subtracted: with left at 100, x
         // = 104 reads column 4.
         const QRgb p = image.pixel(x - rect->left, y - rect->top);
         SetPixel(dc, x, y, RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p))));
      }
   return S_OK;
}

BOOL IsAppThemedImpl()
{
   return qApp && QApplication::style() ? TRUE : FALSE;
}

} // namespace

void SetThemeLibraryAvailable(BOOL available)
{
   // Affects later lookups and loads only. The load count stays, and a handle already given out
   // still works with GetProcAddress and FreeLibrary.
   g_available = available != FALSE;
}

// Does not add to the load count, so its result needs no FreeLibrary.
HMODULE GetModuleHandleW(const wchar_t* name)
{
   return g_available && IsThemeLibrary(name) && g_loads > 0 ? LibraryHandle() : nullptr;
}

// Each successful call adds one load, to be matched by one FreeLibrary; the handle is the same
// each time.
HMODULE LoadLibraryW(const wchar_t* name)
{
   if (!g_available || !IsThemeLibrary(name))
      return nullptr;
   ++g_loads;
   return LibraryHandle();
}

BOOL FreeLibrary(HMODULE module)
{
   // Refusing at zero keeps the count from going negative when there are more frees than loads.
   if (module != LibraryHandle() || g_loads == 0)
      return FALSE;
   --g_loads;
   return TRUE;
}

// Names are compared with case, and an unknown one gives null. The caller must cast the pointer
// back to the exact signature of the function behind it.
void* GetProcAddress(HMODULE module, const char* name)
{
   if (module != LibraryHandle() || !name)
      return nullptr;
   if (!std::strcmp(name, "OpenThemeData"))
      return reinterpret_cast<void*>(&OpenThemeDataImpl);
   if (!std::strcmp(name, "CloseThemeData"))
      return reinterpret_cast<void*>(&CloseThemeDataImpl);
   if (!std::strcmp(name, "DrawThemeBackground"))
      return reinterpret_cast<void*>(&DrawThemeBackgroundImpl);
   if (!std::strcmp(name, "IsAppThemed"))
      return reinterpret_cast<void*>(&IsAppThemedImpl);
   return nullptr;
}
