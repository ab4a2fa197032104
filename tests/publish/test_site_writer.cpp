// The host's page writer with players made in this process: settings that would lead outside
// the site, a root folder with a shared prefix, several players, the asset warnings, and the
// files a publish never writes over.
#include "PagelatheExtension.h"
#include "host/publish/SiteWriter.h"
#include "support/TempFolder.h"

#include <climits>
#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::size_t Count(const std::string& text, const std::string& what)
{
   std::size_t n = 0;
   for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
   return n;
}

class SiteWriterTest : public testing::Test {
protected:
   CString Source(const std::string& name, const std::string& content)
   {
      WriteFile(temp / ("sources/" + name), content);
      return CString::FromUtf8(temp / ("sources/" + name));
   }
   PublishResult Publish(const Site& site) { return PublishSite(site, {temp / "out", jquery, nullptr, {}}); }
   // The page of one player whose font has the given name.
   std::string PageWithFont(const wchar_t* font)
   {
      CPagelatheExtension o;
      o.m_FontName = font;
      Publish({DefaultPublishSettings(), {{"index.html", "Fonts", {}, {{"one", {0, 0, 400, 500}, &o, {}}}}}});
      return ReadFile(temp / "out/index.html");
   }

   // The published page of players on one page of the default breakpoint, 768.
   std::string PageOf(std::vector<PlacedPlayer> players)
   {
      Publish({DefaultPublishSettings(), {{"index.html", "Page", {768}, std::move(players)}}});
      return ReadFile(temp / "out/index.html");
   }

   TempFolder temp;
   std::string jquery = std::string(PLURA_SOURCE_TREE) + "/node_modules/jquery/dist/jquery.min.js";
};

TEST_F(SiteWriterTest, SettingsLeadingOutsideTheSiteAreRefused)
{
   CPagelatheExtension o;
   const Site good{DefaultPublishSettings(), {{"index.html", "T", {}, {{"player1", {}, &o, {}}}}}};
   struct Case {
      const char* name;
      std::function<void(Site&)> change;
      const char* message;
   } const cases[] = {
       {"sub-folder up", [](Site& s) { s.settings.folderMap.push_back("mp3|../music"); }, "leads outside the site"},
       {"absolute sub-folder", [](Site& s) { s.settings.folderMap.push_back("mp3|/tmp"); }, "leads outside the site"},
       {"root up", [](Site& s) { s.settings.rootFolder = "a/../../b"; }, "leads outside the site"},
       {"absolute root", [](Site& s) { s.settings.rootFolder = "/srv/assets"; }, "leads outside the site"},
       {"page in a folder", [](Site& s) { s.pages[0].fileName = "../index.html"; }, "is not a plain file name"},
       {"page of another kind", [](Site& s) { s.pages[0].fileName = "other.plp"; }, "ending in .html or .htm"},
       {"id with a dash", [](Site& s) { s.pages[0].players[0].id = "my-player"; }, "cannot serve as element id"},
       {"id with a digit first", [](Site& s) { s.pages[0].players[0].id = "1player"; }, "cannot serve as element id"},
       {"id with a dollar", [](Site& s) { s.pages[0].players[0].id = "p$1"; }, "cannot serve as element id"},
       {"two pages of one name",
        [](Site& s) {
           s.pages.push_back(s.pages[0]);
           s.pages[1].players.clear();
           s.pages[1].fileName = "INDEX.html";
        },
        "two pages"},
       {"two players of one id", [](Site& s) { s.pages[0].players.push_back(s.pages[0].players[0]); },
        "share the identifier"},
   };
   EXPECT_NO_THROW(ValidateSite(good));
   for (const Case& c : cases) {
      Site site = good;
      c.change(site);
      try {
         Publish(site);
         ADD_FAILURE() << c.name << ": published";
      } catch (const PublishError& e) {
         EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      }
      EXPECT_FALSE(fs::exists(temp / "out")) << c.name << ": wrote before checking";
   }
}

