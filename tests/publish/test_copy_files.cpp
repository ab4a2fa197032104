// Copying a player's files into the site: where each file lands, what is never copied, and
// that nothing is lost on the way.
#include "PagelatheExtension.h"
#include "rules/SiteUrls.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The runtime files as the source tree holds them, which the module carries unchanged.
std::string RuntimeFile(const std::string& name)
{
   return ReadFile(std::string(PLURA_SOURCE_TREE) + "/web/runtime/" + name);
}

class CopyFilesTest : public testing::Test {
protected:
   // Removes the default tracks and maps extensions to sub-folders, each entry being an extension,
   // a bar and a folder. An extension without an entry lands beside the page.
   void SetUp() override
   {
      o.m_Tracks.RemoveAll();
      CStringArray folders;
      folders.Add(L"mp3|media");
      folders.Add(L"png|images");
      folders.Add(L"js|scripts");
      folders.Add(L"css|styles");
      o.SetPublishFolders(folders);
   }
   // A source file under the temporary folder's "sources".
   CString Source(const std::string& name, const std::string& content)
   {
      // The name may contain folders, which lets two sources share a file name.
      WriteFile(temp / ("sources/" + name), content);
      return CString::FromUtf8(temp / ("sources/" + name));
   }
   CString Page() const { return CString::FromUtf8(temp / "site/"); }

   TempFolder temp;
   CPagelatheExtension o;
};

TEST_F(CopyFilesTest, AssetsAndRuntimeFilesUnderTheirSubFolders)
{
   // A track is its audio file, title, artist and cover, separated by bars.
   o.m_Tracks.Add(Source("a/Song.mp3", "song") + L"|T|A|" + Source("a/Cover.png", "cover"));
   o.m_Tracks.Add(Source("noext", "plain") + L"|T|A|");
   // The extension matches its entry whatever its case, but the copy keeps the name's own
   // spelling.
   o.m_Tracks.Add(Source("b/Other.MP3", "other") + L"|T|A|" + Source("b/Back.png", "back"));
   fs::create_directories(temp / "site");
   EXPECT_EQ(o.CopyFiles(Page(), L"unused"), 1);
   EXPECT_EQ(ReadFile(temp / "site/media/Song.mp3"), "song");
   EXPECT_EQ(ReadFile(temp / "site/images/Cover.png"), "cover");
   EXPECT_EQ(ReadFile(temp / "site/media/Other.MP3"), "other");
   EXPECT_EQ(ReadFile(temp / "site/images/Back.png"), "back");
   EXPECT_EQ(ReadFile(temp / "site/noext"), "plain");
   EXPECT_TRUE(ReadFile(temp / "site/scripts/plura-music-player.min.js") == RuntimeFile("plura-music-player.min.js"));
   EXPECT_TRUE(ReadFile(temp / "site/styles/plura-music-player.css") == RuntimeFile("plura-music-player.css"));
   // Guards the two comparisons above, which would also hold if both sides were empty.
   EXPECT_FALSE(RuntimeFile("plura-music-player.css").empty());
}

TEST_F(CopyFilesTest, NoFolderEntriesPutsEverythingBesideThePage)
{
   CStringArray none;
   o.SetPublishFolders(none);
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   fs::create_directories(temp / "site");
   o.CopyFiles(Page(), L"");
   std::vector<std::string> names;
   for (const auto& e : fs::directory_iterator(temp / "site"))
      names.push_back(e.path().filename().string());
   // Directory iteration has no defined order, so the names are sorted before the comparison.
   std::sort(names.begin(), names.end());
   EXPECT_EQ(names, (std::vector<std::string>{"Cover.png", "Song.mp3", "plura-music-player.css",
                                              "plura-music-player.min.js"}));
}

