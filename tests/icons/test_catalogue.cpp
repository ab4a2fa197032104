// The icon catalogue: built-in tables, map files, fallbacks, the glyph cache and family names.
#include "PagelatheExtension.h"
#include "icons/IconCatalogue.h"
#include "icons/IconTables.h"
#include "tests/icons/IconTestSupport.h"

#include "platform/afx/FileNames.h"

#include <gtest/gtest.h>

#include <set>

using namespace icons;

namespace {

// Builds the one-character text the lookups return, so that expected glyphs can be written as hex
// codes.
CString Glyph(unsigned code)
{
   return CString(static_cast<wchar_t>(code));
}

// Copies the font's map into UTF-8 strings, in the order given, so a test can compare a whole list
// at once. Each item reads "name|code", with the code in hex.
std::vector<std::string> Items(CPagelatheExtension& p, const wchar_t* font)
{
   CStringArray items;
   p.GetIconFontMap(font, items);
   std::vector<std::string> out;
   for (const CString& item : items)
      out.push_back(item.ToUtf8());
   return out;
}

// Pins the sizes, code ranges and end rows of the built-in tables, so that a lost, added or moved
// row shows up here.
TEST(IconTables, HoldTheirRowsAndTellingCodes)
{
   EXPECT_EQ(kFontAwesomeTableSize, 636u);
   EXPECT_EQ(kMaterialIconsTableSize, 932u);
   EXPECT_EQ(kGlyphiconsListSize, 260u);
   std::set<unsigned> fa, names;
   for (std::size_t i = 0; i < kFontAwesomeTableSize; ++i) {
      fa.insert(kFontAwesomeTable[i].code);
      EXPECT_GE(kFontAwesomeTable[i].code, 0xF000);
      EXPECT_LE(kFontAwesomeTable[i].code, 0xF2B4);
   }
   // 636 rows give 633 distinct codes, so some names share a glyph. The Material table has no such
   // sharing: 932 rows, 932 codes.
   EXPECT_EQ(fa.size(), 633u);
   std::set<unsigned> material;
   for (std::size_t i = 0; i < kMaterialIconsTableSize; ++i)
      material.insert(kMaterialIconsTable[i].code);
   EXPECT_EQ(material.size(), 932u);
   EXPECT_STREQ(kMaterialIconsTable[0].name, L"3d rotation");
   EXPECT_STREQ(kMaterialIconsTable[kMaterialIconsTableSize - 1].name, L"zoom out map");
   EXPECT_EQ(kGlyphiconsList[0], 0x002a);
   EXPECT_EQ(kGlyphiconsList[kGlyphiconsListSize - 1], 0xe260);
}

// These lookups match case and spaces exactly and treat null like an empty name. They differ on a
// miss: Font Awesome gives an empty text, Material gives U+E88A. So "Play" misses in both, and
// "play_arrow" does not find "play arrow".
TEST(IconTables, BuiltInLookupsAreExact)
{
   struct Case {
      const wchar_t* name;
      CString fontAwesome;
      CString material;
   } cases[] = {
       {L"play", Glyph(0xF04B), Glyph(0xE88A)},
       {L"Play", CString(), Glyph(0xE88A)},
       {L"genderless", Glyph(0xF1DB), Glyph(0xE88A)},
       {L"copyright", Glyph(0xF1F9), Glyph(0xE90C)},
       {L"play arrow", CString(), Glyph(0xE037)},
       {L"play_arrow", CString(), Glyph(0xE88A)},
       {L"repeat", Glyph(0xF01E), Glyph(0xE040)},
       {L"volume up", CString(), Glyph(0xE050)},
       {L"", CString(), Glyph(0xE88A)},
       {nullptr, CString(), Glyph(0xE88A)},
   };
   for (const Case& c : cases) {
      // The null row needs a label of its own, or a failure there could not be told from the empty
      // name's.
      SCOPED_TRACE(c.name ? CString(c.name).ToUtf8() : "null");
      EXPECT_EQ(LookupFontAwesomeGlyph(c.name), c.fontAwesome);
      EXPECT_EQ(LookupMaterialGlyph(c.name), c.material);
   }
}

// A single character stands for itself. Longer codes are read as hex up to the first character
// that is no hex digit, after blanks, a sign or "0x", and only the low 16 bits are kept: "1f600"
// becomes F600, "12zz" becomes 12, "-1" becomes FFFF. With no digits at all the result is 0.
TEST(IconCatalogue, ItemCodeRule)
{
   struct Case {
      const wchar_t* code;
      unsigned glyph;
   } cases[] = {
       {L"x", 'x'},         {L"|", '|'},         {L"e900", 0xE900},  {L"E900", 0xE900},
       {L"  f04b", 0xF04B}, {L"0xf04b", 0xF04B}, {L"1f600", 0xF600}, {L"-1", 0xFFFF},
       {L"12zz", 0x12},     {L"zz", 0},          {L"", 0},           {L"fffffffff", 0xFFFF},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(CString(c.code).ToUtf8());
      EXPECT_EQ(GlyphFromItemCode(c.code), Glyph(c.glyph));
   }
}

// No library folder is set, so these items can come only from the built-in tables. The Glyphicons
// list holds codes without names, which is why the code appears on both sides of the bar.
TEST(IconCatalogue, BuiltInMaps)
{
   CPagelatheExtension p;
   auto fa = Items(p, L"Font Awesome");
   ASSERT_EQ(fa.size(), 636u);
   EXPECT_EQ(fa[0], "500px|f26e");
   auto material = Items(p, L"Material Icons");
   ASSERT_EQ(material.size(), 932u);
   EXPECT_EQ(material[0], "3d rotation|e84d");
   auto glyphicons = Items(p, L"GLYPHICONS halflings");
   ASSERT_EQ(glyphicons.size(), 260u);
   EXPECT_EQ(glyphicons[0], "002a|002a");
   EXPECT_EQ(glyphicons[259], "e260|e260");
}

TEST(IconCatalogue, FallbackCharactersWhenNoMap)
{
   CPagelatheExtension p;                 // no library folder at all
   auto items = Items(p, L"FontAwesome"); // only "Font Awesome" has the built-in table
   // The list has 94 entries, as many as ASCII has printable characters without the space. The
   // digits end with "0": "1" is at 52 and "0" at 61.
   ASSERT_EQ(items.size(), 94u);
   EXPECT_EQ(items[0], "a|a");
   EXPECT_EQ(items[52], "1|1");
   EXPECT_EQ(items[61], "0|0");
   EXPECT_EQ(items[93], "?|?");
   EXPECT_NE(std::find(items.begin(), items.end(), "|||"), items.end());
   EXPECT_EQ(p.GetIconFontGlyph(L"Some Font", L"x"), L"x");
   EXPECT_EQ(p.GetIconFontGlyph(L"Some Font", L"X"), L"x"); // the first item matching in any case
   EXPECT_EQ(p.GetIconFontGlyph(L"Some Font", L"play"), L"");
   // The bar's item is "|||": its name is empty, so the bar itself is never found.
   EXPECT_EQ(p.GetIconFontGlyph(L"Some Font", L"|"), L"");
}

// The cache key is the font and icon text as the caller wrote them, so "PLAY" and "play" get
// separate entries for the same glyph.
TEST(IconCatalogue, GlyphLookupIgnoresCaseOfTheIconAndCachesUnderItsOwnKey)
{
   CPagelatheExtension p;
   EXPECT_EQ(p.GetIconFontGlyph(L"Font Awesome", L"play"), Glyph(0xF04B));
   EXPECT_EQ(p.GetIconFontGlyph(L"Font Awesome", L"PLAY"), Glyph(0xF04B));
   CString cached;
   EXPECT_TRUE(p.m_GlyphCache.Lookup(L"Font Awesome|PLAY", cached));
   EXPECT_EQ(cached, Glyph(0xF04B));
   EXPECT_TRUE(p.m_GlyphCache.Lookup(L"Font Awesome|play", cached));
   EXPECT_EQ(p.GetIconFontGlyph(L"Font Awesome", L"cog"), L"");
   // A miss leaves no entry behind, so the next request searches again.
   EXPECT_FALSE(p.m_GlyphCache.Lookup(L"Font Awesome|cog", cached));
   EXPECT_EQ(p.GetIconFontGlyph(L"Material Icons", L"play arrow"), Glyph(0xE037));
   // Unlike LookupMaterialGlyph, which answers U+E88A, a miss here gives an empty text.
   EXPECT_EQ(p.GetIconFontGlyph(L"Material Icons", L"play_arrow"), L"");
   EXPECT_EQ(p.GetIconFontGlyph(L"gLyPhIcOnS HaLfLiNgS", L"e072"), Glyph(0xE072));
   EXPECT_EQ(p.GetIconFontGlyph(L"Glyphicons Halflings", L"002a"), L"*");
   // A cached answer is returned even when the key would no longer be found.
   p.m_GlyphCache.SetAt(L"Font Awesome|cog", L"Q");
   EXPECT_EQ(p.GetIconFontGlyph(L"Font Awesome", L"cog"), L"Q");
}

TEST(IconCatalogue, MapFileFromTheLibrary)
{
   TempLibrary lib;
   lib.Write(
       "Mine/icons.json",
       "// the map\n{\"icons\": {\"e900\": {\"name\": \"Play\", \"code\": 59648},"
       " \"e001\": {\"name\": \"Q&amp;A\"}, \"e002\": {}, \"e003\": \"bare\"}, \"ICONS\": {\"41\": {\"n\": \"A\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), L"");
   // Each field of an entry gives an item named by the field's value, so e900 appears twice, as
   // "Play" and "59648"; the "code" field does not set the glyph. Entities are decoded, "{}" and
   // the bare string give nothing, and "ICONS" is read after "icons".
   EXPECT_EQ(Items(p, L"Mine"), (std::vector<std::string>{"Play|e900", "59648|e900", "Q&A|e001", "A|41"}));
   EXPECT_EQ(p.GetIconFontGlyph(L"Mine", L"play"), Glyph(0xE900));
   EXPECT_EQ(p.GetIconFontGlyph(L"Mine", L"q&a"), Glyph(0xE001));
   EXPECT_EQ(p.GetIconFontGlyph(L"Mine", L"x"), L""); // a map that yields items has no fallback
}

TEST(IconCatalogue, JsonPreferredToIjmapAndFirstEntryInSortedOrder)
{
   TempLibrary lib;
   // A .json that fails to parse still wins over the .ijmap: the fallback list applies.
   lib.Write("A/broken.json", "{\"icons\": ");
   lib.Write("A/good.ijmap", "{\"icons\": {\"e900\": {\"name\": \"home\"}}}");
   // With no .json at all the .ijmap is read.
   lib.Write("B/good.ijmap", "{\"icons\": {\"e900\": {\"name\": \"home\"}}}");
   // Of several maps the first in sorted order; a folder named like a map is passed over.
   lib.MakeFolder("C/0.json");
   lib.Write("C/b.json", "{\"icons\": {\"e002\": {\"name\": \"b\"}}}");
   // Written after b.json yet chosen before it, so creation order does not matter; the extension
   // matches in any case.
   lib.Write("C/a.JSON", "{\"icons\": {\"e001\": {\"name\": \"a\"}}}");
   // A search that finds only a folder reads nothing, and does not go on to .ijmap.
   lib.MakeFolder("D/x.json");
   lib.Write("D/y.ijmap", "{\"icons\": {\"e001\": {\"name\": \"y\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), nullptr);
   // 94 items means the fallback characters, here and for D and Missing below.
   EXPECT_EQ(Items(p, L"A").size(), 94u);
   EXPECT_EQ(Items(p, L"B"), (std::vector<std::string>{"home|e900"}));
   EXPECT_EQ(Items(p, L"C"), (std::vector<std::string>{"a|e001"}));
   EXPECT_EQ(Items(p, L"D").size(), 94u);
   EXPECT_EQ(Items(p, L"Missing").size(), 94u);
}

TEST(IconCatalogue, AMissOnAMapFileFontReadsTheFileAgain)
{
   TempLibrary lib;
   lib.Write("M/map.json", "{\"icons\": {\"e900\": {\"name\": \"home\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), nullptr);
   EXPECT_EQ(p.GetIconFontGlyph(L"M", L"star"), L"");
   // The miss above stored nothing, so this new text is read by the next request.
   lib.Write("M/map.json", "{\"icons\": {\"e900\": {\"name\": \"home\"}, \"e901\": {\"name\": \"star\"}}}");
   EXPECT_EQ(p.GetIconFontGlyph(L"M", L"star"), Glyph(0xE901));
   // This first hit on "home" puts it in the cache, which the last check relies on.
   EXPECT_EQ(p.GetIconFontGlyph(L"M", L"home"), Glyph(0xE900));
   // A hit is not read again: the file's later changes go unseen.
   lib.Write("M/map.json", "{\"icons\": {\"e999\": {\"name\": \"home\"}}}");
   EXPECT_EQ(p.GetIconFontGlyph(L"M", L"home"), Glyph(0xE900));
}

TEST(IconCatalogue, FontFilesAndFamilyNames)
{
   TempLibrary lib;
   lib.CopyFont("Open iconic/z.ttf", kGlyphiconsFile);
   // Sorts before z.ttf, so the search must pass over a folder that is named like a font.
   lib.MakeFolder("Open iconic/a.ttf");
   lib.Write("Broken/a.ttf", "not a font");
   CPagelatheExtension p;
   EXPECT_EQ(p.GetIconFontFileName(L"Open iconic"), L""); // no library yet
   // With no font file to ask, the name itself is the answer. It must not stick: the same call
   // gives the file's family once the folder is set.
   EXPECT_EQ(p.GetFamilyName(L"Open iconic"), L"Open iconic");
   p.SetFontLibraryFolder(lib.Folder(), L"/fonts");
   // The folder text is put straight before the file name, so the caller has to supply the
   // trailing separator.
   EXPECT_EQ(p.GetFontAwesomeFileName(), L"/fontsfontawesome-webfont.ttf");
   EXPECT_EQ(p.GetFontLibrary(), L"");
   EXPECT_EQ(p.GetIconFontFileName(L"Open iconic"), lib.Folder() + L"Open iconic/z.ttf");
   EXPECT_EQ(p.GetFamilyName(L"Open Iconic"), L"Icons iconic");         // the table, exact case
   EXPECT_EQ(p.GetFamilyName(L"Open iconic"), L"GLYPHICONS Halflings"); // the file's own name
   EXPECT_EQ(p.GetFamilyName(L"Font Awesome"), L"FontAwesome");
   // A file that cannot be loaded as a font gives the same answer as no file.
   EXPECT_EQ(p.GetFamilyName(L"Broken"), L"Broken");
   EXPECT_EQ(p.GetFamilyName(L"Nothing"), L"Nothing");
   EXPECT_EQ(p.GetFamilyName(nullptr), L"");
   // Null clears both folders, as an empty text would.
   p.SetFontLibraryFolder(nullptr, nullptr);
   EXPECT_EQ(p.m_FontLibraryFolder, L"");
   EXPECT_EQ(p.GetFontAwesomeFileName(), L"fontawesome-webfont.ttf");
}

// Names that are not valid UTF-8 still open, so they neither fail nor hide a later file.
TEST(IconCatalogue, FilesWhoseNamesAreNotTextAreOpened)
{
   TempLibrary lib;
   lib.CopyFont("Odd/a\xFF.ttf", kGlyphiconsFile);
   // If the oddly named font were skipped or failed to open, this file would leave the family name
   // as plain "Odd".
   lib.Write("Odd/b.ttf", "not a font");
   lib.Write("Odd/caf\xE9.json", "{\"icons\": {\"e001\": {\"name\": \"latin\"}}}");
   // Sorts after the Latin-1 name, so "z|e002" in the result would mean that the earlier map had
   // been passed over.
   lib.Write("Odd/z.json", "{\"icons\": {\"e002\": {\"name\": \"z\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), nullptr);
   // Compared as bytes, because the name must survive the trip through CString unchanged to open
   // the same file.
   EXPECT_EQ(FileNameToBytes(p.GetIconFontFileName(L"Odd")), lib.Path("Odd/a\xFF.ttf").string());
   EXPECT_EQ(p.GetFamilyName(L"Odd"), L"GLYPHICONS Halflings");
   EXPECT_EQ(Items(p, L"Odd"), (std::vector<std::string>{"latin|e001"}));
}

} // namespace