TEST_F(SiteWriterTest, RootFolderWithSharedPrefixAndTwoPlayers)
{
   CPagelatheExtension a, b;
   a.m_Tracks.RemoveAll();
   b.m_Tracks.RemoveAll();
   a.m_Tracks.Add(Source("a/Song.mp3", "a") + L"|A|X|" + Source("a/Cover.png", "c"));
   b.m_Tracks.Add(Source("b/Other.mp3", "b") + L"|B|Y|");
   Site site{DefaultPublishSettings(), {}};
   site.settings.rootFolder = "shared";
   site.settings.sharedFolder = "shared/";
   site.pages.push_back({"index.html",
                         "Two & more",
                         {480, 960},
                         {{"one", {0, 0, 400, 500}, &a, {}}, {"two", {0, 600, 400, 1100}, &b, {}}}});
   const PublishResult r = Publish(site);
   EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];

   EXPECT_EQ(ReadFile(temp / "out/shared/media/Song.mp3"), "a");
   EXPECT_EQ(ReadFile(temp / "out/shared/images/Cover.png"), "c");
   EXPECT_EQ(ReadFile(temp / "out/shared/media/Other.mp3"), "b");
   EXPECT_TRUE(fs::exists(temp / "out/scripts/plura-music-player.min.js"));
   const std::string html = ReadFile(temp / "out/index.html");
   EXPECT_NE(html.find("<title>Two &amp; more</title>"), std::string::npos);
   EXPECT_NE(html.find("data-url=\"shared/media/Song.mp3\""), std::string::npos);
   EXPECT_EQ(Count(html, "jquery-1.12.4.min.js"), 1u);
   EXPECT_EQ(Count(html, "<div id=\"qz_one\">\r\n<div id=\"one\""), 1u);
   EXPECT_EQ(Count(html, "<div id=\"qz_two\">\r\n<div id=\"two\""), 1u);
   EXPECT_EQ(Count(html, "var two = new PluraMusicPlayer('#two');"), 1u);
   // Wider breakpoint first, each holding both players' blocks.
   const std::size_t wide = html.find("(max-width: 959px)");
   const std::size_t narrow = html.find("(max-width: 479px)");
   EXPECT_LT(wide, narrow);
   EXPECT_NE(html.find("#two .plura-button", narrow), std::string::npos);
}

// Every player's head links the runtime; the page names each file once, where first met, and
// keeps every player's start-up script.
TEST_F(SiteWriterTest, TheHeadNamesEachFileOnce)
{
   CPagelatheExtension a, b, c;
   const std::string html = PageOf({{"one", {0, 0, 400, 500}, &a, {}},
                                    {"two", {0, 600, 400, 1100}, &b, {}},
                                    {"three", {420, 0, 820, 500}, &c, {}}});
   const std::string head = html.substr(0, html.find("<style>"));
   const std::size_t jquery = head.find("jquery-1.12.4.min.js"), css = head.find("plura-music-player.css"),
                     runtime = head.find("plura-music-player.min.js");
   EXPECT_LT(jquery, css);
   EXPECT_LT(css, runtime);
   for (const char* file : {"jquery-1.12.4.min.js", "plura-music-player.css", "plura-music-player.min.js"})
      EXPECT_EQ(Count(html, file), 1u) << file;
   for (const char* start : {"var one = new PluraMusicPlayer('#one');", "var two = new PluraMusicPlayer('#two');",
                             "var three = new PluraMusicPlayer('#three');"})
      EXPECT_EQ(Count(head, start), 1u) << start;
   EXPECT_LT(runtime, head.find("var one"));
}

