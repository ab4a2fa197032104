// The host's project container: round trip, damaged files, and the safe write.
#include "host/project/ProjectFormat.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace project;
using Bytes = std::vector<BYTE>;

ProjectData Sample()
{
   ProjectData d;
   d.site.publishFolders.Add(L"mp3|media");
   d.site.publishFolders.Add(L"jpg|images");
   d.site.rootFolder = L"/srv/site";
   d.site.fontAwesomeFolder = L"/usr/share/fonts/truetype/font-awesome";
   PageData page;
   page.fileName = L"index.html";
   page.title = L"Caf\u00E9";
   page.currentBreakpoint = 768;
   page.breakpoints = {768, 480};
   page.players.push_back(PlayerData{RECT{1, 2, 321, 442}, 1, L"player1", Bytes{0x64, 0, 0, 0, 9}});
   page.players.push_back(PlayerData{RECT{0, 0, 10, 10}, 2, L"player2", Bytes{}});
   d.pages.push_back(page);
   d.pages.push_back(PageData{L"about.html", L"About", -1, {}, {}});
   return d;
}

TEST(ProjectFormat, RoundTrip)
{
   const Bytes b = FormatProject(Sample());
   EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A, 1, 0, 0, 0}));
   const ProjectData d = ParseProject(b.data(), b.size());
   EXPECT_EQ(d.version, 1u);
   ASSERT_EQ(d.site.publishFolders.GetSize(), 2);
   EXPECT_EQ(d.site.publishFolders[1], L"jpg|images");
   EXPECT_EQ(d.site.rootFolder, L"/srv/site");
   EXPECT_TRUE(d.site.sharedFolder.IsEmpty());
   ASSERT_EQ(d.pages.size(), 2u);
   EXPECT_EQ(d.pages[0].title, L"Caf\u00E9");
   EXPECT_EQ(d.pages[0].currentBreakpoint, 768);
   EXPECT_EQ(d.pages[0].breakpoints, (std::vector<int>{768, 480}));
   ASSERT_EQ(d.pages[0].players.size(), 2u);
   EXPECT_EQ(d.pages[0].players[0].rect.bottom, 442);
   EXPECT_EQ(d.pages[0].players[0].name, L"player1");
   EXPECT_EQ(d.pages[0].players[0].record, (Bytes{0x64, 0, 0, 0, 9}));
   EXPECT_EQ(d.pages[1].fileName, L"about.html");
   EXPECT_EQ(FormatProject(d), b);
}

TEST(ProjectFormat, EveryTruncationIsReportedNeverCrashes)
{
   const Bytes b = FormatProject(Sample());
   for (std::size_t n = 0; n < b.size(); ++n) {
      // Cutting exactly between top-level sections leaves a shorter valid project.
      try {
         const ProjectData d = ParseProject(b.data(), n);
         EXPECT_LT(d.pages.size(), 2u) << n;
      } catch (const ProjectError& e) {
         EXPECT_NE(std::string(e.what()), "") << n;
      }
   }
}

TEST(ProjectFormat, FaultsNameTheirPlace)
{
   Bytes b = FormatProject(Sample());
   // The first player's record length (after its rect, id and name) claims far more than there is.
   const Bytes name = {7, 0, 0, 0, 'p', 'l', 'a', 'y', 'e', 'r', '1'};
   auto at = std::search(b.begin(), b.end(), name.begin(), name.end()) + static_cast<std::ptrdiff_t>(name.size());
   at[0] = at[1] = at[2] = at[3] = 0xFF;
   try {
      ParseProject(b.data(), b.size());
      FAIL();
   } catch (const ProjectError& e) {
      EXPECT_STREQ(e.what(), "page 1, player 1: the player's record claims 4294967295 bytes but only 5 remain");
   }

   const Bytes magic = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
   EXPECT_THROW(ParseProject(magic.data(), magic.size()), ProjectError);
   Bytes newer = FormatProject(Sample());
   newer[8] = 2;
   try {
      ParseProject(newer.data(), newer.size());
      FAIL();
   } catch (const ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find("format version 2"), std::string::npos);
   }
}

TEST(ProjectFormat, ClaimedCountsDoNotAllocateAhead)
{
   // Magic, version 1, a site section whose publish folder count claims four billion entries.
   Bytes b = {'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A, 1,    0,    0,    0,
              'S', 'I', 'T', 'E', 4,   0,   0,   0,    0xFF, 0xFF, 0xFF, 0xFF};
   EXPECT_THROW(ParseProject(b.data(), b.size()), ProjectError);
}

TEST(ProjectFormat, SectionsOfLaterVersionsAreSkipped)
{
   Bytes b = FormatProject(Sample());
   const Bytes extra = {'N', 'E', 'X', 'T', 3, 0, 0, 0, 1, 2, 3};
   b.insert(b.end(), extra.begin(), extra.end());
   EXPECT_EQ(ParseProject(b.data(), b.size()).pages.size(), 2u);
}

TEST(ProjectFile, SafeWriteReplacesTheFileAndKeepsItsPermissions)
{
   const TempFolder dir;
   const std::string path = dir / "site.plp";
   WriteFileSafely(path, Bytes{1, 2, 3});
   chmod(path.c_str(), 0640);
   WriteFileSafely(path, Bytes{4, 5});
   EXPECT_EQ(ReadFileBytes(path), (Bytes{4, 5}));
   struct stat st {};
   ASSERT_EQ(stat(path.c_str(), &st), 0);
   EXPECT_EQ(st.st_mode & 0777, 0640u);
   // No temporary file is left behind.
   EXPECT_EQ(std::system(("test $(ls -A " + dir.Path() + " | wc -l) -eq 1").c_str()), 0);
}

TEST(ProjectFile, AFailedWriteLeavesTheOldFile)
{
   const TempFolder dir;
   const std::string path = dir / "site.plp";
   WriteFileSafely(path, Bytes{1, 2, 3});
   // The target is now a non-empty folder: the rename fails, the temporary file goes.
   const std::string blocked = dir / "blocked";
   mkdir(blocked.c_str(), 0755);
   std::ofstream(blocked + "/inside") << "x";
   EXPECT_THROW(WriteFileSafely(blocked, Bytes{9}), ProjectError);
   EXPECT_THROW(WriteFileSafely(dir / "missing/site.plp", Bytes{9}), ProjectError);
   EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3}));
   EXPECT_EQ(std::system(("test $(ls -A " + dir.Path() + " | wc -l) -eq 2").c_str()), 0);
   try {
      ReadFileBytes(dir / "none.plp");
      FAIL();
   } catch (const ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find(dir / "none.plp"), std::string::npos);
   }
}

} // namespace
