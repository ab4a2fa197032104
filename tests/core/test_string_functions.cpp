// The C runtime and MFC text rules that stored records and track strings are read by.
#include "platform/afx/StringFunctions.h"

#include <climits>
#include <cwchar>
#include <gtest/gtest.h>

namespace {

TEST(Wtoi, ReadsLikeTheWindowsRuntime)
{
   // Leading white space and one sign are accepted, then digits up to the first other character. A
   // space after the sign means no digits, so "- 5" is 0. Values out of range stop at INT_MAX or
   // INT_MIN instead of wrapping.
   struct Case {
      const wchar_t* text;
      int value;
   } const cases[] = {
       {L"42", 42},
       {L"  -7", -7},
       {L"+12px", 12},
       {L"abc", 0},
       {L"", 0},
       {L"\t 3 4", 3},
       {L"- 5", 0},
       {L"99999999999", INT_MAX},
       {L"-99999999999", INT_MIN},
       {L"2147483647", INT_MAX},
       {L"-2147483648", INT_MIN},
   };
   for (const Case& c : cases)
      EXPECT_EQ(_wtoi(c.text), c.value) << CString(c.text).ToUtf8();
   EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(Wcstol, Base16StopsAtTheFirstNonDigit)
{
   EXPECT_EQ(std::wcstol(L" f04bzz", nullptr, 16), 0xF04B);
   // Base 16 also accepts a 0x prefix.
   EXPECT_EQ(std::wcstol(L"0xe037", nullptr, 16), 0xE037);
   EXPECT_EQ(std::wcstol(L"zz", nullptr, 16), 0);
}

TEST(AfxExtractSubString, ReadsFieldsByPositionAndEmptyPastTheEnd)
{
   CString field;
   EXPECT_TRUE(AfxExtractSubString(field, L"song.mp3|Title", 1, L'|'));
   EXPECT_EQ(field, L"Title");
   // Past the last field the result is false and the old "Title" must be cleared. An empty field
   // that exists, as in "a||c" or after a final separator, returns true, so the return value alone
   // tells the two apart.
   EXPECT_FALSE(AfxExtractSubString(field, L"song.mp3|Title", 2, L'|'));
   EXPECT_EQ(field, L"");
   EXPECT_TRUE(AfxExtractSubString(field, L"a||c", 1, L'|'));
   EXPECT_EQ(field, L"");
   EXPECT_TRUE(AfxExtractSubString(field, L"a|b|", 2, L'|'));
   EXPECT_EQ(field, L"");
   // Empty text still has one field, the empty one at position 0.
   EXPECT_TRUE(AfxExtractSubString(field, L"", 0, L'|'));
   EXPECT_FALSE(AfxExtractSubString(field, L"x", -1, L'|'));
}

TEST(Lstrcpyn, CopiesAtMostSizeMinusOneAndTerminates)
{
   wchar_t buffer[8];
   std::wmemset(buffer, L'#', 8);
   // The size counts the terminator: 5 leaves room for four characters.
   lstrcpynW(buffer, L"Plura Music", 5);
   EXPECT_STREQ(buffer, L"Plur");
   std::wmemset(buffer, L'#', 8);
   lstrcpynW(buffer, L"Plura", 1);
   EXPECT_EQ(buffer[0], L'\0');
   std::wmemset(buffer, L'#', 8);
   lstrcpynW(buffer, L"Plura", 0);
   // With size 0 not even the terminator is written, so the filler stays.
   EXPECT_EQ(buffer[0], L'#');
}

TEST(SplitPath, ExtensionIsTheLastDotOfTheLastComponent)
{
   struct Case {
      const wchar_t* path;
      const wchar_t* ext;
      const wchar_t* fname;
   } const cases[] = {
       {L"C:\\Music\\Song One.MP3", L".MP3", L"Song One"},
       {L"/home/me/a.b/c", L"", L"c"},
       {L"dir.x\\file", L"", L"file"},
       {L"x.css", L".css", L"x"},
       {L"archive.tar.gz", L".gz", L"archive.tar"},
       {L"noext", L"", L"noext"},
   };
   for (const Case& c : cases) {
      CString ext, fname;
      // Both slash and backslash separate folders, so the dot in a.b/c belongs to the folder and c
      // has no extension.
      _wsplitpath(c.path, nullptr, nullptr, &fname, &ext);
      EXPECT_EQ(ext, c.ext) << CString(c.path).ToUtf8();
      EXPECT_EQ(fname, c.fname) << CString(c.path).ToUtf8();
   }
}

} // namespace