// The page's style puts each wrapper at its place, moved left only where the viewport lacks the
// room, and flows the players in one column below the width where they no longer keep their
// places; a page of several players pushes a taller one's neighbours below down by script.
TEST_F(SiteWriterTest, ThePageStyleHoldsThePlacesAndTheColumn)
{
   CPagelatheExtension a, b;
   const std::string html = PageOf({{"one", {20, 20, 620, 520}, &a, {}}, {"two", {640, 20, 1240, 520}, &b, {}}});
   const std::string placed = "#qz_two\r\n{\r\n   position: absolute;\r\n"
                              "   left: max(0px, min(640px, calc(100% - 600px)));\r\n   top: 20px;\r\n"
                              "   width: 600px;\r\n   max-width: 100%;\r\n   height: 500px;\r\n"
                              "   --plura-top: 20px;\r\n   --plura-height: 500px;\r\n}\r\n";
   EXPECT_EQ(Count(html, placed), 1u) << html;
   const std::size_t column = html.find("@media only screen and (max-width: 1219px)\r\n");
   ASSERT_NE(column, std::string::npos) << html;
   EXPECT_NE(html.find("#qz_two\r\n{\r\n   position: static;\r\n   order: 1;\r\n   width: auto;\r\n"
                       "   max-width: none;\r\n   margin: 8px 8px 0;\r\n}\r\n",
                       column),
             std::string::npos);
   // The page breakpoint moves nobody differently, so one column block serves both ranges.
   EXPECT_EQ(Count(html, "position: static;"), 2u);
   EXPECT_EQ(Count(html, "<script type=\"text/javascript\">\r\n(function()"), 1u);
   EXPECT_LT(html.find("(function()"), html.find("</body>"));
   EXPECT_GT(html.find("(function()"), html.find("<div id=\"qz_two\">"));
}

// A player's own place at a breakpoint goes into that breakpoint's block; a breakpoint that
// moves the players into places that fit its width keeps them there rather than in one column.
TEST_F(SiteWriterTest, PlacesAtABreakpointAreInItsBlock)
{
   CPagelatheExtension a, b;
   const std::string html = PageOf({{"one", {20, 20, 620, 520}, &a, {{768, {8, 8, 312, 408}}}},
                                    {"two", {640, 20, 1240, 520}, &b, {{768, {8, 428, 312, 828}}}}});
   const std::size_t block = html.find("@media only screen and (max-width: 767px)\r\n{\r\n");
   ASSERT_NE(block, std::string::npos);
   EXPECT_NE(html.find("#qz_two\r\n{\r\n   left: max(0px, min(8px, calc(100% - 304px)));\r\n   top: 428px;\r\n"
                       "   width: 304px;\r\n   max-width: 100%;\r\n   height: 400px;\r\n",
                       block),
             std::string::npos)
       << html;
   // One column between the breakpoint and the base places' 1,220 px; below 768 px, only
   // under 304 px.
   EXPECT_NE(html.find("@media only screen and (min-width: 768px) and (max-width: 1219px)\r\n"), std::string::npos);
   EXPECT_NE(html.find("@media only screen and (max-width: 303px)\r\n"), std::string::npos);
}

TEST_F(SiteWriterTest, AFontNameCannotEndTheStyleElement)
{
   const std::string html = PageWithFont(L"X</style><script>alert(1)</script>");
   EXPECT_EQ(Count(html, "</style>"), 1u);
   EXPECT_NE(html.find("font-family: \"X<\\/style><script>alert(1)<\\/script>\";"), std::string::npos);
}

TEST_F(SiteWriterTest, AFontNameIsOneCssStringInThePageStyleToo)
{
   const std::string html = PageWithFont(L"Noto \"Sans\"\\\n");
   EXPECT_NE(html.find("   font-family: \"Noto \\\"Sans\\\"\\\\\\a \", sans-serif;\r\n"), std::string::npos) << html;
   EXPECT_NE(html.find("   font-family: \"Noto \\\"Sans\\\"\\\\\\a \";\r\n"), std::string::npos) << html;
}

