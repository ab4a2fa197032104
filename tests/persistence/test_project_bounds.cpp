// Hostile projects: small files with good checksums that claim many breakpoints, players,
// pages, tracks or long texts. Beyond the bounds each is refused at once with the bound named;
// within them a publish writes a page of at most 1 MB + 200 x the project's size, in at most
// 100 MB + 25 x its size of memory, in time that grows with its size. Times and peak memory are
// recorded with each test (ctest --output-on-failure, or the XML report).
#include "host/project/ProjectBounds.h"
#include "host/project/ProjectFormat.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using project::PageData;
using project::PlayerData;
using project::ProjectData;

struct Measured {
   int status = -1;
   double seconds = 0;
   long peakKb = 0; // the largest resident size the command reached
};

// Runs pagelathe with args (no shell, output dropped) and measures it.
Measured Pagelathe(const std::vector<std::string>& args)
{
   std::vector<std::string> line{PAGELATHE_EXE};
   line.insert(line.end(), args.begin(), args.end());
   std::vector<char*> argv;
   for (std::string& a : line)
      argv.push_back(a.data());
   argv.push_back(nullptr);
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
   posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
   Measured m;
   const auto start = std::chrono::steady_clock::now();
   pid_t pid = 0;
   if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      rusage usage{};
      if (wait4(pid, &status, 0, &usage) == pid) {
         m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
         m.peakKb = usage.ru_maxrss;
      }
   }
   m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   posix_spawn_file_actions_destroy(&actions);
   return m;
}

bool Has(const std::string& text, const std::string& part)
{
   return text.find(part) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& part)
{
   std::size_t n = 0;
   for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
      ++n;
   return n;
}

class ProjectBounds : public testing::Test {
protected:
   // A project of the smallest players the commands make: no tracks, no labels.
   void SetUp() override
   {
      const std::string file = m_dir / "template.plp";
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " new " + file).status, 0);
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " tracks " + file + " clear").status, 0);
      std::string labels;
      for (const char* name : {"Playlist", "NoTracks", "UnknownTitle", "UnknownArtist", "Repeat", "Previous", "Play",
                               "Pause", "Next", "Shuffle", "Seek", "Volume"})
         labels += std::string(" Label") + name + "=";
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " set " + file + labels).status, 0);
      const std::string bytes = ReadFile(file);
      m_template = project::ParseProject(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
   }

   // The template changed, written to a file of its own; returns the file's size.
   std::size_t Make(const std::string& file, const std::function<void(ProjectData&)>& change) const
   {
      ProjectData d = m_template;
      change(d);
      const std::vector<BYTE> bytes = project::FormatProject(d);
      WriteFile(file, std::string(bytes.begin(), bytes.end()));
      return bytes.size();
   }

   // count players on the page, stacked, numbered from first.
   static void Players(PageData& page, std::size_t count, const PlayerData like, std::size_t first = 1)
   {
      page.players.clear();
      for (std::size_t i = 0; i < count; ++i) {
         PlayerData p = like;
         p.id = static_cast<int>(first + i);
         p.name = CString::FromUtf8("p" + std::to_string(first + i));
         p.rect = RECT{0, static_cast<LONG>(500 * i), 860, static_cast<LONG>(500 * i + 460)};
         page.players.push_back(p);
      }
   }

   // Publishes file and checks the page and the command against the bounds, which it reports.
   Measured PublishWithinBounds(const std::string& file, std::size_t size, const std::string& label)
   {
      const std::string out = m_dir / ("out" + std::to_string(++m_published));
      const Measured m = Pagelathe({"publish", file, "-o", out});
      EXPECT_EQ(m.status, 0) << label << ": "
                             << RunCommand(std::string(PAGELATHE_EXE) + " publish " + file + " -o " + out, true).out;
      const std::size_t page = ReadFile(out + "/index.html").size();
      EXPECT_LE(page, 1'000'000 + 200 * size) << label;
#if !defined(__SANITIZE_ADDRESS__)
      // The sanitizers' shadow memory and quarantine are no measure of the host's own.
      EXPECT_LE(m.peakKb * 1024, 100'000'000L + 25 * static_cast<long>(size)) << label;
#endif
      RecordProperty(label, std::to_string(size) + " bytes: page " + std::to_string(page) + " bytes, " +
                                std::to_string(m.seconds) + " s, peak " + std::to_string(m.peakKb) + " KB");
      std::printf("%s: project %zu bytes, page %zu bytes, %.3f s, peak %ld KB\n", label.c_str(), size, page, m.seconds,
                  m.peakKb);
      return m;
   }

   TempFolder m_dir;
   ProjectData m_template;
   int m_published = 0;
};

