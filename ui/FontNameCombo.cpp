// Filling the font name box from the installed fonts.
#include "FontNameCombo.h"

#include "platform/wnd/Fonts.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

namespace {

using Fonts = std::vector<std::unique_ptr<LOGFONTW>>;

int CollectFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM data)
{
   if (font && CFontNameCombo::IsListed(fontType, font->lfCharSet))
      reinterpret_cast<Fonts*>(data)->push_back(std::make_unique<LOGFONTW>(*font));
   return 1; // always to the end
}

bool LessIgnoringCase(const std::unique_ptr<LOGFONTW>& a, const std::unique_ptr<LOGFONTW>& b)
{
   const wchar_t *x = a->lfFaceName, *y = b->lfFaceName;
   for (; *x && *y; ++x, ++y) {
      const wint_t cx = std::towlower(wint_t(*x)), cy = std::towlower(wint_t(*y));
      if (cx != cy)
         return cx < cy;
   }
   return *x == 0 && *y != 0;
}

} // namespace

bool CFontNameCombo::IsListed(DWORD fontType, BYTE charSet)
{
   return fontType == TRUETYPE_FONTTYPE && charSet != SYMBOL_CHARSET;
}

void CFontNameCombo::PreSubclassWindow()
{
   Fill();
   CComboBox::PreSubclassWindow();
}

void CFontNameCombo::Fill()
{
   Fonts fonts;
   HDC dc = GetDC(m_hWnd);
   EnumFontsW(dc, nullptr, &CollectFont, reinterpret_cast<LPARAM>(&fonts));
   ReleaseDC(m_hWnd, dc);
   // The list sorts itself; adding in its own order makes every insertion an append, so that
   // filling stays linear in the number of fonts instead of shifting the list each time.
   std::stable_sort(fonts.begin(), fonts.end(), LessIgnoringCase);
   for (auto& font : fonts) {
      const int index = AddString(font->lfFaceName);
      if (index >= 0)
         SetItemData(index, reinterpret_cast<std::uintptr_t>(font.release()));
   }
}

void CFontNameCombo::FreeItemData()
{
   const int count = GetCount();
   for (int i = 0; i < count; ++i) {
      delete reinterpret_cast<LOGFONTW*>(GetItemData(i));
      SetItemData(i, 0);
   }
}

LRESULT CFontNameCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   if (message == WM_DESTROY)
      FreeItemData();
   return CComboBox::WindowProc(message, wParam, lParam);
}

void CFontNameCombo::MeasureItem(MEASUREITEMSTRUCT* item)
{
   item->itemHeight = 14;
}

// Runs only for an owner-drawn list (the Settings page's is not one): each name in its own face.
void CFontNameCombo::DrawItem(DRAWITEMSTRUCT* item)
{
   CDC* dc = CDC::FromHandle(item->hDC);
   if (!dc)
      return;
   RECT r = item->rcItem;
   dc->SetBkMode(TRANSPARENT);
   const bool selected = (item->itemState & ODS_SELECTED) != 0;
   dc->FillSolidRect(&r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
   dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
   if (int(item->itemID) == -1) {
      dc->DrawFocusRect(&r);
      return;
   }
   auto* stored = reinterpret_cast<LOGFONTW*>(item->itemData);
   CString name;
   GetLBText(int(item->itemID), name);
   CFont font;
   if (stored) {
      LOGFONTW f = *stored;
      f.lfHeight = -MulDiv(9, dc->GetDeviceCaps(LOGPIXELSY), 72);
      f.lfWidth = 0;
      font.CreateFontIndirect(&f);
   }
   CFont* old = font.GetSafeHandle() ? dc->SelectObject(&font) : nullptr;
   dc->DrawText(name, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
   if (old)
      dc->SelectObject(old);
}