// Two files of one name are both published, the later under a name of its own; a missing
// file is a warning and takes no other file's place.
TEST_F(SiteWriterTest, WarnsOfMissingFilesAndKeepsFilesOfOneNameApart)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(Source("one/Song.mp3", "first") + L"|A|X|");
   o.m_Tracks.Add(Source("two/Song.mp3", "second") + L"|B|X|" + CString::FromUtf8(temp / "nowhere/cover.png"));
   o.m_Tracks.Add(L"|No audio|X|");
   o.m_Tracks.Add(Source("three/Kept.mp3", "kept") + L"|C|X|");
   o.m_Tracks.Add(CString::FromUtf8(temp / "nowhere/Kept.mp3") + L"|D|X|");
   const PublishResult r = Publish({DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}});
   const char* const expected[][2] = {
       {"track 2: cover file", "was not found"},
       {"track 3: no audio file", ""},
       {"track 5: audio file", "was not found"},
   };
   ASSERT_EQ(r.warnings.size(), 3u);
   for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NE(r.warnings[i].find(expected[i][0]), std::string::npos) << r.warnings[i];
      EXPECT_NE(r.warnings[i].find(expected[i][1]), std::string::npos) << r.warnings[i];
   }
   EXPECT_EQ(ReadFile(temp / "out/media/Song.mp3"), "first");
   EXPECT_EQ(ReadFile(temp / "out/media/Song-2.mp3"), "second");
   EXPECT_EQ(ReadFile(temp / "out/media/Kept.mp3"), "kept");
   const std::string html = ReadFile(temp / "out/index.html");
   EXPECT_NE(html.find("data-url=\"media/Song-2.mp3\""), std::string::npos);
   EXPECT_NE(html.find("data-url=\"media/Kept-2.mp3\""), std::string::npos);
   // The objects' own tracks are what they were.
   EXPECT_EQ(o.m_Tracks[1],
             Source("two/Song.mp3", "second") + L"|B|X|" + CString::FromUtf8(temp / "nowhere/cover.png"));
}

// Copying a player's files reports each one as it arrives: files and bytes of all it has to copy,
// and nothing for a file already in place.
TEST_F(SiteWriterTest, CopyingReportsEachFileAsItArrives)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(Source("a/One.mp3", std::string(1500000, 'a')) + L"|A|X|");
   o.m_Tracks.Add(Source("a/Two.mp3", std::string(500000, 'b')) + L"|B|X|" + Source("a/Two.png", "png"));
   const Site site{DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}};
   std::vector<std::string> steps;
   const auto publish = [&] {
      steps.clear();
      const auto record = [&](const std::string& text, int step, int) {
         steps.push_back(std::to_string(step) + " " + text);
      };
      PublishSite(site, {temp / "out", jquery, record, {}, record});
   };
   publish();
   const std::vector<std::string> expected = {
       "1 composing index.html",
       "2 copying the files of p",
       "2 copying the files of p: 1 of 3 files, 1.5 of 2.0 MB",
       "2 copying the files of p: 2 of 3 files, 2.0 of 2.0 MB",
       "2 copying the files of p: 3 of 3 files, 2.0 of 2.0 MB",
       "3 writing index.html",
   };
   EXPECT_EQ(steps, expected);
   // Again, with every file in place: nothing is copied, so nothing is counted.
   publish();
   EXPECT_EQ(steps,
             (std::vector<std::string>{"1 composing index.html", "2 copying the files of p", "3 writing index.html"}));
}

