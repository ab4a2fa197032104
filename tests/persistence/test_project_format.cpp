// The host's project container: round trip, damaged files, and the safe write.
#include "host/project/ProjectFormat.h"
#include "host/project/ProjectLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace project;
using Bytes = std::vector<BYTE>;

// The project most tests here share. It pairs filled and empty cases: one page with two players
// and one with none, one player with a record and one without, and site folders that are set
// beside others that are not. Tests below search the written bytes for its texts ("player1",
// "player2", "Caf", "About", "/srv"), so a changed text, or an earlier copy of one, makes those
// searches hit the wrong byte.
ProjectData Sample()
{
   ProjectData d;
   d.site.publishFolders.Add(L"mp3|media");
   d.site.publishFolders.Add(L"jpg|images");
   d.site.rootFolder = L"/srv/site";
   d.site.fontAwesomeFolder = L"/usr/share/fonts/truetype/font-awesome";
   PageData page;
   page.fileName = L"index.html";
   // The accented letter takes two bytes in UTF-8, so this title has four characters but a stored
   // length of 5. A length counted in characters would show up here.
   page.title = L"Caf\u00E9";
   page.currentBreakpoint = 768;
   page.breakpoints = {768, 480};
   // To the container a record is plain bytes: these five are far too few for a whole player, yet
   // they must come back unchanged.
   page.players.push_back(PlayerData{RECT{1, 2, 321, 442}, 1, L"player1", Bytes{0x64, 0, 0, 0, 9}, {}, {}});
   page.players.push_back(PlayerData{RECT{0, 0, 10, 10}, 2, L"player2", Bytes{}, {}, {}});
   d.pages.push_back(page);
   d.pages.push_back(PageData{L"about.html", L"About", -1, {}, {}, {}});
   return d;
}

// The same project in the first layout, which had no checksums and no closing section.
Bytes FirstLayout(const ProjectData& d)
{
   Bytes b = {'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A, 1, 0, 0, 0};
   // Writes the low four bytes of the value, lowest first: 768 (0x300) becomes 00 03 00 00. A
   // current breakpoint of -1, widened to size_t, comes out as FF FF FF FF.
   auto u32 = [](Bytes& out, std::size_t v) {
      for (int i = 0; i < 4; ++i)
         out.push_back(static_cast<BYTE>(v >> (8 * i)));
   };
   // A text is its length in UTF-8 bytes followed by those bytes, with no terminator, so an empty
   // text is four zero bytes.
   auto text = [&](Bytes& out, const CString& s) {
      const std::string utf8 = s.ToUtf8();
      u32(out, utf8.size());
      out.insert(out.end(), utf8.begin(), utf8.end());
   };
   // Appends straight to the file's bytes, so the order of the calls is the order of the sections.
   // The size counts the body alone, without the tag and the size itself.
   auto section = [&](const char* tag, const Bytes& body) {
      b.insert(b.end(), tag, tag + 4);
      u32(b, body.size());
      b.insert(b.end(), body.begin(), body.end());
   };
   Bytes site;
   u32(site, static_cast<std::size_t>(d.site.publishFolders.GetSize()));
   for (const CString& entry : d.site.publishFolders)
      text(site, entry);
   // The order of the four folders is part of the layout, and an unset one still takes its place
   // with length 0. Leaving it out would shift the folders after it.
   for (const CString* s :
        {&d.site.rootFolder, &d.site.sharedFolder, &d.site.fontLibraryFolder, &d.site.fontAwesomeFolder})
      text(site, *s);
   section("SITE", site);
   for (const PageData& pd : d.pages) {
      Bytes page;
      text(page, pd.fileName);
      text(page, pd.title);
      u32(page, static_cast<std::size_t>(pd.currentBreakpoint));
      u32(page, pd.breakpoints.size());
      for (int w : pd.breakpoints)
         u32(page, static_cast<std::size_t>(w));
      u32(page, pd.players.size());
      // Only what the first layout has is written: a player's places, the later bytes and unknown
      // sections are not carried over.
      for (const PlayerData& pl : pd.players) {
         // Built in its own buffer because the player's size stands before its bytes. For
         // "player1" that is 16 for the rect, 4 for the id, 4 + 7 for the name and 4 + 5 for the
         // record, 40 in all.
         Bytes player;
         for (LONG v : {pl.rect.left, pl.rect.top, pl.rect.right, pl.rect.bottom})
            u32(player, static_cast<std::size_t>(v));
         u32(player, static_cast<std::size_t>(pl.id));
         text(player, pl.name);
         u32(player, pl.record.size());
         player.insert(player.end(), pl.record.begin(), pl.record.end());
         u32(page, player.size());
         page.insert(page.end(), player.begin(), player.end());
      }
      section("PAGE", page);
   }
   return b;
}

// Turns a refusal into its message and a successful parse into "", so comparing with "" asks
// whether the bytes were accepted. Only ProjectError is caught: another exception type fails the
// calling test.
std::string ParseFault(const Bytes& b)
{
   try {
      ParseProject(b.data(), b.size());
   } catch (const ProjectError& e) {
      return e.what();
   }
   return "";
}

TEST(ProjectFormat, RoundTrip)
{
   const Bytes b = FormatProject(Sample());
   EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A, 2, 0, 0, 0}));
   const ProjectData d = ParseProject(b.data(), b.size());
   EXPECT_EQ(d.version, 2u);
   EXPECT_TRUE(d.Checked());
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
   // Writing the parsed project again must give the same bytes, which also covers the stored
   // fields that have no check of their own above.
   EXPECT_EQ(FormatProject(d), b);
}

