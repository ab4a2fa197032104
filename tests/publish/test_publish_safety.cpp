// Publishing into a folder that already holds things: links planted where the site writes
// never carry a write outside it, a full disk or a read-only folder leaves the previous files
// whole and makes the publish fail, and publishing again copies only what changed.
#include "PagelatheExtension.h"
#include "host/publish/PublishSummary.h"
#include "host/publish/SiteWriter.h"
#include "support/SmallDisk.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Mentions(const std::vector<std::string>& lines, const std::string& text)
{
   return std::any_of(lines.begin(), lines.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

ino_t Inode(const std::string& path)
{
   struct stat info {};
   return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A folder nothing can be written into, for root too: a read-only bind mount of itself as root,
// its permissions otherwise.
class ReadOnlyFolder {
public:
   explicit ReadOnlyFolder(const std::string& path) : m_path(path)
   {
      if (::geteuid() != 0) {
         m_done = ::chmod(path.c_str(), 0555) == 0;
         return;
      }
      m_mounted = ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;
      m_done = m_mounted && ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
   }
   ~ReadOnlyFolder()
   {
      if (m_mounted)
         ::umount2(m_path.c_str(), MNT_DETACH);
      else
         ::chmod(m_path.c_str(), 0755);
   }
   bool Done() const { return m_done; }

private:
   std::string m_path;
   bool m_mounted = false;
   bool m_done = false;
};

class PublishSafetyTest : public testing::Test {
protected:
   void SetUp() override { o.m_Tracks.RemoveAll(); }
   CString Source(const std::string& name, const std::string& content)
   {
      WriteFile(temp / ("sources/" + name), content);
      return CString::FromUtf8(temp / ("sources/" + name));
   }
   Site OnePlayer() { return {DefaultPublishSettings(), {{"index.html", "T", {}, {{"p", {}, &o, {}}}}}}; }
   PublishResult Publish(const std::string& out) { return PublishSite(OnePlayer(), {out, jquery, nullptr, {}}); }

   TempFolder temp;
   CPagelatheExtension o;
   std::string jquery = std::string(PLURA_SOURCE_TREE) + "/node_modules/jquery/dist/jquery.min.js";
};

TEST_F(PublishSafetyTest, PlantedLinksNeverCarryAWriteOutside)
{
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   struct Case {
      const char* place; // where in the site the link stands
      bool hard;
   } const cases[] = {
       {"index.html", false},
       {"index.html", true},
       {"media/Song.mp3", false},
       {"media/Song.mp3", true},
       {"styles/plura-music-player.css", false},
       {"scripts/jquery-1.12.4.min.js", false},
       {"media/Song.mp3.plura-partial", false}, // the fixed temporary name of older versions
   };
   for (const Case& c : cases) {
      TempFolder site;
      WriteFile(temp / "outside/x", "precious");
      fs::create_directories(fs::path(site / c.place).parent_path());
      if (c.hard)
         fs::create_hard_link(temp / "outside/x", site / c.place);
      else
         fs::create_symlink(temp / "outside/x", site / c.place);
      const PublishResult r = Publish(site / "");
      EXPECT_TRUE(r.errors.empty()) << c.place << ": " << r.errors.front();
      EXPECT_EQ(ReadFile(temp / "outside/x"), "precious") << c.place << (c.hard ? " (hard link)" : "");
   }
   // Nothing but x was ever created outside.
   EXPECT_EQ(std::distance(fs::directory_iterator(temp / "outside"), fs::directory_iterator()), 1);
}

TEST_F(PublishSafetyTest, ASubFolderLeadingOutsideIsRefused)
{
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   struct Case {
      const char* link;   // in the site
      const char* target; // relative to the temporary folder
      const char* root;   // the site's root folder
      const char* named;
   } const cases[] = {
       {"images", "outside", "", "the sub-folder images of "},
       {"assets", "outside", "assets/deeper", "the sub-folder assets of "},
       {"assets/media", "outside", "assets", "the sub-folder assets/media of "},
   };
   for (const Case& c : cases) {
      TempFolder site;
      fs::create_directories(temp / c.target);
      fs::create_directories(fs::path(site / c.link).parent_path());
      fs::create_symlink(temp / c.target, site / c.link);
      Site s = OnePlayer();
      s.settings.rootFolder = c.root;
      try {
         PublishSite(s, {site / "", jquery, nullptr, {}});
         ADD_FAILURE() << c.link << ": published";
      } catch (const PublishError& e) {
         EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      }
      EXPECT_TRUE(fs::is_empty(temp / c.target)) << c.link;
      EXPECT_FALSE(fs::exists(site / "index.html")) << c.link;
   }
   // Even a link that stays inside the site: what it leads to can change at any time.
   TempFolder site;
   fs::create_directories(site / "pictures");
   fs::create_directory_symlink("pictures", site / "images");
   try {
      Publish(site / "");
      ADD_FAILURE() << "published through a link";
   } catch (const PublishError& e) {
      EXPECT_NE(std::string(e.what()).find("the sub-folder images of " + site.Path() +
                                           " is a link (to pictures), which could lead outside it: make it a "
                                           "plain folder; nothing was published"),
                std::string::npos)
          << e.what();
   }
   EXPECT_TRUE(fs::is_empty(site / "pictures"));
}

// Someone who may write into the output folder swaps a sub-folder for a link to a folder
// outside, before the publish makes the folder or after it holds it (moving the held one away),
// at each step of the publish. No write follows the link, and no page goes up that would link
// through it: a first publish leaves no page, a second leaves the previous one.
TEST_F(PublishSafetyTest, AFolderSwappedForALinkAtAnyStepCarriesNothingOutside)
{
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   for (const char* folder : {"media", "images", "scripts", "styles"})
      for (int at = 1; at <= 3; ++at) // composing, copying, writing the page
         for (const bool again : {false, true}) {
            const std::string what = std::string(folder) + " at step " + std::to_string(at) + (again ? ", again" : "");
            TempFolder site;
            fs::create_directories(temp / "outside");
            Site s = OnePlayer();
            if (again) {
               s.pages[0].title = "Before";
               ASSERT_TRUE(PublishSite(s, {site / "", jquery, nullptr, {}}).errors.empty()) << what;
               s.pages[0].title = "After";
            }
            auto swap = [&](const std::string&, int step, int) {
               if (step != at)
                  return;
               if (fs::exists(site / folder))
                  fs::rename(site / folder, site / (std::string(folder) + ".away"));
               fs::create_directory_symlink(temp / "outside", site / folder);
            };
            // Failing at once (a folder the host writes into itself) or with errors at the end.
            try {
               const PublishResult r = PublishSite(s, {site / "", jquery, swap, {}});
               EXPECT_FALSE(r.errors.empty()) << what;
               EXPECT_TRUE(r.pagesWritten.empty()) << what;
            } catch (const PublishError& e) {
               EXPECT_NE(std::string(e.what()).find("it is a link"), std::string::npos) << what << ": " << e.what();
            }
            EXPECT_TRUE(fs::is_empty(temp / "outside")) << what;
            if (again) {
               EXPECT_NE(ReadFile(site / "index.html").find("<title>Before</title>"), std::string::npos) << what;
            } else {
               EXPECT_FALSE(fs::exists(site / "index.html")) << what;
            }
            fs::remove_all(temp / "outside");
         }
}

// The same from a second thread while the module copies: media/ goes back and forth between
// the real folder (renamed away and back) and a link to a folder outside.
TEST_F(PublishSafetyTest, AFolderSwappedWhileFilesAreCopiedCarriesNothingOutside)
{
   for (int i = 0; i < 300; ++i)
      o.m_Tracks.Add(Source("Song" + std::to_string(i) + ".mp3", std::string(4096, 's')) + L"|T|A|");
   TempFolder site;
   fs::create_directories(temp / "outside");
   ASSERT_TRUE(Publish(site / "").errors.empty());
   for (int i = 0; i < 300; ++i)
      WriteFile(temp / ("sources/Song" + std::to_string(i) + ".mp3"), std::string(4096, 'n'));
   std::atomic<bool> done{false};
   int swaps = 0;
   PublishResult r;
   std::thread swapper([&] {
      const std::string media = site / "media", away = site / "media.away", link = temp / "outside";
      while (!done) {
         if (::rename(media.c_str(), away.c_str()) == 0) {
            if (::symlink(link.c_str(), media.c_str()) == 0)
               ::unlink(media.c_str());
            ::rename(away.c_str(), media.c_str());
            ++swaps;
         }
      }
   });
   {
      // The swapper stops and is joined however the publish ends.
      struct StopAndJoin {
         std::atomic<bool>& done;
         std::thread& thread;
         ~StopAndJoin()
         {
            done = true;
            thread.join();
         }
      } stopAndJoin{done, swapper};
      try {
         r = Publish(site / "");
      } catch (const PublishError& e) {
         // The link seen as the folder was opened: the publish is refused, which is as safe.
         r.errors.push_back(e.what());
      }
   }
   EXPECT_GT(swaps, 0);
   EXPECT_TRUE(fs::is_empty(temp / "outside"));
   // Whatever the publish made of it, it says so: every copy it counts is in the site.
   for (int i = 0; i < r.tracksCopied; ++i)
      EXPECT_TRUE(fs::exists(site / ("media/Song" + std::to_string(i) + ".mp3")) || !r.errors.empty());
}

TEST_F(PublishSafetyTest, AFullDiskKeepsThePreviousSiteAndSaysWhy)
{
   SmallDisk disk(400);
   SKIP_WITHOUT(disk);
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|");
   ASSERT_TRUE(Publish(disk / "site").errors.empty());
   const std::string page = ReadFile(disk / "site/index.html");
   const std::string script = ReadFile(disk / "site/scripts/jquery-1.12.4.min.js");
   ASSERT_GT(page.size(), 8192u);
   // The disk filled up to its last page, then a publish of a changed page.
   {
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size()))
         ;
   }
   fs::resize_file(disk / "filler", fs::file_size(disk / "filler") - 4096);
   o.m_Tracks.Add(Source("Other.mp3", std::string(64 * 1024, 'o')) + L"|Other|A|");
   const PublishResult r = Publish(disk / "site");
   // Every failed write says that the disk is full, and the page, whose new track did not
   // arrive, stays as it was.
   ASSERT_FALSE(r.errors.empty());
   for (const std::string& e : r.errors) {
      if (e.find("the page index.html was not written") == std::string::npos) {
         EXPECT_NE(e.find(": No space left on device"), std::string::npos) << e;
      }
   }
   EXPECT_TRUE(Mentions(r.errors, "Other.mp3\" could not be copied to " + (disk / "site/media/Other.mp3") +
                                      ": cannot write: No space left on device"));
   EXPECT_TRUE(ReadFile(disk / "site/index.html") == page);
   EXPECT_TRUE(ReadFile(disk / "site/scripts/jquery-1.12.4.min.js") == script);
   for (const auto& entry : fs::recursive_directory_iterator(disk / "site"))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left: " << entry.path();
}

TEST_F(PublishSafetyTest, AReadOnlyFolderKeepingOlderFilesFailsThePublish)
{
   o.m_Tracks.Add(Source("Song.mp3", "new song") + L"|T|A|");
   ASSERT_TRUE(Publish(temp / "site").errors.empty());
   // An older stylesheet, and an older file of the same size as the track.
   WriteFile(temp / "site/styles/plura-music-player.css", "old stylesheet");
   WriteFile(temp / "site/media/Song.mp3", "old song");
   const struct timespec older[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
   ::utimensat(AT_FDCWD, (temp / "site/media/Song.mp3").c_str(), older, 0);
   ReadOnlyFolder styles(temp / "site/styles"), media(temp / "site/media");
   if (!styles.Done() || !media.Done())
      GTEST_SKIP() << "cannot make a folder read-only here";
   const PublishResult r = Publish(temp / "site");
   // Each names its cause; the page, whose files did not arrive, stays as it was.
   EXPECT_TRUE(Mentions(r.errors, "plura-music-player.css: the player's runtime file was not written: cannot "
                                  "create a temporary file in " +
                                      (temp / "site/styles")));
   EXPECT_TRUE(Mentions(r.errors, "Song.mp3\" could not be copied to " + (temp / "site/media/Song.mp3") +
                                      ": cannot create a temporary file in " + (temp / "site/media")));
   EXPECT_TRUE(Mentions(r.errors, "older"));
   EXPECT_TRUE(Mentions(r.errors, "the page index.html was not written"));
   EXPECT_EQ(r.errors.size(), 3u);
}

TEST_F(PublishSafetyTest, PublishingAgainCopiesOnlyWhatChanged)
{
   o.m_Tracks.Add(Source("Same.mp3", "same") + L"|T|A|" + Source("Cover.png", "cover"));
   o.m_Tracks.Add(Source("Changed.mp3", "before") + L"|T|A|");
   const PublishResult first = Publish(temp / "site");
   EXPECT_EQ(first.tracksCopied, 2);
   EXPECT_EQ(first.copiesSkipped, 0);
   const ino_t same = Inode(temp / "site/media/Same.mp3");
   // Same size, other content, a later time: a changed source.
   WriteFile(temp / "sources/Changed.mp3", "after!");
   const struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
   ::utimensat(AT_FDCWD, (temp / "sources/Changed.mp3").c_str(), later, 0);
   const PublishResult again = Publish(temp / "site");
   EXPECT_TRUE(again.errors.empty());
   // What this publish did: one track copied, two files left as they were; none counted twice.
   EXPECT_EQ(again.tracksCopied, 1);
   EXPECT_EQ(again.copiesSkipped, 2);
   EXPECT_EQ(Inode(temp / "site/media/Same.mp3"), same);
   EXPECT_NE(SummaryLine(again).find(": 1 track copied, 0 tracks left as web addresses (not checked), 2 unchanged "
                                     "files not copied again, 0 warnings"),
             std::string::npos)
       << SummaryLine(again);
   EXPECT_EQ(SummaryLine(first).find("unchanged"), std::string::npos);
   EXPECT_EQ(ReadFile(temp / "site/media/Changed.mp3"), "after!");
}

// Copies are not flushed one by one; a crash can leave one whose bytes never reached the disk,
// shorter than its source (even empty) though it carries the source's time. It is copied again.
TEST_F(PublishSafetyTest, ACopyCutShortIsCopiedAgain)
{
   o.m_Tracks.Add(Source("Song.mp3", "the whole song") + L"|T|A|");
   ASSERT_EQ(Publish(temp / "site").tracksCopied, 1);
   for (const std::size_t kept : {std::size_t{0}, std::size_t{4}}) {
      const std::string copy = temp / "site/media/Song.mp3";
      ASSERT_EQ(::truncate(copy.c_str(), static_cast<off_t>(kept)), 0);
      struct stat source {};
      ASSERT_EQ(::stat((temp / "sources/Song.mp3").c_str(), &source), 0);
      const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
      const PublishResult again = Publish(temp / "site");
      EXPECT_TRUE(again.errors.empty()) << kept;
      EXPECT_EQ(again.copiesSkipped, 0) << kept;
      EXPECT_EQ(ReadFile(copy), "the whole song") << kept;
   }
}

// A link in the site to the very source is the source already in place: left as it is, and
// no older file either.
TEST_F(PublishSafetyTest, ALinkToItsOwnSourceIsTheCopy)
{
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|");
   fs::create_directories(temp / "site/media");
   fs::create_symlink(temp / "sources/Song.mp3", temp / "site/media/Song.mp3");
   const PublishResult r = Publish(temp / "site");
   EXPECT_TRUE(r.errors.empty()) << r.errors.front();
   EXPECT_EQ(r.tracksCopied, 0);
   EXPECT_EQ(r.copiesSkipped, 1);
   EXPECT_TRUE(fs::is_symlink(temp / "site/media/Song.mp3"));
   EXPECT_EQ(ReadFile(temp / "sources/Song.mp3"), "song");
}

// Another project stands, under any name, where this publish would write its page, an asset or a
// runtime file: each is left whole, named in an error, and the rest is published.
TEST_F(PublishSafetyTest, NoFileIsWrittenOverAProject)
{
   const std::string project = std::string("PLTHPRJ\x1A") + std::string(40, '\0');
   o.m_Tracks.Add(Source("Song.mp3", "song") + L"|T|A|" + Source("Cover.png", "cover"));
   const std::string site = temp / "site";
   const char* const places[] = {"index.html", "media/Song.mp3", "images/Cover.png",
                                 "scripts/plura-music-player.min.js"};
   for (const char* place : places)
      WriteFile(site + "/" + place, project);
   // Only the signature makes a project: a file that holds part of it is replaced as before.
   WriteFile(site + "/styles/plura-music-player.css", "PLTHPRJ");
   const PublishResult r = Publish(site);
   for (const char* place : places)
      EXPECT_EQ(ReadFile(site + "/" + place), project) << place;
   EXPECT_TRUE(
       Mentions(r.errors, "the page index.html was not written: " + site + "/index.html is a Pagelathe project"));
   EXPECT_TRUE(Mentions(r.warnings, "it would overwrite a Pagelathe project at " + site + "/media/Song.mp3"));
   EXPECT_TRUE(Mentions(r.warnings, "it would overwrite a Pagelathe project at " + site + "/images/Cover.png"));
   EXPECT_TRUE(Mentions(r.errors, "plura-music-player.min.js was not written: " + site +
                                      "/scripts/plura-music-player.min.js is a Pagelathe project"));
   EXPECT_NE(ReadFile(site + "/styles/plura-music-player.css"), "PLTHPRJ");
}

// A track whose source is no file at all says what it is; the publish never waits on it.
TEST_F(PublishSafetyTest, ASourceThatIsNoRegularFileSaysWhatItIs)
{
   fs::create_directories(temp / "sources");
   ASSERT_EQ(::mkfifo((temp / "sources/pipe.mp3").c_str(), 0644), 0);
   o.m_Tracks.Add(CString::FromUtf8(temp / "sources/pipe.mp3") + L"|T|A|");
   o.m_Tracks.Add(L"/dev/null|T|A|");
   o.m_Tracks.Add(CString::FromUtf8(temp / "sources/missing.mp3") + L"|T|A|");
   const PublishResult r = Publish(temp / "site");
   EXPECT_TRUE(r.errors.empty());
   ASSERT_EQ(r.warnings.size(), 3u);
   EXPECT_NE(r.warnings[0].find("pipe.mp3\" is not a regular file (a FIFO), so it was not copied"), std::string::npos)
       << r.warnings[0];
   EXPECT_NE(r.warnings[1].find("\"/dev/null\" is not a regular file (a character device), so it was not copied"),
             std::string::npos)
       << r.warnings[1];
   EXPECT_NE(r.warnings[2].find("missing.mp3\" was not found"), std::string::npos) << r.warnings[2];
   EXPECT_EQ(r.tracksCopied, 0);
}

TEST_F(PublishSafetyTest, ALongValidFileNameIsCopied)
{
   const std::string name = std::string(245, 'n') + ".mp3";
   o.m_Tracks.Add(Source(name, "long") + L"|T|A|");
   const PublishResult r = Publish(temp / "site");
   EXPECT_TRUE(r.errors.empty());
   EXPECT_EQ(ReadFile(temp / ("site/media/" + name)), "long");
}

} // namespace