// Files of one name from different folders, on two pages: each different file has a place of
// its own, a file's own name is never given to another, and the same file (by any name) keeps
// one place on every page. Publishing again copies nothing.
TEST_F(SiteWriterTest, EachFileOfOneNameHasAPlaceOfItsOwnOnEveryPage)
{
   const CString a = Source("a/01.mp3", "A"), b = Source("b/01.mp3", "B"), own = Source("c/01-2.mp3", "own");
   const CString coverA = Source("a/cover.png", "pa"), coverB = Source("b/cover.png", "pb");
   fs::create_directories(temp / "sources/d");
   fs::create_symlink(temp / "sources/b/01.mp3", temp / "sources/d/01.mp3");
   const CString sameAsB = CString::FromUtf8(temp / "sources/d/01.mp3");
   CPagelatheExtension first, second;
   first.m_Tracks.RemoveAll();
   first.m_Tracks.Add(a + L"|A|X|" + coverA);
   first.m_Tracks.Add(b + L"|B|X|" + coverB);
   second.m_Tracks.RemoveAll();
   second.m_Tracks.Add(own + L"|Own|X|" + coverB);
   second.m_Tracks.Add(sameAsB + L"|B again|X|" + coverA);
   second.m_Tracks.Add(a + L"|A again|X|");
   const CStringArray before = second.m_Tracks;
   const Site site{DefaultPublishSettings(),
                   {{"index.html", "One", {}, {{"first", {}, &first, {}}}},
                    {"two.html", "Two", {}, {{"second", {}, &second, {}}}}}};
   PublishResult r = Publish(site);
   EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
   EXPECT_TRUE(r.errors.empty()) << r.errors[0];
   const auto links = [&](const char* page) {
      const std::string html = ReadFile(temp / ("out/" + std::string(page)));
      std::string found;
      for (std::size_t at = html.find("data-cover=\""); at != std::string::npos;
           at = html.find("data-cover=\"", at + 1))
         found += html.substr(at, html.find('>', at) - at) + "\n";
      return found;
   };
   // b's 01.mp3 cannot be 01-2.mp3, which is another file's own name.
   EXPECT_EQ(links("index.html"), "data-cover=\"images/cover.png\" data-url=\"media/01.mp3\"\n"
                                  "data-cover=\"images/cover-2.png\" data-url=\"media/01-3.mp3\"\n");
   EXPECT_EQ(links("two.html"), "data-cover=\"images/cover-2.png\" data-url=\"media/01-2.mp3\"\n"
                                "data-cover=\"images/cover.png\" data-url=\"media/01-3.mp3\"\n"
                                "data-cover=\"\" data-url=\"media/01.mp3\"\n");
   const char* const files[][2] = {{"media/01.mp3", "A"},
                                   {"media/01-2.mp3", "own"},
                                   {"media/01-3.mp3", "B"},
                                   {"images/cover.png", "pa"},
                                   {"images/cover-2.png", "pb"}};
   for (const auto& [place, content] : files)
      EXPECT_EQ(ReadFile(temp / ("out/" + std::string(place))), content) << place;
   EXPECT_FALSE(fs::exists(temp / "out/media/01-4.mp3"));
   EXPECT_TRUE(std::equal(before.begin(), before.end(), second.m_Tracks.begin(), second.m_Tracks.end()));

   r = Publish(site);
   EXPECT_TRUE(r.warnings.empty() && r.errors.empty());
   EXPECT_EQ(r.copiesSkipped, 9);
}

// When no distinct name fits in a file name, nothing is published and both files are named.
TEST_F(SiteWriterTest, FilesOfOneNameThatCannotBeKeptApartAreRefused)
{
   const std::string name = std::string(251, 'n') + ".mp3"; // 255 bytes: "-2" does not fit
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(Source("a/" + name, "A") + L"|A|X|");
   o.m_Tracks.Add(Source("b/" + name, "B") + L"|B|X|");
   try {
      Publish({DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}});
      FAIL() << "published";
   } catch (const PublishError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("sources/a/" + name + "\" and \""), std::string::npos) << message;
      EXPECT_NE(message.find("sources/b/" + name + "\" are different files that would both be published as media/"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("rename one of them"), std::string::npos) << message;
   }
   EXPECT_FALSE(fs::exists(temp / "out/index.html"));
   EXPECT_FALSE(fs::exists(temp / "out/media"));
}

TEST_F(SiteWriterTest, SharedFolderThatMissesTheRootIsAWarning)
{
   struct Case {
      const char* root;
      const char* shared;
      bool warned;
   } const cases[] = {
       {"", "", false},
       {"assets", "assets/", false},
       {"assets", "./assets/", false},
       {"assets", "", true},
       {"", "assets/", true},
       {"", "https://cdn.example/", false},
       {"", "/site-root/", false},
       // Without its "/", the shared folder runs into the sub-folder: "assetsmedia/a.mp3".
       {"assets", "assets", true},
       {"assets", "./assets", true},
       // A "#" or "?" ends the path a browser reads.
       {"a#b", "a#b/", true},
       {"a%23b", "a%2523b/", false},
   };
   for (const Case& c : cases) {
      CPagelatheExtension o;
      o.m_Tracks.RemoveAll();
      Site site{DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}};
      site.settings.rootFolder = c.root;
      site.settings.sharedFolder = c.shared;
      const PublishResult r = Publish(site);
      EXPECT_EQ(!r.warnings.empty(), c.warned) << c.root << " / " << c.shared;
      if (!r.warnings.empty()) {
         EXPECT_NE(r.warnings[0].find("will not resolve"), std::string::npos) << r.warnings[0];
      }
   }
}

} // namespace