TEST(ProjectFormat, FilesOfTheFirstLayoutOpenUncheckedAndAreWrittenChecked)
{
   const Bytes old = FirstLayout(Sample());
   const ProjectData d = ParseProject(old.data(), old.size());
   EXPECT_EQ(d.version, 1u);
   EXPECT_FALSE(d.Checked());
   // The project read has version 1, yet its bytes equal those of Sample(), which start with
   // version 2. The writer does not carry the old version on.
   EXPECT_EQ(FormatProject(d), FormatProject(Sample()));
   // Without a closing section, a file cut after its site settings would pass as a site of no
   // pages, which pagelathe never writes.
   ProjectData empty = Sample();
   empty.pages.clear();
   EXPECT_NE(ParseFault(FirstLayout(empty)).find("with no page"), std::string::npos);
   // In the checked layout the closing section proves that the file is whole, so a site without
   // pages is accepted.
   const Bytes checked = FormatProject(empty);
   EXPECT_TRUE(ParseProject(checked.data(), checked.size()).pages.empty());
}

TEST(ProjectFormat, EveryCutAndEveryFlippedBitIsRefused)
{
   const Bytes b = FormatProject(Sample());
   // Each proper prefix is tried, from no bytes at all to all but the last. The full length is
   // left out, since that one parses.
   for (std::size_t n = 0; n < b.size(); ++n)
      EXPECT_NE(ParseFault(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n))), "") << n;
   // Flips reach the signature, version, tags, sizes and checksums as well as the contents. None
   // can turn the file into one of the unchecked first layout: versions 2 and 1 differ in two
   // bits, so a single flip of 2 never gives 1.
   for (std::size_t i = 0; i < b.size(); ++i)
      for (int bit = 0; bit < 8; ++bit) {
         Bytes flipped = b;
         flipped[i] ^= static_cast<BYTE>(1 << bit);
         EXPECT_NE(ParseFault(flipped), "") << "byte " << i << ", bit " << bit;
      }
}

