// pagelathe site: the publish settings shown, changed and checked as publish checks them, and
// a publish that then puts files where its links point.
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Runs the pagelathe command line on a new project in a temporary folder and judges it by exit
// status, printed text and the files left on disk. SetUp has to create the project before Site can
// address it. Settings given as NAME=VALUE are read back through the plain listing, the JSON and
// finally a real publish, while refused ones must leave the project file byte for byte as it was.
class SiteCommandTest : public testing::Test {
protected:
   void SetUp() override { ASSERT_EQ(Pagelathe("new " + file).status, 0); }
   CommandResult Site(const std::string& args) { return Pagelathe("site " + file + " " + args, true); }

   TempFolder temp;
   // Holds its own shell quotes, so it goes into command lines only; file reads use temp /
   // "p.plp". It is built from temp, which must therefore stay declared first.
   std::string file = "'" + (temp / "p.plp") + "'";
};

TEST_F(SiteCommandTest, ChangesAreStoredAndPublishedWhereTheLinksPoint)
{
   EXPECT_NE(Site("").out.find("Folder.mp3           media (the host's default)\n"), std::string::npos);
   // Folder.MP3 must change the existing mp3 entry despite its case, and an empty value removes
   // png. SharedFolder gains a final slash, RootFolder does not.
   const CommandResult r = Site("RootFolder=assets SharedFolder=assets Folder.MP3=audio Folder.png=");
   ASSERT_EQ(r.status, 0) << r.out;
   EXPECT_NE(r.out.find("SharedFolder         assets/\n"), std::string::npos) << r.out;

   // One changed entry keeps its place and the other defaults; png is gone.
   const std::string json = Site("--json").out;
   // Searching backwards from position 0 can match only at the start, so this is a prefix test.
   EXPECT_EQ(json.rfind(
                 "{\"file\":\"" + (temp / "p.plp") + "\",\"site\":{\"publishFolders\":[\"mp3|audio\",\"m4a|media\"", 0),
             0u)
       << json;
   EXPECT_EQ(json.find("png|"), std::string::npos) << json;
   EXPECT_NE(json.find("\"rootFolder\":\"assets\",\"sharedFolder\":\"assets/\",\"fontLibraryFolder\":\"\""),
             std::string::npos)
       << json;
   EXPECT_NE(json.find("\"published\":{"), std::string::npos) << json;
   EXPECT_NE(json.find("\"fontLibraryFolder\":\"/usr/share/fonts/truetype/\""), std::string::npos) << json;
   // show reads the same stored settings.
   EXPECT_NE(Pagelathe("show --json " + file).out.find("\"site\":{\"publishFolders\":[\"mp3|audio\","),
             std::string::npos);

   WriteFile(temp / "song.mp3", "audio");
   ASSERT_EQ(Pagelathe("tracks " + file + " add '" + (temp / "song.mp3") + "'").status, 0);
   const CommandResult published = Pagelathe("publish " + file + " -o '" + (temp / "out") + "'", true);
   EXPECT_EQ(published.status, 0) << published.out;
   EXPECT_EQ(published.out.find("warning:"), std::string::npos) << published.out;
   // The link is shared folder plus sub-folder, "assets/" + "audio/"; the file lands under root
   // folder plus sub-folder, so both must agree.
   EXPECT_NE(ReadFile(temp / "out/index.html").find("data-url=\"assets/audio/song.mp3\""), std::string::npos);
   EXPECT_EQ(ReadFile(temp / "out/assets/audio/song.mp3"), "audio");
}

TEST_F(SiteCommandTest, WrongNamesAndFoldersLeadingOutsideChangeNothing)
{
   const std::string before = ReadFile(temp / "p.plp");
   // Each is a shell command line's arguments.
   for (const char* bad : {"RootFolder=../x", "RootFolder=/srv/site", "Folder.mp3=../music", "Folder.mp3=/tmp",
                           "'Folder.mp3=a|b'", "Folder.=media", "Folder.m.p3=media", "Folders=x", "Bogus=1",
                           "RootFolder", "SharedFolder=ok RootFolder=a/../../b"}) {
      // The last case puts a valid setting before a bad one: a/../../b climbs one level above the
      // site, and SharedFolder=ok must not be stored either.
      const CommandResult r = Site(bad);
      EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
      EXPECT_TRUE(ReadFile(temp / "p.plp") == before) << bad << ": the project changed";
   }
   EXPECT_NE(Site("RootFolder=../x").out.find("leads outside the site"), std::string::npos);
}

TEST_F(SiteCommandTest, FoldersResetsTheMapToTheHostsDefault)
{
   // Without a changed entry first, the empty list below would not show that anything was reset.
   ASSERT_EQ(Site("Folder.mp3=audio").status, 0);
   ASSERT_EQ(Site("Folders=").status, 0);
   EXPECT_NE(Site("--json").out.find("\"site\":{\"publishFolders\":[]"), std::string::npos);
}

TEST(SiteCommand, HelpAndUsage)
{
   EXPECT_NE(Pagelathe("site --help").out.find("usage: pagelathe site [OPTION...] FILE [NAME=VALUE...]\n"),
             std::string::npos);
   EXPECT_NE(Pagelathe("--help").out.find("site"), std::string::npos);
   EXPECT_EQ(Pagelathe("site").status, 2);
   EXPECT_EQ(Pagelathe("site --bogus x.plp").status, 2);
}

} // namespace
