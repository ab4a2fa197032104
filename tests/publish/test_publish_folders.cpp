// The folder lookup by extension, the path rules and the asset list.
#include "PagelatheExtension.h"
#include "rules/HtmlEscape.h"
#include "rules/PathRules.h"
#include "rules/SiteUrls.h"
#include "rules/SubFolderTable.h"
#include "support/TempFolder.h"
#include "web/PublishFolders.h"

#include <gtest/gtest.h>

using namespace web;

namespace {

// Entries keep the order given, which matters when an extension appears twice: for "Song.mp3",
// "mp3|first" and a later "mp3|second" give "second".
void SetFolders(CPagelatheExtension& o, std::initializer_list<const wchar_t*> entries)
{
   CStringArray list;
   for (const wchar_t* e : entries)
      list.Add(e);
   o.SetPublishFolders(list);
}

// Each case runs through both lookups, the extension's own and the prepared table, which must give
// the same sub-folder. The extension is compared without regard to case and the sub-folder comes
// back in lower case, so "MP3|Media" with "Song.mp3" gives "media".
TEST(PublishFolders, SubFolderByExtension)
{
   // The arrays behind the braced lists live as long as cases does. Copying a Case copies only the
   // reference to its list, so a copy that outlived cases would be left with a dangling map.
   struct Case {
      std::initializer_list<const wchar_t*> map;
      const wchar_t* path;
      const wchar_t* expected;
   } const cases[] = {
       {{}, L"C:\\Music\\Song.mp3", L""},
       {{L"MP3|Media"}, L"C:\\Music\\Song.mp3", L"media"},
       {{L"mp3|media"}, L"C:\\Music\\SONG.MP3", L"media"},
       {{L"mp3|first", L"jpg|images", L"mp3|second"}, L"Song.mp3", L"second"},
       {{L"mp3|media"}, L"C:\\Music\\Song", L""},
       {{L"mp3|media"}, L"C:\\Music.mp3\\Song", L""}, // the dot of a folder is not an extension
       {{L"mp3|media"}, L"/home/me/Song.mp3", L"media"},
       {{L"mp3|media|extra"}, L"Song.mp3", L"media"}, // only the text up to a second bar
       {{L"mp3"}, L"Song.mp3", L""},                  // a key with no sub-folder
       {{L"css|Styles", L"js|scripts"}, L"x.css", L"styles"},
       {{L"|root", L"mp3|media"}, L"Song.", L"root"}, // "." alone: an empty extension
       {{L"mp3|media"}, L"C:Song.mp3", L"media"},
       {{L"mp3|media"}, L"C:\\", L""},
       {{L"mp3|media"}, L"", L""},
   };
   for (const Case& c : cases) {
      // A fresh object for each case, because the lookup changes the list stored in it.
      CPagelatheExtension o;
      SetFolders(o, c.map);
      EXPECT_EQ(o.GetPublishSubFolder(c.path), c.expected) << CString(c.path).ToUtf8();
      // The markup's prepared table gives the same answers.
      CStringArray copy;
      // Filled from the case and not from o, whose list is lower-cased by now, so the table has to
      // cope with the capitals itself.
      for (const wchar_t* e : c.map)
         copy.Add(e);
      // The temporary table lasts until the end of this statement, so the result is copied into a
      // string while the table still exists.
      EXPECT_EQ(CString(std::wstring(SubFolderTable(copy).Find(c.path))), c.expected) << CString(c.path).ToUtf8();
   }
}

// Random paths and folder lists from a small alphabet that is rich in separators, dots, bars,
// drive colons and capitals: the prepared table and IsUrl agree with the plain rules.
TEST(PublishFolders, PreparedTableAndUrlTestAgreeWithThePlainRules)
{
   // Few characters, so that random text often hits a key, a separator or a drive colon. They can
   // also spell "http:" and "https:" in mixed case.
   const wchar_t alphabet[] = L"aAmMpP3.|:\\/hHtTsS";
   // A fixed seed repeats the same sequence in every run, so a failing round can be reproduced.
   unsigned seed = 12345;
   // A linear congruential step whose unsigned overflow wraps by definition. The comma expression
   // returns bits 16 to 30, giving 0 to 32767, since the low bits of such a generator repeat after
   // short periods.
   auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
   // The length runs from 0 to maxLength - 1, so text(8) yields at most 7 characters; maxLength
   // must not be 0, as it is a divisor. The "- 1" in the index keeps the terminating null out of
   // the choice.
   auto text = [&](unsigned maxLength) {
      CString t;
      for (unsigned n = next() % maxLength; n > 0; --n)
         t += alphabet[next() % (sizeof alphabet / sizeof alphabet[0] - 1)];
      return t;
   };
   for (int round = 0; round < 10000; ++round) {
      CPagelatheExtension o;
      CStringArray map, copy;
      // Between 0 and 3 entries, so the empty list is tried too.
      for (unsigned n = next() % 4; n > 0; --n) {
         const CString entry = text(8);
         map.Add(entry);
         copy.Add(entry);
      }
      o.SetPublishFolders(map);
      const CString path = text(12);
      // An assertion and not an expectation: the first disagreement ends the test instead of
      // repeating through the remaining rounds.
      ASSERT_EQ(CString(std::wstring(SubFolderTable(copy).Find(path.str()))), o.GetPublishSubFolder(path))
          << path.ToUtf8();
      CString lower(path);
      lower.MakeLower();
      // Both searches are needed, because "https:" does not contain "http:".
      ASSERT_EQ(IsUrl(path), lower.Find(L"http:") >= 0 || lower.Find(L"https:") >= 0) << path.ToUtf8();
   }
}

TEST(PublishFolders, LookupLowerCasesTheStoredListAndSetReplacesIt)
{
   CPagelatheExtension o;
   SetFolders(o, {L"MP3|Media", L"JPG|Images"});
   // Called for its side effect: no entry matches "txt", yet the whole stored list is lower-cased.
   o.GetPublishSubFolder(L"a.txt");
   ASSERT_EQ(o.m_PublishFolders.GetSize(), 2);
   EXPECT_EQ(o.m_PublishFolders[0], L"mp3|media");
   EXPECT_EQ(o.m_PublishFolders[1], L"jpg|images");
   SetFolders(o, {L"ogg|audio"});
   ASSERT_EQ(o.m_PublishFolders.GetSize(), 1);
   EXPECT_EQ(o.GetPublishSubFolder(L"a.mp3"), L"");
}

TEST(PublishFolders, RootAndSharedFolder)
{
   CPagelatheExtension o;
   EXPECT_EQ(o.GetSharedFolder(), L"");
   // With no root folder set, the caller's own root comes back unchanged.
   EXPECT_EQ(o.GetPublishRoot(L"/site/"), L"/site/");
   o.SetRootFolder(L"/assets/");
   o.SetSharedFolder(L"../assets/");
   // A root that has been set replaces the caller's root and is not joined to it.
   EXPECT_EQ(o.GetPublishRoot(L"/site/"), L"/assets/");
   EXPECT_EQ(o.GetSharedFolder(), L"../assets/");
}

TEST(PublishFolders, PrepareImagesFolderCreatesTheSubFolder)
{
   TempFolder temp;
   CPagelatheExtension o;
   const CString root = CString::FromUtf8(temp.Path());
   // With no matching entry the result is empty and nothing is created in the root.
   EXPECT_EQ(o.PrepareImagesFolder(root, L"a.mp3"), L"");
   EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
   SetFolders(o, {L"mp3|media/audio"});
   // The result is relative to the root and ends in a slash, ready for a file name to follow; both
   // levels, media and audio, are created.
   EXPECT_EQ(o.PrepareImagesFolder(root, L"C:\\x\\a.mp3"), L"media/audio/");
   EXPECT_TRUE(std::filesystem::is_directory(temp / "media/audio"));
   EXPECT_EQ(o.PrepareImagesFolder(root, L"b.mp3"), L"media/audio/"); // already there: no harm
}

TEST(PathRules, IsUrlAnywhereIgnoringCase)
{
   EXPECT_TRUE(IsUrl(L"http://example.com/a.mp3"));
   EXPECT_TRUE(IsUrl(L"HTTPS://EXAMPLE.COM/A.MP3"));
   // The scheme counts anywhere in the text, not just at its start.
   EXPECT_TRUE(IsUrl(L"C:\\http:stuff\\a.mp3"));
   // Without the colon, "http" is an ordinary folder name.
   EXPECT_FALSE(IsUrl(L"C:\\Music\\http\\a.mp3"));
   EXPECT_FALSE(IsUrl(L"ftp://example.com/a.mp3"));
   EXPECT_FALSE(IsUrl(L""));
}

TEST(PathRules, FileNameAfterEitherSeparator)
{
   EXPECT_EQ(ExtractFileName(L"C:\\Music\\Song One.mp3"), L"Song One.mp3");
   EXPECT_EQ(ExtractFileName(L"/home/me/Song One.mp3"), L"Song One.mp3");
   // Whichever separator comes last decides, even when both kinds are mixed.
   EXPECT_EQ(ExtractFileName(L"C:\\a/b\\c.mp3"), L"c.mp3");
   EXPECT_EQ(ExtractFileName(L"Song.mp3"), L"Song.mp3");
   EXPECT_EQ(ExtractFileName(L"C:\\Music\\"), L"");
   EXPECT_FALSE(IsPlainFileName(L".."));
   EXPECT_FALSE(IsPlainFileName(L"."));
   EXPECT_FALSE(IsPlainFileName(L""));
   // Only the whole names "." and ".." are refused; leading dots alone do no harm.
   EXPECT_TRUE(IsPlainFileName(L"..mp3"));
}

TEST(PathRules, CreateFolderPathMakesEveryLevel)
{
   TempFolder temp;
   CreateFolderPath(CString::FromUtf8(temp / "a/b/c"));
   EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
   CreateFolderPath(CString::FromUtf8(temp / "a/b/c")); // existing: ignored
   EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
}

// The place is the unescaped path inside the site, while the URL is the shared folder as given
// plus that place percent-encoded. For "/m/100%?#.MP3" the key "MP3" gives "media", the name keeps
// its capitals, and "%", "?" and "#" become "%25", "%3F" and "%23".
TEST(SiteUrls, PlaceAndUrlOfALocalFile)
{
   CStringArray map;
   map.Add(L"MP3|Media");
   map.Add(L"png|a#b");
   const SubFolderTable folders(map);
   struct Case {
      const wchar_t* shared;
      const wchar_t* path;
      const wchar_t* place;
      const wchar_t* url;
   } const cases[] = {
       {L"", L"C:\\Music\\Song One.mp3", L"media/Song One.mp3", L"media/Song%20One.mp3"},
       {L"../s/", L"/m/100%?#.MP3", L"media/100%?#.MP3", L"../s/media/100%25%3F%23.MP3"},
       {L"", L"/m/x.png", L"a#b/x.png", L"a%23b/x.png"}, // the sub-folder is part of the path too
       {L"s%20/", L"notes", L"notes", L"s%20/notes"},    // the shared folder is the host's, as given
       {L"", L"", L"", L""},
       // Every ASCII character a path segment cannot hold; the rest as they are.
       {L"", L"/m/\t\n\r\x01\x1f\x7f \"<>^`{|}.ogg", L"\t\n\r\x01\x1f\x7f \"<>^`{|}.ogg",
        L"%09%0A%0D%01%1F%7F%20%22%3C%3E%5E%60%7B%7C%7D.ogg"},
       {L"", L"/m/caf\u00e9 [1] (a) ~!$&'*+,;=@.ogg", L"caf\u00e9 [1] (a) ~!$&'*+,;=@.ogg",
        L"caf\u00e9%20[1]%20(a)%20~!$&'*+,;=@.ogg"},
       // A colon ends a scheme in a first segment only; a letter and a colon is a name, not a drive.
       {L"", L"/m/ab:c.ogg", L"ab:c.ogg", L"ab%3Ac.ogg"},
       {L"", L"a:b.ogg", L"a:b.ogg", L"a%3Ab.ogg"},
       {L"", L"a:b.mp3", L"media/a:b.mp3", L"media/a:b.mp3"},
       {L"s/", L"/m/ab:c.ogg", L"ab:c.ogg", L"s/ab:c.ogg"},
       {L"", L"C:/m/a.ogg", L"a.ogg", L"a.ogg"},
       {L"", L"C:a.ogg", L"C:a.ogg", L"C%3Aa.ogg"},
   };
   for (const Case& c : cases) {
      EXPECT_EQ(AssetPlace(folders, c.path), c.place) << CString(c.path).ToUtf8();
      // Must start empty for the comparison below, as the function appends to what it is given.
      std::wstring url;
      AppendLocalFileUrl(url, c.shared, folders, c.path);
      EXPECT_EQ(url, c.url) << CString(c.path).ToUtf8();
      // A browser reads the URL back as the place it was written for.
      if (!*c.shared) {
         // Checked only without a shared folder, since that prefix is in the URL but not in the
         // place.
         EXPECT_EQ(FilePathOfUrl(CString(url).ToUtf8()), CString(c.place).ToUtf8()) << CString(c.path).ToUtf8();
      }
   }
}

// The number goes before the last dot, so "a.b.MP3" with 10 becomes "a.b-10.MP3". A name without a
// dot, or whose only dot comes first, gets it at the end.
TEST(SiteUrls, ADistinctNameKeepsTheExtension)
{
   EXPECT_EQ(DistinctFileName(L"01.mp3", 2), L"01-2.mp3");
   EXPECT_EQ(DistinctFileName(L"a.b.MP3", 10), L"a.b-10.MP3");
   EXPECT_EQ(DistinctFileName(L"notes", 3), L"notes-3");
   EXPECT_EQ(DistinctFileName(L".hidden", 2), L".hidden-2");
}

// The query and fragment are cut at a literal "?" or "#", whereas encoded ones survive as part of
// the name. An escape takes exactly two digits: "%231" is "#" followed by "1".
TEST(SiteUrls, FilePathOfAUrlAsABrowserReadsIt)
{
   struct Case {
      const char* url;
      const char* path;
   } const cases[] = {
       {"media/%231 100%25 Why%3F.mp3", "media/#1 100% Why?.mp3"},
       {"assets/a.mp3?v=2#t=3", "assets/a.mp3"},
       {"a%2fb%C3%A9", "a/b\xC3\xA9"},
       {"100%", "100%"},   // a "%" without two digits after it stays
       {"%zz%4", "%zz%4"}, // so do bad digits
       {"", ""},
   };
   for (const Case& c : cases)
      EXPECT_EQ(FilePathOfUrl(c.url), c.path) << c.url;
}

// Each source character is escaped once: the "&" that begins "&lt;" is not escaped again, but one
// already in the input is, even if it starts an entity.
TEST(HtmlEscaping, EveryCharacterAndEntitiesOnceMore)
{
   EXPECT_EQ(EscapeHtml(L"Rock & Roll"), L"Rock &amp; Roll");
   EXPECT_EQ(EscapeHtml(L"<b>\"it's\"</b>"), L"&lt;b&gt;&quot;it&#39;s&quot;&lt;/b&gt;");
   EXPECT_EQ(EscapeHtml(L"&amp;"), L"&amp;amp;");
   EXPECT_EQ(EscapeHtml(L""), L"");
   EXPECT_EQ(EscapeHtml(L"plain"), L"plain");
}

// With n tracks there are 2n slots: track i has its audio at i and its cover at n + i. Here n is
// 3, so slot 4 is the cover of track 1, which is empty because "b.mp3|B" has no fourth field.
TEST(AssetList, SlotsAudioFirstThenCovers)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(L"a.mp3|A|Artist|a.png");
   o.m_Tracks.Add(L"b.mp3|B");
   o.m_Tracks.Add(L"https://x/c.mp3|C|Artist|https://x/c.png|Album");
   ASSERT_EQ(o.GetAssetCount(), 6);
   const wchar_t* const expected[] = {L"a.mp3", L"b.mp3", L"https://x/c.mp3", L"a.png", L"", L"https://x/c.png"};
   for (int i = 0; i < 6; ++i)
      EXPECT_EQ(o.GetAssetFileName(i), expected[i]) << i;
   // Out of range: nothing to read, nothing changes.
   EXPECT_EQ(o.GetAssetFileName(-1), L"");
   EXPECT_EQ(o.GetAssetFileName(6), L"");
   o.SetAssetFileName(6, L"x");
   o.SetAssetFileName(-1, L"x");
   EXPECT_EQ(o.m_Tracks[0], L"a.mp3|A|Artist|a.png");
}

