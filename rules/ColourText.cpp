/*
 * Converts between COLORREF and #RRGGBB text, where red comes first although COLORREF keeps it in
 * the lowest byte, so that parsing the output of ColorToHex returns the same colour.
 */
#include "rules/ColourText.h"

CString ColorToHex(COLORREF color)
{
   static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
   const BYTE channels[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
   wchar_t text[8] = {L'#'};
   for (int i = 0; i < 3; ++i) {
      text[1 + 2 * i] = kDigits[channels[i] >> 4];
      text[2 + 2 * i] = kDigits[channels[i] & 0xF];
   }
   return CString(text, 7);
}

std::optional<COLORREF> ParseHexColor(std::string_view text)
{
   if (!text.empty() && text[0] == '#')
      text.remove_prefix(1);
   // Short forms such as "#FFF" and empty text are refused.
   if (text.size() != 6)
      return std::nullopt;
   unsigned rgb = 0;
   for (char c : text) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0)
         return std::nullopt;
      // "FF8000" builds up 0xFF8000, red on top.
      rgb = rgb << 4 | static_cast<unsigned>(digit);
   }
   // #RRGGBB to 0x00BBGGRR.
   return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
