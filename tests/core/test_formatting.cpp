// The formatters every generated text uses.
#include "support/TempFolder.h"
#include "web/Formatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace web;

namespace {

TEST(Formatting, FontSizeToPixelsTable)
{
   // A size between two steps takes the next larger one: 29 gives the 48 pixels of 36, and 49
   // gives the 96 of 72. Everything up to 6, negative sizes included, ends at 8. Past 72, 73 * 4 /
   // 3 = 97.33 becomes 97 and 80 * 4 / 3 = 106.67 becomes 107.
   struct Case {
      int points;
      const wchar_t* pixels;
   } const cases[] = {
       {-5, L"8"},
       {0, L"8"},
       {6, L"8"},
       {7, L"9.3"},
       {8, L"11"},
       {9, L"12"},
       {10, L"13"},
       {11, L"15"},
       {12, L"16"},
       {13, L"19"},
       {14, L"19"},
       {16, L"21"},
       {18, L"24"},
       {20, L"27"},
       {22, L"29"},
       {24, L"32"},
       {26, L"35"},
       {28, L"37"},
       {29, L"48"},
       {36, L"48"},
       {48, L"64"},
       {49, L"96"},
       {72, L"96"},
       // Past the table: 4/3 of the size, rounded.
       {73, L"97"},
       {80, L"107"},
       {96, L"128"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(FontSizeToPixels(c.points), c.pixels) << c.points;
}

TEST(Formatting, ColoursIgnoreTheTopByte)
{
   // Red is the lowest byte of the number, so 0x4E77F9 comes out reversed as F9, 77, 4E.
   EXPECT_EQ(ColorToHex(0x4E77F9), L"#F9774E");
   EXPECT_EQ(ColorToHex(0xFF4E77F9), L"#F9774E");
   EXPECT_EQ(ColorToHex(0), L"#000000");
   EXPECT_EQ(ColorToRgba(0x161819, 120), L"rgba(25,24,22,0.47)");
   EXPECT_EQ(ColorToRgba(0xAB161819, 120), L"rgba(25,24,22,0.47)");
}

TEST(Formatting, RgbaOpacityRoundsToTwoDecimals)
{
   // The opacity is alpha / 255: 1 gives 0.0039 and prints 0.00, 2 gives 0.0078 and prints 0.01,
   // while 127 and 128 fall on either side of one half and both print 0.50.
   struct Case {
      int alpha;
      const wchar_t* opacity;
   } const cases[] = {{0, L"0.00"},   {1, L"0.00"},   {2, L"0.01"},   {90, L"0.35"},
                      {120, L"0.47"}, {127, L"0.50"}, {128, L"0.50"}, {255, L"1.00"}};
   for (const Case& c : cases)
      EXPECT_EQ(ColorToRgba(0xFFFFFF, c.alpha), CString(L"rgba(255,255,255,") + c.opacity + L")") << c.alpha;
}

// A host running in a locale with a decimal comma still gets "0.35". The locale is made with
// localedef when the system has none installed.
TEST(Formatting, RgbaOpacityIgnoresTheProcessLocale)
{
   const TempFolder locales;
   // The name is copied because a later setlocale call may overwrite the string it returned.
   const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
   bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
   if (!comma &&
       std::system(("localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8") + "' 2>/dev/null").c_str()) == 0) {
      setenv("LOCPATH", locales.Path().c_str(), 1);
      comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
   }
   if (!comma)
      GTEST_SKIP() << "no locale with a decimal comma could be set";
   // A plain Format serves as the control: without its comma the test would prove nothing about
   // ColorToRgba.
   CString printed;
   printed.Format(L"%0.2f", 0.35);
   const CString opacity = ColorToRgba(0xFFFFFF, 90);
   // The locale goes back before the assertions, since a failing ASSERT_EQ leaves the test at once
   // and later tests would print commas.
   std::setlocale(LC_NUMERIC, previous.c_str());
   unsetenv("LOCPATH");
   ASSERT_EQ(printed, L"0,35"); // the locale is in effect
   EXPECT_EQ(opacity, L"rgba(255,255,255,0.35)");
}

TEST(Formatting, IntToString)
{
   EXPECT_EQ(IntToString(0), L"0");
   EXPECT_EQ(IntToString(-255), L"-255");
   EXPECT_EQ(IntToString(2147483647), L"2147483647");
   // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
   // an int literal.
   EXPECT_EQ(IntToString(-2147483647 - 1), L"-2147483648");
}

} // namespace