// 3,000 copies of one breakpoint once gave a page of 900 MB or more and ran out of memory.
TEST_F(ProjectBounds, EqualBreakpointsAreOne)
{
   const std::string file = m_dir / "copies.plp";
   const std::size_t size = Make(file, [](ProjectData& d) { d.pages[0].breakpoints = std::vector<int>(3000, 768); });
   PublishWithinBounds(file, size, "3000 copies of breakpoint 768");
   const std::string page = ReadFile(m_dir / "out1/index.html");
   EXPECT_EQ(Count(page, "@media only screen and (max-width: 767px)"), 1u);
   EXPECT_TRUE(Has(RunCommand(std::string(PAGELATHE_EXE) + " show " + file).out, "breakpoints [768],"));
}

// Each beyond one bound: refused by every command at once, with the bound named, before any
// player is made.
TEST_F(ProjectBounds, AProjectBeyondABoundIsRefusedNamingIt)
{
   const struct {
      const char* name;
      std::function<void(ProjectData&)> change;
      const char* says;
   } kBeyond[] = {
       {"100,000 breakpoints",
        [](ProjectData& d) {
           for (int w = 1; w <= 100000; ++w)
              d.pages[0].breakpoints.push_back(w);
        },
        "page 1: it has 100000 different breakpoints; a project keeps at most 32"},
       {"33 breakpoints",
        [](ProjectData& d) {
           for (int w = 1; w <= 33; ++w)
              d.pages[0].breakpoints.push_back(100 + w);
        },
        "page 1: it has 33 different breakpoints; a project keeps at most 32"},
       {"1,001 players on a page", [](ProjectData& d) { Players(d.pages[0], 1001, d.pages[0].players[0]); },
        "page 1: it has 1001 players; a project keeps at most 1000"},
       {"2,001 players on 3 pages",
        [](ProjectData& d) {
           const PlayerData one = d.pages[0].players[0];
           d.pages.resize(3, d.pages[0]);
           for (std::size_t i = 0; i < d.pages.size(); ++i) {
              d.pages[i].fileName = CString::FromUtf8("page" + std::to_string(i) + ".html");
              Players(d.pages[i], i == 2 ? 1 : 1000, one);
           }
        },
        "the project has 2001 players; a project keeps at most 2000"},
       {"1,001 pages",
        [](ProjectData& d) {
           d.pages[0].players.clear();
           d.pages.resize(1001, d.pages[0]);
        },
        "the project has 1001 pages; a project keeps at most 1000"},
       {"1,001 places of one player",
        [](ProjectData& d) {
           for (int w = 1; w <= 1001; ++w)
              d.pages[0].players[0].places.push_back({w, RECT{0, 0, 400, 300}});
        },
        "page 1, player 1 (id 1): it has 1001 places of its own; a project keeps at most 1000"},
       {"a long title", [](ProjectData& d) { d.pages[0].title = CString(std::wstring(32769, L'T')); },
        "page 1: its title is 32769 characters long; a project keeps at most 32768"},
       {"a long identifier", [](ProjectData& d) { d.pages[0].players[0].name = CString(std::wstring(40000, L'p')); },
        "page 1, player 1 (id 1): its identifier is 40000 characters long"},
   };
   for (const auto& c : kBeyond) {
      const std::string file = m_dir / "beyond.plp";
      Make(file, c.change);
      const std::string before = ReadFile(file);
      for (const char* command : {"show", "publish", "set"}) {
         const auto start = std::chrono::steady_clock::now();
         const std::string extra = std::string(command) == "set"       ? " FontSize=12"
                                   : std::string(command) == "publish" ? " -o " + m_dir / "o"
                                                                       : "";
         const CommandResult r = RunCommand(std::string(PAGELATHE_EXE) + " " + command + " " + file + extra, true);
         const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         EXPECT_EQ(r.status, 1) << c.name << ", " << command;
         EXPECT_TRUE(Has(r.out, "pagelathe: " + file + ": ") && Has(r.out, c.says))
             << c.name << ", " << command << ": " << r.out;
         EXPECT_LT(seconds, 10.0) << c.name << ", " << command;
      }
      EXPECT_EQ(ReadFile(file), before) << c.name;
   }
}

