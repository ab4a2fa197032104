// The JSON reader: result codes and tree shapes, file loading, entity decoding, deep nesting.
#include "icons/JsonReader.h"
#include "tests/icons/IconTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace icons;

namespace {

// name=value{children}, children separated by commas; "=value" only when there is a value.
std::string Dump(const CJsonNode& node)
{
   std::string out = CString(node.m_Name).ToUtf8();
   if (!node.m_Value.IsEmpty())
      out += "=" + CString(node.m_Value).ToUtf8();
   if (node.GetChildCount() > 0) {
      out += "{";
      for (int i = 0; i < node.GetChildCount(); ++i)
         out += (i ? "," : "") + Dump(*node.GetChild(i));
      out += "}";
   }
   return out;
}

TEST(JsonReader, ResultCodesAndTreeShapes)
{
   struct Case {
      const wchar_t* text;
      int result;
      const char* tree; // Dump of the root
   } cases[] = {
       {L"", 0, "JSON"},
       {L"{}", 0, "JSON"},
       {L" [ ] ", 0, "JSON"},
       {L"{", -3, ""},
       {L"}", -2, ""},
       {L"[}", -2, ""},
       {L"[]]", -2, ""},
       {L"{\"a\":[1}", -2, ""},
       {L"{\"a\":1}}", -2, ""},
       {L"[]:]", 0, "JSON"}, // a surplus bracket after a colon names a token as the receiver: ignored
       {L"\"abc", 0, "JSON"},
       {L"{\"a\": \"abc", -3, ""},
       {L"{\"a\": \"\\q\"}", -2, ""},
       {L"{\"a\": \"\\u12G4\"}", -2, ""},
       {L"{\"a\": \"\\u0041\\n\\\"\\/\"}", 0, "JSON{a=\\u0041\\n\\\"\\/}"},
       {L"{\"a\": \"x\\u00", -3, ""}, // the text ends inside the escape
       {L"{\"a\": \xE9}", -2, ""},
       {L"{\"a\": \"\xE9\x01\"}", 0, "JSON{a=\xC3\xA9\x01}"},
       {L"{\"a\": 1\x01}", -2, ""},
       {L"\x01", -2, ""},
       {L"// a comment\n{\"a\": \"b\"}", 0, "JSON{a=b}"},
       {L"/ stray\r{\"a\": \"b\"} // end", 0, "JSON{a=b}"},
       {L"#x\n{\"a\": \"b\"}", 0, "JSON=#x"},
       {L"{a:1}", 0, "JSON{=a:1}"},
       {L"{\"icons\": {\"e900\": {\"name\": \"home\"}}}", 0, "JSON{icons{e900{name=home}}}"},
       {L"{\"list\": [1, \"a\"]}", 0, "JSON{list=1,list=a}"},
       {L"[1, {\"k\": \"v\"}]", 0, "JSON{unknown=1,unknown{k=v}}"},
       {L"{\"m\": [[1, 2]]}", 0, "JSON{m{unknown=1,unknown=2}}"},
       {L"\"top\"", 0, "JSON=top"},
       {L"42 43", 0, "JSON=42"},
       {L"[1 2,,3]", 0, "JSON{unknown=1,unknown=2,unknown=3}"},
       {L"{\"a\":\"b\" \"c\":\"d\"}", 0, "JSON{a=b}"}, // without the comma "c" counts as a second value of "a"
       {L"{\"a\"}", 0, "JSON{=a}"},                    // a key without a value: nothing read past the end
       {L"{\"a\":}", 0, "JSON{=a}"},
       {L"{\"k\":[]}", 0, "JSON"},
       {L"[[[]]]", 0, "JSON{unknown{unknown}}"},
       {L"{\"a\":{\"b\":[{\"c\":\"d\"}]}}", 0, "JSON{a{b{c=d}}}"},
       {L"tab\tend", 0, "JSON=tab"},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(CString(c.text).ToUtf8());
      CJsonDocument document;
      EXPECT_EQ(document.Parse(c.text), c.result);
      EXPECT_EQ(Dump(document.m_Root), c.tree);
   }
}

TEST(JsonReader, EveryProperPrefixOfAnObjectIsIncomplete)
{
   const CString text = L"{\"icons\": {\"e900\": {\"name\": \"ho\\\"me\"}, \"l\": [1, 2]}}";
   for (int n = 1; n < text.GetLength(); ++n) {
      CJsonDocument document;
      EXPECT_EQ(document.Parse(text.Left(n)), -3) << n;
      EXPECT_EQ(Dump(document.m_Root), "");
   }
}

// Strings are scanned several characters at a time: a quote, an escape or the end of the text
// at every offset of that step is found where it is.
TEST(JsonReader, StringsEndAndEscapeAtEveryOffset)
{
   for (int n = 0; n < 12; ++n) {
      for (int at = -1; at < n; ++at) {
         std::wstring value(static_cast<std::size_t>(n), L'x');
         if (at >= 0)
            value.insert(static_cast<std::size_t>(at), L"\\\"");
         CJsonDocument document;
         ASSERT_EQ(document.Parse((L"{\"a\": \"" + value + L"\", \"b\": 1}").c_str()), 0) << n << " " << at;
         EXPECT_EQ(Dump(document.m_Root), "JSON{a" + (n ? "=" + CString(value).ToUtf8() : "") + ",b=1}")
             << n << " " << at;
         // Cut inside the string, or just after an escape's backslash: still open.
         const std::wstring cut =
             L"{\"a\": \"" + value.substr(0, at >= 0 ? static_cast<std::size_t>(at) + 1 : value.size());
         EXPECT_EQ(document.Parse(cut.c_str()), -3) << n << " " << at;
      }
   }
}

TEST(JsonReader, ParseResetsAndChildIteration)
{
   CJsonDocument document;
   ASSERT_EQ(document.Parse(L"{\"a\": \"1\", \"b\": {\"c\": \"2\", \"d\": \"3\"}}"), 0);
   CJsonNode* a = document.GetFirstChild(document.m_Root);
   ASSERT_NE(a, nullptr);
   CJsonNode* b = document.GetNextChild(document.m_Root);
   ASSERT_NE(b, nullptr);
   // Iterations over different nodes nest.
   EXPECT_EQ(document.GetFirstChild(*b)->m_Value, L"2");
   EXPECT_EQ(document.GetNextChild(*b)->m_Value, L"3");
   EXPECT_EQ(document.GetNextChild(*b), nullptr);
   EXPECT_EQ(document.GetNextChild(document.m_Root), nullptr);
   EXPECT_EQ(document.GetFirstChild(*a), nullptr);
   // A failed parse leaves the document empty.
   EXPECT_EQ(document.Parse(L"{\"a\": ["), -3);
   EXPECT_EQ(Dump(document.m_Root), "");
   EXPECT_EQ(document.Parse(nullptr), 0);
   EXPECT_EQ(Dump(document.m_Root), "JSON");
   document.Reset();
   EXPECT_EQ(Dump(document.m_Root), "");
}

// The text is taken before the old tree goes, so a document can parse a value of its own.
TEST(JsonReader, ParsesAValueOfItsOwnTree)
{
   CJsonDocument document;
   ASSERT_EQ(document.Parse(L"[\"[1, 2]\"]"), 0);
   EXPECT_EQ(document.Parse(document.GetFirstChild(document.m_Root)->m_Value), 0);
   EXPECT_EQ(Dump(document.m_Root), "JSON{unknown=1,unknown=2}");
}

// Every element of an array is named after its key. Copying a long key into each of many
// elements would need memory quadratic in the text: 40 GB here.
TEST(JsonReader, ElementsOfALongKeyDoNotCopyIt)
{
   constexpr int kKeyLength = 100000;
   constexpr int kElements = 100000;
   const CString key(L'k', kKeyLength);
   CString text = L"{\"" + key + L"\": [";
   for (int i = 0; i < kElements; ++i)
      text += L"1,";
   text += L"2]}";
   CJsonDocument document;
   ASSERT_EQ(document.Parse(text), 0);
   ASSERT_EQ(document.m_Root.GetChildCount(), kElements + 1);
   EXPECT_TRUE(document.m_Root.m_Children.first->m_Name == key);
   EXPECT_TRUE(document.m_Root.m_Children.last->m_Name == key);
   EXPECT_EQ(document.m_Root.m_Children.last->m_Value, L"2");
}

TEST(JsonReader, TextsAssignedToANodeAreItsOwn)
{
   CJsonNode node;
   {
      CString source = L"Q&amp;A";
      node.m_Value = source;
      source = L"changed";
   }
   EXPECT_EQ(node.m_Value, L"Q&amp;A");
   node.m_Value = node.m_Value.GetString() + 1; // its own tail
   EXPECT_EQ(node.m_Value, L"&amp;A");
   EXPECT_EQ(node.m_Value.GetLength(), 6);
   EXPECT_EQ(node.m_Value.CompareNoCase(L"&AMP;a"), 0);
   EXPECT_LT(node.m_Value.Compare(L"&amp;B"), 0);
   node.m_Value = static_cast<const wchar_t*>(nullptr);
   EXPECT_TRUE(node.m_Value.IsEmpty());
   EXPECT_EQ(node.m_Value, L"");
}

// The reader keeps memory per thread: a document may be made on one thread and destroyed on
// another, and what a thread kept goes when it ends (the sanitizer run checks for leaks).
TEST(JsonReader, DocumentsOutliveTheThreadThatMadeThem)
{
   std::unique_ptr<CJsonDocument> document;
   std::thread([&document] {
      CJsonDocument first;
      EXPECT_EQ(first.Parse(L"{\"b\": \"c\"}"), 0);
      first.Reset();
      document = std::make_unique<CJsonDocument>();
      EXPECT_EQ(document->Parse(L"{\"a\": [1, 2]}"), 0);
   }).join();
   EXPECT_EQ(Dump(document->m_Root), "JSON{a=1,a=2}");
   document.reset();
}

TEST(JsonReader, LoadFileReadsWindows1252Bytes)
{
   TempLibrary dir;
   dir.Write("cp1252.json", "{\"a\": \"caf\xE9 \x80\"}");
   dir.Write("bom.json", "\xEF\xBB\xBF{\"a\": \"b\"}");
   dir.Write("nul.json", std::string("{\"a\": \"b\"}\0{", 13));
   dir.Write("empty.json", "");
   CJsonDocument document;
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("cp1252.json").string())), 0);
   EXPECT_EQ(document.GetFirstChild(document.m_Root)->m_Value, CString(L"caf\u00E9 \u20AC"));
   // An unreadable file leaves the document as it was.
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("missing.json").string())), -2);
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("").string())), -2); // a folder
   EXPECT_EQ(document.m_Root.GetChildCount(), 1);
   // Only regular files are read: a FIFO would wait for a writer, a device may never end.
   ASSERT_EQ(::mkfifo(dir.Path("fifo.json").c_str(), 0600), 0);
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("fifo.json").string())), -2);
   EXPECT_EQ(document.LoadFile(L"/dev/zero"), -2);
   EXPECT_EQ(document.m_Root.GetChildCount(), 1);
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("bom.json").string())), -2);
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("nul.json").string())), 0);
   EXPECT_EQ(Dump(document.m_Root), "JSON{a=b}");
   EXPECT_EQ(document.LoadFile(CString::FromUtf8(dir.Path("empty.json").string())), 0);
   EXPECT_EQ(Dump(document.m_Root), "JSON");
   EXPECT_EQ(document.LoadFile(nullptr), -2);
}

