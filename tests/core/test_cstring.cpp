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

} // namespace