// A change that would take a project beyond a bound is refused, and the file stays as it was.
TEST_F(ProjectBounds, NoCommandSavesAProjectBeyondABound)
{
   const std::string file = m_dir / "site.plp";
   Make(file, [](ProjectData&) {});
   // In calls of 4,000 each: one argument of the shell's command line holds at most 128 KB.
   auto tracks = [](int from, int to) {
      std::string list;
      for (int i = from; i < to; ++i)
         list += " https://example.org/" + std::to_string(i) + ".mp3";
      return list;
   };
   for (int from : {0, 4000})
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " tracks " + file + " add" + tracks(from, from + 4000)).status,
                0);
   const std::string before = ReadFile(file);
   const struct {
      const char* name;
      std::string args;
      const char* says;
   } kChanges[] = {
       {"a long label", "set " + file + " LabelPlay=" + std::string(32769, 'x'),
        "page 1, player 1 (id 1): its LabelPlay is 32769 characters long; a project keeps at most 32768"},
       {"10,001 tracks", "tracks " + file + " add" + tracks(8000, 10001),
        "page 1, player 1 (id 1): its Tracks has 10001 entries; a project keeps at most 10000"},
   };
   for (const auto& c : kChanges) {
      const CommandResult r = RunCommand(std::string(PAGELATHE_EXE) + " " + c.args, true);
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_TRUE(Has(r.out, c.says)) << c.name << ": " << r.out.substr(0, 400);
      EXPECT_EQ(ReadFile(file), before) << c.name;
   }
   // Up to the bound is kept.
   for (int w = 1; w <= 32; ++w)
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " breakpoint " + file + " " + std::to_string(200 + w)).status,
                0);
   const CommandResult one = RunCommand(std::string(PAGELATHE_EXE) + " breakpoint " + file + " 100", true);
   EXPECT_EQ(one.status, 1);
   EXPECT_TRUE(Has(one.out, "page 1: it has 33 different breakpoints; a project keeps at most 32")) << one.out;
}

// At the bounds of breakpoints and players, the page and the memory stay within their bounds
// and the time grows with the project, not with its square.
TEST_F(ProjectBounds, APublishAtTheBoundsStaysWithinPageSizeMemoryAndTime)
{
   std::vector<double> perPlayer;
   for (const std::size_t players : {100u, 400u}) {
      const std::string file = m_dir / ("players" + std::to_string(players) + ".plp");
      const std::size_t size = Make(file, [&](ProjectData& d) {
         Players(d.pages[0], players, d.pages[0].players[0]);
         for (std::size_t w = 1; w <= project::kMaxBreakpointsPerPage; ++w)
            d.pages[0].breakpoints.push_back(static_cast<int>(100 * w));
      });
      const Measured m = PublishWithinBounds(file, size, std::to_string(players) + " players and 32 breakpoints");
      perPlayer.push_back(m.seconds / static_cast<double>(players));
   }
   // Four times the players at most about four times the time: a square would be sixteen.
   EXPECT_LT(perPlayer[1], perPlayer[0] * 2.5 + 0.002);
}

// The most players a project keeps, at the most breakpoints, on two pages: the largest publish
// the bounds allow. Too slow under the sanitizers, whose memory is no measure anyway.
TEST_F(ProjectBounds, TheLargestSiteStaysWithinPageSizeAndMemory)
{
#if defined(__SANITIZE_ADDRESS__)
   GTEST_SKIP() << "measured in the plain build";
#endif
   const std::string file = m_dir / "largest.plp";
   const std::size_t size = Make(file, [](ProjectData& d) {
      const PlayerData one = d.pages[0].players[0];
      d.pages.resize(2, d.pages[0]);
      for (std::size_t i = 0; i < d.pages.size(); ++i) {
         d.pages[i].fileName = CString::FromUtf8(i ? "index.html" : "other.html");
         Players(d.pages[i], project::kMaxPlayersPerPage, one, 1 + i * project::kMaxPlayersPerPage);
         for (std::size_t w = 1; w <= project::kMaxBreakpointsPerPage; ++w)
            d.pages[i].breakpoints.push_back(static_cast<int>(100 * w));
      }
   });
   PublishWithinBounds(file, size, "2,000 players on two pages at 32 breakpoints");
}

} // namespace
