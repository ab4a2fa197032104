// Filling the font name box from the installed fonts.
#include "FontNameCombo.h"

#include "platform/wnd/Fonts.h"

namespace {
int AddFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM data)
{
   auto* combo = reinterpret_cast<CFontNameCombo*>(data);
   if (font && CFontNameCombo::IsListed(fontType, font->lfCharSet)) {
      const int index = combo->AddString(font->lfFaceName);
      if (index >= 0)
         combo->SetItemData(index, reinterpret_cast<std::uintptr_t>(new LOGFONTW(*font)));
   }
   return 1;   // always to the end
}
} // namespace

bool CFontNameCombo::IsListed(DWORD fontType, BYTE charSet) { return fontType == TRUETYPE_FONTTYPE && charSet != SYMBOL_CHARSET; }

void CFontNameCombo::PreSubclassWindow()
{
   Fill();
   CComboBox::PreSubclassWindow();
}

void CFontNameCombo::Fill()
{
   HDC dc = GetDC(m_hWnd);
   EnumFontsW(dc, nullptr, &AddFont, reinterpret_cast<LPARAM>(this));
   ReleaseDC(m_hWnd, dc);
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

void CFontNameCombo::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = 14; }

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