TEST(JsonReader, DecodeEntities)
{
   struct Case {
      const wchar_t* text;
      CString decoded;
   } cases[] = {
       {L"Tom &amp; Jerry", L"Tom & Jerry"},
       {L"&LT;b&Gt;", L"<b>"},
       {L"&quot;&APOS;", L"\"'"},
       {L"x&nbsp;y", L"x y"},
       {L"&#169;", CString(L"\u00A9")},
       {L"&# 65;", L"A"},
       {L"&#65 B;C", L"AC"},
       {L"&#x41;z", L"z"},
       {L"&#;z", L"z"},
       {L"&#65", L"A"},
       {L"&#131137;", L"A"}, // 0x20041: the low 16 bits
       {L"a&", L"a"},
       {L"a&#", L"a"},
       {L"R&D", L"R&D"},
       {L"&&amp;", L"&&"},
       {L"&amp", L"&amp"},
       {L"", L""},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(CString(c.text).ToUtf8());
      EXPECT_EQ(DecodeEntities(c.text), c.decoded);
   }
   EXPECT_EQ(DecodeEntities(nullptr), L"");
   CJsonNode node;
   node.m_Value = L"Q&amp;A";
   EXPECT_EQ(node.GetDecodedValue(), L"Q&A");
}

double SecondsToParse(const CString& text, int expected, int& depth)
{
   const auto start = std::chrono::steady_clock::now();
   {
      CJsonDocument document;
      EXPECT_EQ(document.Parse(text), expected);
      depth = 0;
      for (const CJsonNode* node = &document.m_Root; node->GetChildCount() > 0; node = node->GetChild(0))
         ++depth;
   } // the tree is destroyed inside the timing
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

CString Repeat(const wchar_t* piece, int count)
{
   CString text;
   for (int i = 0; i < count; ++i)
      text += piece;
   return text;
}

// 500,000 levels would overflow the stack of any recursive tokenizer, builder or destructor;
// the time for ten times the depth must stay near ten times the time (a quadratic walk makes
// it a hundred). The two seconds of slack absorb a loaded machine, where the deep input's
// memory no longer fits the caches; a quadratic walk of 500,000 levels takes minutes.
TEST(JsonReader, DeepNestingIsLinearAndNeedsNoStack)
{
   constexpr int kDeep = 500000;
   constexpr double kSlack = 2.0;
   struct Shape {
      const wchar_t* open;
      const wchar_t* middle;
      const wchar_t* close;
      int result;
      int depthPerLevel;
   } shapes[] = {
       {L"[", L"", L"", -3, 0},
       {L"{\"a\":", L"1", L"}", 0, 1},
       {L"[", L"1", L"]", 0, 1},
       {L"{\"a\":[", L"1", L"]}", 0, 1},
   };
   for (const Shape& s : shapes) {
      SCOPED_TRACE(CString(s.open).ToUtf8());
      int depth = 0;
      const CString small = Repeat(s.open, kDeep / 10) + s.middle + Repeat(s.close, kDeep / 10);
      const CString deep = Repeat(s.open, kDeep) + s.middle + Repeat(s.close, kDeep);
      // The best of a few runs each: a busy machine or the first touch of fresh memory slows a
      // single run by far more than a quadratic walk would.
      double smallTime = 1e9;
      double deepTime = 1e9;
      for (int run = 0; run < 3; ++run) {
         smallTime = std::min(smallTime, SecondsToParse(small, s.result, depth));
         deepTime = std::min(deepTime, SecondsToParse(deep, s.result, depth));
      }
      EXPECT_EQ(depth, s.depthPerLevel * kDeep);
      EXPECT_LT(deepTime, 30 * smallTime + kSlack) << smallTime << " s for a tenth, " << deepTime << " s for all";
   }
   // Surplus brackets after a colon are ignored, each after a walk up the whole closed chain.
   int depth = 0;
   auto surplus = [](int n) { return Repeat(L"[", n) + Repeat(L"]", n) + L":" + Repeat(L"]", n); };
   double smallTime = 1e9;
   double deepTime = 1e9;
   for (int run = 0; run < 3; ++run) {
      smallTime = std::min(smallTime, SecondsToParse(surplus(kDeep / 10), 0, depth));
      deepTime = std::min(deepTime, SecondsToParse(surplus(kDeep), 0, depth));
   }
   EXPECT_EQ(depth, kDeep - 1);
   EXPECT_LT(deepTime, 30 * smallTime + kSlack) << smallTime << " s for a tenth, " << deepTime << " s for all";
}

} // namespace