TEST(ProjectFormat, DamageNamesThePageAndThePlayer)
{
   const Bytes b = FormatProject(Sample());
   // Flips one bit in a fresh copy, at an offset from the first place where the given bytes occur.
   // The bytes must be in the file, because the result of the search is used as an index without a
   // check.
   auto damagedAt = [&](const Bytes& part, std::ptrdiff_t offset) {
      Bytes d = b;
      d[static_cast<std::size_t>(std::search(d.begin(), d.end(), part.begin(), part.end()) - d.begin() + offset)] ^=
          0x10;
      return ParseFault(d);
   };
   const std::string damaged = ": damaged (its checksum does not match its bytes)";
   // The innermost part holding the damage is named. Offset 4 is the last byte of the record, so
   // the player is named along with its page, while a changed title below names the page alone.
   EXPECT_EQ(damagedAt({0x64, 0, 0, 0, 9}, 4), "page 1, player 1" + damaged);
   EXPECT_EQ(damagedAt({'p', 'l', 'a', 'y', 'e', 'r', '2'}, 0), "page 1, player 2" + damaged);
   EXPECT_EQ(damagedAt({'C', 'a', 'f'}, 0), "page 1" + damaged);
   EXPECT_EQ(damagedAt({'A', 'b', 'o', 'u', 't'}, 0), "page 2" + damaged);
   EXPECT_EQ(damagedAt({'/', 's', 'r', 'v'}, 1), "site settings" + damaged);
}

TEST(ProjectFormat, FaultsNameTheirPlace)
{
   // The first layout has no checksums, so the test can alter a length without having to bring
   // anything else in line with it.
   Bytes b = FirstLayout(Sample());
   // The first player's record length (after its rect, id and name) claims far more than there is.
   const Bytes name = {7, 0, 0, 0, 'p', 'l', 'a', 'y', 'e', 'r', '1'};
   auto at = std::search(b.begin(), b.end(), name.begin(), name.end()) + static_cast<std::ptrdiff_t>(name.size());
   // These four bytes held the length 5. The message expected below says that 5 bytes remain,
   // which is what is left of this player and not of the file: a claim is measured against the
   // part it stands in.
   at[0] = at[1] = at[2] = at[3] = 0xFF;
   EXPECT_EQ(ParseFault(b), "page 1, player 1: the player's record claims 4294967295 bytes but only 5 remain");

   // Twelve bytes, as many as the signature and version take, so the input is not refused merely
   // for being short.
   const Bytes magic = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
   EXPECT_THROW(ParseProject(magic.data(), magic.size()), ProjectError);
   Bytes newer = FormatProject(Sample());
   // Byte 8 is the low byte of the version, right after the eight bytes of the signature.
   newer[8] = 3;
   EXPECT_NE(ParseFault(newer).find("format version 3"), std::string::npos);
   Bytes twice = FormatProject(Sample());
   // All bytes before this one are still valid, so the fault can only come from the rule that
   // nothing follows the closing section.
   twice.push_back(0);
   EXPECT_EQ(ParseFault(twice), "1 bytes follow the closing section");
}

TEST(ProjectFormat, ClaimedCountsDoNotAllocateAhead)
{
   // Magic, version 1, a site section whose publish folder count claims four billion entries.
   Bytes b = {'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A, 1,    0,    0,    0,
              'S', 'I', 'T', 'E', 4,   0,   0,   0,    0xFF, 0xFF, 0xFF, 0xFF};
   // The section body holds the count and nothing more. Making room for the claimed 4294967295
   // entries before reading them could end in an allocation error, which is no ProjectError and
   // would fail the test.
   EXPECT_THROW(ParseProject(b.data(), b.size()), ProjectError);
}