namespace {

// Published into the folder that holds the sources: no input of the publish is written over,
// through any name, and everything else is still published.
TEST_F(SiteWriterTest, SourcesAndTheProjectAreNeverWrittenOver)
{
   const std::string dir = temp / "project";
   WriteFile(dir + "/a/song.mp3", "from a");
   WriteFile(dir + "/media/song.mp3", "the original");
   WriteFile(dir + "/self.html", "project bytes");
   WriteFile(dir + "/art/c.png", "cover");
   fs::create_directories(dir + "/images");
   ASSERT_EQ(::link((dir + "/art/c.png").c_str(), (dir + "/images/c.png").c_str()), 0);
   WriteFile(dir + "/other/c.png", "other cover");
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(CString::FromUtf8(dir + "/a/song.mp3|A||" + dir + "/other/c.png"));
   o.m_Tracks.Add(CString::FromUtf8(dir + "/media/song.mp3|B||" + dir + "/art/c.png"));
   Site site{DefaultPublishSettings(), {{"self.html", "T", {}, {{"p", {}, &o, {}}}}, {"index.html", "U", {}, {}}}};
   const PublishResult r = PublishSite(site, {dir, jquery, nullptr, dir + "/self.html"});

   EXPECT_EQ(ReadFile(dir + "/self.html"), "project bytes");
   EXPECT_EQ(ReadFile(dir + "/media/song.mp3"), "the original");
   EXPECT_EQ(ReadFile(dir + "/art/c.png"), "cover"); // reached as images/c.png, a hard link
   ASSERT_EQ(r.errors.size(), 1u);
   EXPECT_NE(r.errors[0].find("the page self.html was not written"), std::string::npos) << r.errors[0];
   EXPECT_NE(r.errors[0].find("the project file"), std::string::npos) << r.errors[0];
   ASSERT_EQ(r.warnings.size(), 2u);
   EXPECT_NE(r.warnings[0].find("track 1: audio file"), std::string::npos) << r.warnings[0];
   EXPECT_NE(r.warnings[0].find("would overwrite the audio file of player p, track 2"), std::string::npos)
       << r.warnings[0];
   EXPECT_NE(r.warnings[1].find("track 1: cover file"), std::string::npos) << r.warnings[1];
   EXPECT_NE(r.warnings[1].find("would overwrite the cover file of player p, track 2"), std::string::npos)
       << r.warnings[1];
   // The rest was published: the other page, the runtime, jQuery.
   EXPECT_EQ(r.pagesWritten, std::vector<std::string>{dir + "/index.html"});
   EXPECT_TRUE(fs::exists(dir + "/scripts/plura-music-player.min.js"));
   EXPECT_TRUE(fs::exists(dir + "/scripts/jquery-1.12.4.min.js"));
   // Track 2's files, each published under a name of its own since track 1's take their
   // places first, were copied now.
   EXPECT_EQ(r.tracksCopied, 1);
   EXPECT_EQ(r.copiesSkipped, 0);
}

// The module's runtime file is kept from a place that holds an input; its other file and the
// assets are published as ever, and nothing is left of the detour. The page, whose script is
// not there, is not put up.
TEST_F(SiteWriterTest, ARuntimeFileNeverOverwritesAnInput)
{
   const std::string dir = temp / "site";
   WriteFile(dir + "/scripts/plura-music-player.min.js", "project bytes");
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(Source("song.mp3", "audio") + L"|T|");
   Site site{DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}, {"q", {}, &o, {}}}}}};
   site.settings.rootFolder = "assets";
   site.settings.sharedFolder = "assets/";
   const PublishResult r = PublishSite(site, {dir, jquery, nullptr, dir + "/scripts/plura-music-player.min.js"});
   EXPECT_EQ(ReadFile(dir + "/scripts/plura-music-player.min.js"), "project bytes");
   ASSERT_EQ(r.errors.size(), 2u); // once, not once per player
   EXPECT_NE(r.errors[0].find("runtime file plura-music-player.min.js was not written"), std::string::npos);
   EXPECT_NE(r.errors[1].find("the page index.html was not written, since files it links did not arrive"),
             std::string::npos)
       << r.errors[1];
   EXPECT_FALSE(fs::exists(dir + "/index.html"));
   EXPECT_EQ(ReadFile(dir + "/styles/plura-music-player.css"),
             ReadFile(std::string(PLURA_SOURCE_TREE) + "/web/runtime/plura-music-player.css"));
   EXPECT_EQ(ReadFile(dir + "/assets/media/song.mp3"), "audio");
   // The first player copied the song; for the second it was already there.
   EXPECT_EQ(r.tracksCopied, 1);
   EXPECT_EQ(r.copiesSkipped, 1);
   for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().rfind(".plura", 0), std::string::npos) << entry.path();
}

