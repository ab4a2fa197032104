// CString's formatting and text operations, with the Windows rules callers depend on.
#include "platform/afx/CString.h"

#include <gtest/gtest.h>

namespace {

CString Fmt(const wchar_t* format, auto... args)
{
   CString s;
   s.Format(format, args...);
   return s;
}

TEST(CStringFormat, WindowsFormsProduceTheExpectedText)
{
   EXPECT_EQ(Fmt(L"%d", -42), L"-42");
   EXPECT_EQ(Fmt(L"%02X%02X%02X", 0xF9, 0x07, 0x4E), L"F9074E");
   EXPECT_EQ(Fmt(L"%0.2f", 120 / 255.0), L"0.47");
   EXPECT_EQ(Fmt(L"%0.2f", 127 / 255.0), L"0.50");
   EXPECT_EQ(Fmt(L"%04x", 0xF04B), L"f04b");
   EXPECT_EQ(Fmt(L"%c", static_cast<wint_t>(0xF04B)), CString(wchar_t(0xF04B)));
   // %s means wide text in a Unicode build.
   EXPECT_EQ(Fmt(L"[%s]", L"wide"), L"[wide]");
   EXPECT_EQ(Fmt(L"%d%%", 5), L"5%");
}

TEST(CStringFormat, LongOutputIsNotCut)
{
   const std::wstring big(5000, L'x');
   EXPECT_EQ(Fmt(L"%s!", big.c_str()).GetLength(), 5001);
}

TEST(CString, FindAndExtractBringArgumentsIntoRange)
{
   const CString s(L"a|b|c");
   EXPECT_EQ(s.Find(L'|'), 1);
   EXPECT_EQ(s.Find(L'|', 2), 3);
   EXPECT_EQ(s.Find(L'|', 99), -1);
   EXPECT_EQ(s.Find(L"b|"), 2);
   EXPECT_EQ(s.ReverseFind(L'|'), 3);
   EXPECT_EQ(s.Mid(2), L"b|c");
   EXPECT_EQ(s.Mid(-3, 2), L"a|");
   EXPECT_EQ(s.Mid(9), L"");
   EXPECT_EQ(s.Left(99), L"a|b|c");
   EXPECT_EQ(s.Right(1), L"c");
   EXPECT_EQ(s.Right(-1), L"");
}

TEST(CString, ReplaceScansLeftToRightWithoutRescanning)
{
   CString s(L"a&b&c");
   EXPECT_EQ(s.Replace(L"&", L"&amp;"), 2);
   EXPECT_EQ(s, L"a&amp;b&amp;c");
   CString t(L"aaa");
   EXPECT_EQ(t.Replace(L"aa", L"b"), 1);
   EXPECT_EQ(t, L"ba");
   EXPECT_EQ(t.Replace(L"", L"x"), 0);
}

TEST(CString, CaseAndComparison)
{
   CString s(L"MP3|Media");
   s.MakeLower();
   EXPECT_EQ(s, L"mp3|media");
   EXPECT_EQ(CString(L"Arial").CompareNoCase(L"ARIAL"), 0);
   EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
   EXPECT_NE(CString(L"Arial"), CString(L"arial"));
   EXPECT_EQ(CString(L"  x ").Trim(), L"x");
}

TEST(CString, Utf8AndCodePageConversions)
{
   const CString text(L"Caf\u00e9 \u266b \U0001F3B5");
   EXPECT_EQ(CString::FromUtf8(text.ToUtf8()), text);
   const char bytes[] = {'\x80', '\xe9', 'A'};
   EXPECT_EQ(CString::FromCodePage(bytes, 3), L"\u20ac\u00e9A");
}

// Each ill-formed sequence is one U+FFFD (its maximal valid prefix), and the byte that ends it
// is read afresh, so ASCII after a bad lead byte is never swallowed.
TEST(CString, Utf8DecodingIsStrict)
{
   struct Case {
      const char* bytes;
      const wchar_t* text;
   } const cases[] = {
       // The boundaries of each well-formed range.
       {"\xc2\x80|\xdf\xbf", L"\u0080|\u07ff"},
       {"\xe0\xa0\x80|\xed\x9f\xbf|\xee\x80\x80|\xef\xbf\xbf", L"\u0800|\ud7ff|\ue000|\uffff"},
       {"\xf0\x90\x80\x80|\xf4\x8f\xbf\xbf", L"\U00010000|\U0010ffff"},
       // Overlong forms, including the NUL and the "|" that a field must not hide.
       {"a\xc0\x80"
        "b",
        L"a\ufffd\ufffdb"},
       {"Part A\xc1\xbc"
        "Evil",
        L"Part A\ufffd\ufffdEvil"},
       {"\xe0\x80\xaf", L"\ufffd\ufffd\ufffd"},
       {"\xf0\x8f\xbf\xbf", L"\ufffd\ufffd\ufffd\ufffd"},
       // Surrogates, past U+10FFFF, bytes that never occur.
       {"\xed\xa0\x80x", L"\ufffd\ufffd\ufffdx"},
       {"\xf4\x90\x80\x80", L"\ufffd\ufffd\ufffd\ufffd"},
       {"\xf5\x80|\xfe|\xff", L"\ufffd\ufffd|\ufffd|\ufffd"},
       // Cut sequences: the valid start is one U+FFFD, what follows it is kept.
       {"\xe2\x82x", L"\ufffdx"},
       {"\xf0\x9f\x8e", L"\ufffd"},
       {"\xf0\x9f\x8e\xe2\x99\xab", L"\ufffd\u266b"},
       {"\xc3|", L"\ufffd|"},
       // A stray continuation byte is one U+FFFD each.
       {"\x80\xbf", L"\ufffd\ufffd"},
       // Unicode's own example of maximal subparts.
       {"a\xf1\x80\x80\xe1\x80\xc2"
        "b\x80"
        "c\x80\xbf"
        "d",
        L"a\ufffd\ufffd\ufffdb\ufffdc\ufffd\ufffdd"},
   };
   for (const Case& c : cases) {
      EXPECT_EQ(CString::FromUtf8(c.bytes), c.text) << c.bytes;
      EXPECT_EQ(CString::IsUtf8(c.bytes), CString(c.text).Find(L'\ufffd') < 0) << c.bytes;
   }
   EXPECT_TRUE(CString::IsUtf8("\xef\xbf\xbd")); // U+FFFD itself is a character like any other
   EXPECT_TRUE(CString::IsUtf8(""));
}

// The ASCII runs are copied in blocks: a character of each length at every offset of a block,
// and text that no Unicode scalar value stands for.
TEST(CString, Utf8EncodingAroundAsciiRuns)
{
   const std::pair<wchar_t, const char*> others[] = {
       {L'\u00e9', "\xc3\xa9"}, {L'\u266b', "\xe2\x99\xab"}, {L'\U0001F3B5', "\xf0\x9f\x8e\xb5"}};
   for (const auto& [ch, utf8] : others)
      for (int at = 0; at < 20; ++at) {
         CString text(L'a', 20);
         text.SetAt(at, ch);
         text += L"tail";
         const std::string expected = std::string(at, 'a') + utf8 + std::string(19 - at, 'a') + "tail";
         EXPECT_EQ(text.ToUtf8(), expected) << at;
      }
   const wchar_t invalid[] = {L'x', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                              static_cast<wchar_t>(-1), L'y'};
   EXPECT_EQ(CString(invalid, 5).ToUtf8(), "x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdy");
   EXPECT_EQ(CString().ToUtf8(), "");
}

} // namespace