TEST(ProjectFormat, WhatALaterWriterAddedIsWrittenBackAsItWas)
{
   ProjectData d = Sample();
   // The later bytes are those found after the known fields of the site, a page or a player. The
   // reader has to keep them, or saving a newer file would lose what it holds.
   d.site.later = {1, 2};
   d.pages[0].later = {3};
   d.pages[0].players[1].later = {4, 5, 6};
   d.unknown.push_back(UnknownSection{0x5458454E, Bytes{7, 8, 9}, 1}); // "NEXT" between the pages
   // The same tag again, with an empty body and after both pages: repeated and empty sections must
   // be neither merged nor dropped.
   d.unknown.push_back(UnknownSection{0x5458454E, Bytes{}, 2});
   const Bytes b = FormatProject(d);
   const ProjectData read = ParseProject(b.data(), b.size());
   EXPECT_EQ(read.site.later, (Bytes{1, 2}));
   EXPECT_EQ(read.pages[0].later, (Bytes{3}));
   EXPECT_EQ(read.pages[0].players[1].later, (Bytes{4, 5, 6}));
   ASSERT_EQ(read.unknown.size(), 2u);
   EXPECT_EQ(read.unknown[0].body, (Bytes{7, 8, 9}));
   EXPECT_EQ(read.unknown[0].pagesBefore, 1u);
   EXPECT_EQ(read.unknown[1].pagesBefore, 2u);
   EXPECT_EQ(FormatProject(read), b);

   // A section of an unknown tag in a file of the first layout is kept too.
   Bytes old = FirstLayout(Sample());
   // Tag, body size 3 and three bytes, the form FirstLayout gives its own sections. Appended at
   // the end, it comes after both pages, hence pagesBefore is 2.
   const Bytes extra = {'N', 'E', 'X', 'T', 3, 0, 0, 0, 1, 2, 3};
   old.insert(old.end(), extra.begin(), extra.end());
   const ProjectData upgraded = ParseProject(old.data(), old.size());
   ASSERT_EQ(upgraded.unknown.size(), 1u);
   EXPECT_EQ(upgraded.unknown[0].body, (Bytes{1, 2, 3}));
   EXPECT_EQ(upgraded.unknown[0].pagesBefore, 2u);
}

// A player's places at breakpoints follow its record; a player without any writes nothing
// there, so files without places keep their bytes, and the field is read only where it is.
TEST(ProjectFormat, PlacesAtBreakpointsFollowTheRecordOnlyWhereThereAreAny)
{
   ProjectData d = Sample();
   const Bytes without = FormatProject(d);
   d.pages[0].players[0].places = {{768, RECT{8, 8, 400, 500}}, {480, RECT{-1, 2, 3, 4}}};
   const Bytes with = FormatProject(d);
   // The places add a count of 4 bytes and then 20 for each: 4 for the breakpoint and 16 for the
   // four sides of the rect. Two places make 44 bytes more.
   EXPECT_EQ(with.size(), without.size() + 4 + 2 * 20);
   const ProjectData read = ParseProject(with.data(), with.size());
   ASSERT_EQ(read.pages[0].players[0].places.size(), 2u);
   EXPECT_EQ(read.pages[0].players[0].places[1].breakpoint, 480);
   EXPECT_EQ(read.pages[0].players[0].places[1].rect.left, -1);
   EXPECT_EQ(read.pages[0].players[0].places[1].rect.bottom, 4);
   EXPECT_TRUE(read.pages[0].players[1].places.empty());
   EXPECT_EQ(FormatProject(read), with);
   const ProjectData old = ParseProject(without.data(), without.size());
   EXPECT_TRUE(old.pages[0].players[0].places.empty());
   EXPECT_EQ(FormatProject(old), without);
}

