// A publish as one generation: a re-publish killed at any moment leaves a page every link of
// which resolves to a whole file, and the next publish removes exactly the temporary files
// that killed ones left.
#include "PagelatheExtension.h"
#include "host/publish/SiteWriter.h"
#include "platform/kernel/ReplaceFile.h"
#include "support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTracks = 200;

// Every file's content tells its name, so a file cut short or mixed up shows.
std::string ContentOf(const std::string& name)
{
   std::string content;
   while (content.size() < 8192)
      content += name + ";";
   return content;
}

class PublishGenerationTest : public testing::Test {
protected:
   // A generation's tracks: its own names, each with a cover whose name every generation
   // shares. The sources are written once: rewriting files in place makes some file systems
   // flush them, which would take most of the test's time.
   void Generation(const std::string& prefix)
   {
      o.m_Tracks.RemoveAll();
      const std::string folder = temp / ("sources/" + prefix + "/");
      const bool made = fs::exists(folder);
      for (int i = 0; i < kTracks; ++i) {
         const std::string audio = prefix + "-" + std::to_string(i) + ".mp3",
                           cover = "cover-" + std::to_string(i) + ".png";
         if (!made) {
            WriteFile(folder + audio, ContentOf(audio));
            WriteFile(folder + cover, ContentOf(cover + prefix));
         }
         o.m_Tracks.Add(CString::FromUtf8(folder + audio + "|T|A|" + folder + cover));
      }
   }
   PublishResult Publish() { return PublishSite(site(), {temp / "site", jquery, nullptr, {}}); }
   Site site() { return {DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}}; }

   // Each file the page names below the site holds the whole of what it should.
   void ExpectEveryLinkWhole(const std::string& when)
   {
      const std::string page = ReadFile(temp / "site/index.html");
      ASSERT_TRUE(page.size() > 9 && page.compare(page.size() - 9, 9, "</html>\r\n") == 0) << when;
      int links = 0;
      for (const char* attribute : {" src=\"", " href=\"", " data-url=\"", " data-cover=\""})
         for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
            const std::size_t from = at + std::strlen(attribute);
            const std::string path = page.substr(from, page.find('"', from) - from);
            if (path.find(':') != std::string::npos || path.empty())
               continue;
            const std::string name = fs::path(path).filename().string();
            const std::string held = ReadFile(temp / ("site/" + path));
            std::string expected;
            if (path.rfind("scripts/jquery", 0) == 0)
               expected = ReadFile(jquery);
            else if (path.rfind("scripts/", 0) == 0 || path.rfind("styles/", 0) == 0)
               expected = ReadFile(std::string(PLURA_SOURCE_TREE) + "/web/runtime/" + name);
            else if (path.rfind("media/", 0) == 0)
               expected = ContentOf(name);
            if (path.rfind("images/", 0) == 0)
               EXPECT_TRUE(held == ContentOf(name + "a") || held == ContentOf(name + "b")) << when << ": " << path;
            else
               EXPECT_TRUE(held == expected) << when << ": " << path << " holds " << held.size() << " bytes";
            ++links;
         }
      EXPECT_GE(links, 2 * kTracks + 3) << when;
   }

   TempFolder temp;
   CPagelatheExtension o;
   std::string jquery = std::string(PLURA_SOURCE_TREE) + "/node_modules/jquery/dist/jquery.min.js";
};

TEST_F(PublishGenerationTest, AKilledRepublishLeavesAPageWhoseLinksAreWhole)
{
   Generation("a");
   ASSERT_TRUE(Publish().errors.empty());
   Generation("b");
   // How long a whole publish of the new generation takes, to spread the kills over it.
   const auto start = std::chrono::steady_clock::now();
   {
      TempFolder other;
      PublishSite(site(), {other / "site", jquery, nullptr, {}});
   }
   const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
   constexpr int kKills = 20;
   for (int k = 0; k < kKills; ++k) {
      // The first generation again now and then, so that a kill may stop either way.
      Generation(k % 3 == 2 ? "a" : "b");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
         Publish();
         ::_exit(0);
      }
      ::usleep(static_cast<useconds_t>(whole.count() * (k + 1) / kKills));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      ExpectEveryLinkWhole("kill " + std::to_string(k));
   }
   // A user's file of a name much like a temporary one, and the next publish cleans up.
   WriteFile(temp / "site/media/.b-1.mp3.backup", "mine");
   ASSERT_TRUE(Publish().errors.empty());
   ExpectEveryLinkWhole("after");
   for (const auto& entry : fs::recursive_directory_iterator(temp / "site"))
      EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
   EXPECT_EQ(ReadFile(temp / "site/media/.b-1.mp3.backup"), "mine");
}

// What the next publish removes: only temporary names of this user that no writer holds, in
// the folders the site writes into.
TEST_F(PublishGenerationTest, TheNextPublishRemovesOnlyWhatKilledOnesLeft)
{
   Generation("a");
   ASSERT_TRUE(Publish().errors.empty());
   struct Planted {
      const char* path;
      bool removed;
   } const planted[] = {
       {".index.html.~plura~AbC123", true},         // a page cut short
       {"media/.a-1.mp3.~plura~xyz789", true},      // a copy cut short
       {".plura.~plura~Scr4tc/scripts/x.js", true}, // a private folder, with what it holds
       {"media/.a-2.mp3.~plura~Busy00", false},     // a writer still at work holds it
       {"media/.a-3.mp3.~plura~Other0", false},     // another user's
       {".index.html.backup", false},               // the user's own
       {".index.html.~plura~", false},              // not of the form
       {"media/a-4.mp3.~plura~AbC123", false},      // not hidden: no temporary name
       {"unrelated/.x.~plura~AbC123", false},       // a folder the site does not write into
   };
   for (const Planted& p : planted)
      WriteFile(temp / ("site/" + std::string(p.path)), "left");
   ASSERT_EQ(::chown((temp / "site/media/.a-3.mp3.~plura~Other0").c_str(), 65534, 65534), 0);
   const int busy = ::open((temp / "site/media/.a-2.mp3.~plura~Busy00").c_str(), O_RDONLY);
   ASSERT_EQ(::flock(busy, LOCK_EX), 0);
   ASSERT_TRUE(Publish().errors.empty());
   ::close(busy);
   for (const Planted& p : planted) {
      const std::string top = std::string(p.path).substr(0, std::string(p.path).find('/', 1));
      const std::string checked = top.rfind(".plura.", 0) == 0 ? top : p.path;
      EXPECT_EQ(fs::exists(temp / ("site/" + checked)), !p.removed) << p.path;
   }
}

} // namespace