// A rewrite changes one field and stores the track with all five, hence the trailing bar after
// four. Tracks not addressed keep the text they had.
TEST(AssetList, RewriteKeepsOtherFieldsAndWritesFive)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(L"a.mp3|A|Artist|a.png");
   o.m_Tracks.Add(L"b.mp3|B|Artist|b.png");
   o.SetAssetFileName(3, L"/covers/b2.png"); // n + 1: the cover of track 1
   EXPECT_EQ(o.m_Tracks[1], L"b.mp3|B|Artist|/covers/b2.png|");
   EXPECT_EQ(o.m_Tracks[0], L"a.mp3|A|Artist|a.png");
   o.SetAssetFileName(0, L"/music/a2.mp3");
   EXPECT_EQ(o.m_Tracks[0], L"/music/a2.mp3|A|Artist|a.png|");
   o.m_Tracks.Add(L"c.mp3");
   // The added track makes n 3, so slot 5 is now the cover of track 2. Cover slots move whenever
   // the number of tracks changes: slot 3, the cover of track 1 earlier, now belongs to track 0.
   o.SetAssetFileName(5, L"c.png");
   // The missing title and artist are written as empty fields, so that the cover lands in the
   // fourth.
   EXPECT_EQ(o.m_Tracks[2], L"c.mp3|||c.png|");
   EXPECT_EQ(o.GetAssetCount(), 6);
}

TEST(AssetList, EmptyList)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   EXPECT_EQ(o.GetAssetCount(), 0);
   EXPECT_EQ(o.GetAssetFileName(0), L"");
   // Slot 0 is out of range in an empty list, and writing to it must not add a track.
   o.SetAssetFileName(0, L"x");
   EXPECT_TRUE(o.m_Tracks.IsEmpty());
}

} // namespace