TEST_F(CopyFilesTest, RootFolderTakesAssetsButNotRuntimeFiles)
{
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   fs::create_directories(temp / "site");
   fs::create_directories(temp / "assets");
   // The root folder replaces the page's folder for audio and covers, and the mapped sub-folders
   // are made below it. The runtime files stay with the page.
   o.SetRootFolder(CString::FromUtf8(temp / "assets/"));
   o.CopyFiles(Page(), L"");
   EXPECT_EQ(ReadFile(temp / "assets/media/Song.mp3"), "song");
   EXPECT_EQ(ReadFile(temp / "assets/images/Cover.png"), "cover");
   EXPECT_FALSE(fs::exists(temp / "site/media"));
   EXPECT_TRUE(fs::exists(temp / "site/scripts/plura-music-player.min.js"));
   EXPECT_FALSE(fs::exists(temp / "assets/scripts"));
}

TEST_F(CopyFilesTest, SameFileNameTwiceTheLaterWins)
{
   o.m_Tracks.Add(Source("one/Song.mp3", "first") + L"|T|A|");
   o.m_Tracks.Add(Source("two/Song.mp3", "second") + L"|T|A|");
   fs::create_directories(temp / "site");
   o.CopyFiles(Page(), L"");
   // Tracks are copied in order, so the later file replaces the earlier one of the same name.
   EXPECT_EQ(ReadFile(temp / "site/media/Song.mp3"), "second");
   // Both tracks' markup points at the one copy.
   const CString html = o.GetHtml(L"");
   const int first = html.Find(L"data-url=\"media/Song.mp3\"");
   EXPECT_GE(first, 0);
   // The search starts one past the first match, so it can only succeed on a second track's
   // attribute.
   EXPECT_GE(html.Find(L"data-url=\"media/Song.mp3\"", first + 1), 0);
}

TEST_F(CopyFilesTest, UrlsEmptyCoversMissingSourcesAndEscapingNamesAreSkipped)
{
   o.m_Tracks.Add(L"https://example.com/remote.mp3|T|A|https://example.com/remote.png");
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|");
   // A missing source is passed over and the result is still 1, so one lost file does not fail the
   // publish.
   o.m_Tracks.Add(CString::FromUtf8(temp / "sources/missing.mp3") + L"|T|A|");
   // The part after the last separator is "..", which as a target name would lead out of the
   // site's folder.
   o.m_Tracks.Add(L"C:\\Music\\..|T|A|..");
   o.m_Tracks.Add(L"|T|A|");
   fs::create_directories(temp / "site");
   EXPECT_EQ(o.CopyFiles(Page(), L""), 1);
   std::vector<std::string> all;
   for (const auto& e : fs::recursive_directory_iterator(temp / "site"))
      all.push_back(fs::relative(e.path(), temp / "site").string());
   std::sort(all.begin(), all.end());
   // The iterator lists folders too, so the absence of "images" shows that a folder is made only
   // when something goes into it.
   EXPECT_EQ(all, (std::vector<std::string>{"media", "media/Song.mp3", "scripts", "scripts/plura-music-player.min.js",
                                            "styles", "styles/plura-music-player.css"}));
   // Nothing was written beside the site either.
   EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 2);
}

TEST_F(CopyFilesTest, CopyOntoItselfKeepsTheFile)
{
   // Source and target are one file here. Opening the target for writing before reading the source
   // would empty it and lose the song.
   const std::string song = std::string(8192, 'x');
   WriteFile(temp / "site/media/Song.mp3", song);
   o.m_Tracks.Add(CString::FromUtf8(temp / "site/media/Song.mp3") + L"|T|A|");
   // The same file reached through another name as well.
   o.m_Tracks.Add(CString::FromUtf8(temp / "site/media/../media/Song.mp3") + L"|T|A|");
   o.CopyFiles(Page(), L"");
   EXPECT_EQ(ReadFile(temp / "site/media/Song.mp3"), song);
}

