#include "web/Formatting.h"

namespace web {

CString IntToString(int value)
{
   CString text;
   text.Format(L"%d", value);
   return text;
}

CString ColorToRgba(COLORREF color, int alpha)
{
   // Written with integers: "%f" follows the process's locale, and a host running in one with
   // a decimal comma would get "0,35", which ends the rgba() early. alpha / 255 never falls
   // exactly on a half hundredth, so rounding half up gives what "%0.2f" gives.
   const long long magnitude = alpha < 0 ? -static_cast<long long>(alpha) : alpha;
   const long long hundredths = (magnitude * 200 + 255) / 510;
   CString text;
   text.Format(L"rgba(%d,%d,%d,%s%lld.%02lld)", GetRValue(color), GetGValue(color), GetBValue(color),
               alpha < 0 ? L"-" : L"", hundredths / 100, hundredths % 100);
   return text;
}

CString FontSizeToPixels(int points)
{
   struct Row {
      int upTo;
      const wchar_t* pixels;
   };
   // The pixel sizes at 96 dpi of the point sizes the Settings page offers; a size between
   // two of them takes the larger one's value.
   static constexpr Row kRows[] = {
       {6, L"8"},   {7, L"9.3"}, {8, L"11"},  {9, L"12"},  {10, L"13"}, {11, L"15"},
       {12, L"16"}, {14, L"19"}, {16, L"21"}, {18, L"24"}, {20, L"27"}, {22, L"29"},
       {24, L"32"}, {26, L"35"}, {28, L"37"}, {36, L"48"}, {48, L"64"}, {72, L"96"},
   };
   for (const Row& row : kRows)
      if (points <= row.upTo)
         return row.pixels;
   // Past the table (80 and 96 points are offered too): 4/3 of the size, rounded, which is
   // the rule the table itself follows.
   const long long pixels = (static_cast<long long>(points) * 4 + 1) / 3;
   CString text;
   text.Format(L"%lld", pixels);
   return text;
}

} // namespace web
