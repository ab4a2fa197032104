// The "Font name:" drop-down list: the installed TrueType families that are not symbol fonts.
//
// It subclasses the Settings page's sorted drop-down list, fills it when attached, and frees
// the copy of each font's description it keeps as item data when the window is destroyed.
#pragma once

#include "platform/wnd/Controls.h"

class CFontNameCombo : public CComboBox {
public:
   void PreSubclassWindow() override;
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
   void DrawItem(DRAWITEMSTRUCT* item) override;
   void MeasureItem(MEASUREITEMSTRUCT* item) override;

   // Whether a font of this type and character set belongs in the list.
   static bool IsListed(DWORD fontType, BYTE charSet);

private:
   void Fill();
   void FreeItemData();
};