// Tracks named like the host's own files never take their place.
TEST_F(SiteWriterTest, TheHostsOwnFilesWinOverAssetsOfTheSameName)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   for (const char* name : {"index.html", "jquery-1.12.4.min.js", "plura-music-player.css", "song.mp3"})
      o.m_Tracks.Add(Source(name, std::string("track ") + name) + L"|T|");
   CStringArray tracks;
   tracks.Copy(o.m_Tracks);
   const PublishResult r = Publish({DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}});
   // The tracks kept from copying are the strings they were, so a save after publishing keeps them.
   for (int i = 0; i < tracks.GetSize(); ++i)
      EXPECT_EQ(o.m_Tracks[i], tracks[i]) << i;
   const std::string out = temp / "out";
   EXPECT_EQ(ReadFile(out + "/index.html").rfind("<!DOCTYPE html>", 0), 0u);
   EXPECT_NE(ReadFile(out + "/scripts/jquery-1.12.4.min.js").find("jQuery v1.12.4"), std::string::npos);
   EXPECT_EQ(ReadFile(out + "/styles/plura-music-player.css"),
             ReadFile(std::string(PLURA_SOURCE_TREE) + "/web/runtime/plura-music-player.css"));
   EXPECT_EQ(ReadFile(out + "/media/song.mp3"), "track song.mp3");
   const char* const expected[] = {"the page index.html", "jQuery", "the player's runtime file plura-music-player.css"};
   ASSERT_EQ(r.warnings.size(), 3u);
   for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NE(r.warnings[i].find("track " + std::to_string(i + 1) + ": audio file"), std::string::npos);
      EXPECT_NE(r.warnings[i].find(std::string("was not copied: ")), std::string::npos) << r.warnings[i];
      EXPECT_NE(r.warnings[i].find(expected[i]), std::string::npos) << r.warnings[i];
   }
   EXPECT_TRUE(r.errors.empty());
   EXPECT_EQ(r.tracksCopied, 1);
}

} // namespace

namespace {

// A stored rectangle or breakpoint may hold any 32-bit values; the sizes written are their true
// differences, not wrapped ones.
TEST_F(SiteWriterTest, ExtremeRectanglesAndBreakpointsDoNotOverflow)
{
   CPagelatheExtension a;
   a.m_Tracks.RemoveAll();
   Site site{DefaultPublishSettings(), {}};
   site.pages.push_back(
       {"index.html", "Far", {INT_MIN}, {{"one", {2147483000, -2147483000, -2147483000, 2147483000}, &a, {}}}});
   Publish(site);
   const std::string html = ReadFile(temp / "out/index.html");
   for (const char* text :
        {"width: -4294966000px;", "calc(100% - -4294966000px)", "height: 4294966000px;", "(max-width: -2147483649px)"})
      EXPECT_NE(html.find(text), std::string::npos) << text;
}

} // namespace