TEST_F(CopyFilesTest, ExistingCopiesAreReplacedAndOtherFilesKept)
{
   WriteFile(temp / "site/media/Song.mp3", "stale");
   // Of the source's size: only an older time tells it from a copy (a clock tick may give both
   // files one time when they are written at once).
   const struct timespec older[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
   ::utimensat(AT_FDCWD, (temp / "site/media/Song.mp3").c_str(), older, 0);
   WriteFile(temp / "site/media/keep.txt", "mine");
   WriteFile(temp / "site/styles/plura-music-player.css", "old stylesheet that is longer than nothing");
   o.m_Tracks.Add(Source("Song.mp3", "fresh") + L"|T|A|");
   o.CopyFiles(Page(), L"");
   o.CopyFiles(Page(), L""); // a second publish does the same again
   EXPECT_EQ(ReadFile(temp / "site/media/Song.mp3"), "fresh");
   EXPECT_EQ(ReadFile(temp / "site/media/keep.txt"), "mine");
   EXPECT_TRUE(ReadFile(temp / "site/styles/plura-music-player.css") == RuntimeFile("plura-music-player.css"));
   // A finished copy must leave no partial file behind for the site to pick up.
   EXPECT_FALSE(fs::exists(temp / "site/media/Song.mp3.plura-partial"));
}

TEST_F(CopyFilesTest, WindowsAndPosixPathsLandWhereTheMarkupPoints)
{
   const CString posix = Source("Music/Posix Song.mp3", "posix");
   // The same kind of file named the Windows way: drive letter, backslashes.
   std::string windows = "C:" + (temp / "sources/Music/Win Song.mp3");
   for (char& c : windows)
      if (c == '/')
         c = '\\';
   WriteFile(temp / "sources/Music/Win Song.mp3", "windows");
   o.m_Tracks.Add(posix + L"|P|A|");
   o.m_Tracks.Add(CString::FromUtf8(windows) + L"|W|A|" + Source("Art/cover.PNG", "png"));
   o.CopyFiles(Page(), L"");
   const CString html = o.GetHtml(L"");
   for (const char* url : {"media/Posix%20Song.mp3", "media/Win%20Song.mp3", "images/cover.PNG"}) {
      // The quotes on both sides make the whole attribute value match, not just part of a longer
      // URL.
      EXPECT_GE(html.Find(CString::FromUtf8(std::string("\"") + url + "\"")), 0) << url;
      // Decoding the URL gives the file's place on disk: media/Posix%20Song.mp3 becomes
      // media/Posix Song.mp3.
      EXPECT_TRUE(fs::exists(temp / ("site/" + FilePathOfUrl(url)))) << url;
   }
   EXPECT_EQ(ReadFile(temp / "site/media/Win Song.mp3"), "windows");
}

// The page's URL percent-encodes what a URL path cannot hold; the copy keeps the file's real
// name, which is what a browser asks for once it decodes the URL.
TEST_F(CopyFilesTest, NamesWithUrlCharactersKeepTheirRealName)
{
   o.m_Tracks.Add(Source("#1 100% Why?.mp3", "odd") + L"|T|A|");
   o.m_Tracks.Add(Source("ab:c {1}.ogg", "colon") + L"|T|A|");
   // The site folder has not been created here, so the copy has to make it.
   o.CopyFiles(Page(), L"");
   const CString html = o.GetHtml(L"");
   EXPECT_GE(html.Find(L"data-url=\"media/%231%20100%25%20Why%3F.mp3\""), 0);
   EXPECT_EQ(ReadFile(temp / "site/media/#1 100% Why?.mp3"), "odd");
   // There is no entry for ogg, so the name itself begins the URL. Left bare, the colon would make
   // a browser read "ab" as a scheme.
   EXPECT_GE(html.Find(L"data-url=\"ab%3Ac%20%7B1%7D.ogg\""), 0);
   EXPECT_EQ(ReadFile(temp / "site/ab:c {1}.ogg"), "colon");
}

TEST_F(CopyFilesTest, RuntimeFileNameLowerCasedButNotItsFolder)
{
   CStringArray folders;
   // The capital is deliberate: the sub-folder is lower-cased along with the runtime file's name,
   // while the page's folder keeps its case.
   folders.Add(L"js|Scripts");
   o.SetPublishFolders(folders);
   fs::create_directories(temp / "Site");
   o.CopyFiles(CString::FromUtf8(temp / "Site/"), L"");
   EXPECT_TRUE(fs::exists(temp / "Site/scripts/plura-music-player.min.js"));
   EXPECT_TRUE(fs::exists(temp / "Site/plura-music-player.css"));
   // Only a case-sensitive file system can tell this path from the "Site" created above.
   EXPECT_FALSE(fs::exists(temp / "site"));
}

} // namespace
