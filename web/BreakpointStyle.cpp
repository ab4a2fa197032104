// The CSS block of one page breakpoint: the declarations that depend on the six per-breakpoint
// sizes, taken from that breakpoint's record over the current values, with no clamping (the
// host places the block inside the breakpoint's media query, after the main rules).
#include "PagelatheExtension.h"
#include "extension/SettingsTable.h"
#include "platform/afx/StringFunctions.h"
#include "web/CssWriter.h"
#include "web/Formatting.h"

#include <algorithm>
#include <array>

using namespace web;

CString CPagelatheExtension::GetBreakPointCSS(int, int, int breakpoint, int)
{
   std::array<int, kBreakpointSizeCount> values{};
   for (std::size_t i = 0; i < kBreakpointSizeCount; ++i)
      values[i] = this->*BreakpointSizes()[i]->As<int>();
   const CString key = IntToString(breakpoint);
   CString record;
   if (m_BreakpointData.Lookup(key, record) && !record.IsEmpty()) {
      CString field;
      for (std::size_t i = 0; i < kBreakpointSizeCount; ++i) {
         AfxExtractSubString(field, record, static_cast<int>(i), L'|');
         if (!field.IsEmpty())
            values[i] = _wtoi(field);
      }
   }
   const auto [fontSize, padding, paddingH, paddingV, controlSize, coverSize] = values;

   CString css;
   CssWriter w(css);
   w.Rule({L"#$ID$"}).Decl(L"font-size", FontSizeToPixels(fontSize) + L"px").End();
   w.Rule({L"#$ID$ .plura-main"}).Decl(L"padding", Px(padding)).End();
   w.Rule({L"#$ID$ .plura-playlist-header", L"#$ID$ .plura-track"})
       .Decl(L"padding", Px(paddingV) + L" " + Px(paddingH))
       .End();
   w.Rule({L"#$ID$ .plura-cover"}).Decl(L"max-width", Px(coverSize)).End();
   w.Rule({L"#$ID$ .plura-button"})
       .Decl(L"width", Px(controlSize))
       .Decl(L"height", Px(controlSize))
       .Decl(L"font-size", Px(std::max(controlSize / 2, 12)))
       .End();
   return css;
}