TEST(ProjectFile, OnlyARegularFileWithTheSignatureIsRead)
{
   const TempFolder dir;
   const std::string fifo = dir / "fifo.plp";
   // A plain blocking open of a FIFO waits until a writer comes. None does here, so such an open
   // would hang the test instead of failing it.
   ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
   const std::string big = dir / "big.plp";
   // 3 GB of nothing (a sparse file): refused on its first bytes, not read whole.
   ASSERT_EQ(truncate((std::ofstream(big), big.c_str()), std::int64_t{3} << 30), 0);
   const std::string good = dir / "good.plp";
   // The pointer and the size come from two separate results, both alive until the end of the
   // statement. That works because formatting the same project gives the same bytes each time.
   WriteFile(good, std::string(reinterpret_cast<const char*>(FormatProject(Sample()).data()),
                               FormatProject(Sample()).size()));
   struct Case {
      std::string path, fault;
   } cases[] = {
       {"/dev/zero", "/dev/zero: cannot open: not a regular file (a character device)"},
       {fifo, fifo + ": cannot open: not a regular file (a FIFO)"},
       {dir.Path(), dir.Path() + ": cannot open: not a regular file (a folder)"},
       {dir / "none.plp", dir / "none.plp: cannot open: No such file or directory"},
       {big, big + ": not a Pagelathe project (the file does not start with the project signature)"},
   };
   // On Linux ru_maxrss is the peak of resident memory in kB. It never falls, so the difference
   // after the loop shows whether a refused file was read into memory: the 3 GB one would go far
   // past the 64 MB allowed.
   rusage before{};
   getrusage(RUSAGE_SELF, &before);
   for (const Case& c : cases) {
      try {
         ReadProjectFile(c.path);
         ADD_FAILURE() << c.path;
      } catch (const ProjectError& e) {
         EXPECT_EQ(e.what(), c.fault);
      }
   }
   rusage after{};
   getrusage(RUSAGE_SELF, &after);
   EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
   EXPECT_EQ(ReadProjectFile(good), FormatProject(Sample()));
}

TEST(ProjectFile, SafeWriteReplacesTheFileAndKeepsItsPermissions)
{
   const TempFolder dir;
   const std::string path = dir / "site.plp";
   WriteFileSafely(path, Bytes{1, 2, 3});
   // The second write has to carry this mode over to the file that replaces the first one.
   chmod(path.c_str(), 0640);
   // Shorter than the first contents, so a byte left over from them would show.
   WriteFileSafely(path, Bytes{4, 5});
   EXPECT_EQ(ReadFile(path), "\x04\x05");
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
   // The folder does not exist, so here the write already fails before there is anything to
   // rename.
   EXPECT_THROW(WriteFileSafely(dir / "missing/site.plp", Bytes{9}), ProjectError);
   EXPECT_EQ(ReadFile(path), "\x01\x02\x03");
   // Counts hidden names too. The two expected are site.plp and the blocked folder, so a temporary
   // file left by either failed write would make three.
   EXPECT_EQ(std::system(("test $(ls -A " + dir.Path() + " | wc -l) -eq 2").c_str()), 0);
}

TEST(ProjectLock, IsExclusiveForEveryNameOfTheProjectAndGoesOnRelease)
{
   const TempFolder dir;
   const std::string path = dir / "site.plp";
   const std::string link = dir / "link.plp";
   WriteFileSafely(path, Bytes{1});
   ASSERT_EQ(symlink("site.plp", link.c_str()), 0);
   {
      const ProjectLock held(link);
      // The lock is taken through the link but belongs to the file the link leads to. That is why
      // both names are refused in the loop below.
      EXPECT_EQ(held.Target(), path);
      for (const std::string& name : {path, link}) {
         try {
            // Gives up after 50 ms. The lock also holds against a second one in the same process,
            // so the message carries this process's own id, and it starts with the name asked for
            // rather than the link's target.
            ProjectLock second(name, std::chrono::milliseconds(50));
            ADD_FAILURE() << name;
         } catch (const ProjectError& e) {
            EXPECT_EQ(std::string(e.what()), name + ": another command is changing this project (process " +
                                                 std::to_string(getpid()) + "); try again once it has finished");
         }
      }
   }
   // With no time to wait, this succeeds only if the end of the block above has already released
   // the lock.
   EXPECT_NO_THROW(ProjectLock(path, std::chrono::milliseconds(0)));
   EXPECT_EQ(std::system(("test $(ls -A " + dir.Path() + " | wc -l) -eq 2").c_str()), 0) << "no lock file stays";
}

} // namespace
