// Replacing a file: links planted at or beside the destination are never written through, a
// failed write leaves the previous file whole and names its real cause, long names still work.
#include "platform/kernel/ReplaceFile.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lists the names directly in a folder, hidden ones included, so a temporary file left behind
// shows up. They are sorted because a directory iterator gives no fixed order.
std::vector<std::string> Entries(const std::string& folder)
{
   std::vector<std::string> names;
   for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
   std::sort(names.begin(), names.end());
   return names;
}

TEST(ReplaceFile, LinksAtTheDestinationAreReplacedNotFollowed)
{
   struct Case {
      const char* what;
      // Puts a link at the destination that leads to the outside file. The lambdas capture
      // nothing, which lets them convert to this plain function pointer.
      void (*plant)(const std::string& outside, const std::string& destination);
      bool outsideExists;
   };
   const Case cases[] = {
       {"symbolic link", [](const std::string& o, const std::string& d) { fs::create_symlink(o, d); }, true},
       {"hard link", [](const std::string& o, const std::string& d) { fs::create_hard_link(o, d); }, true},
       {"dangling link",
        [](const std::string& o, const std::string& d) {
           // The target goes first, so the link points at nothing; opening it for writing would
           // create the file outside.
           fs::remove(o);
           fs::create_symlink(o, d);
        },
        false},
   };
   for (const Case& c : cases) {
      TempFolder temp;
      WriteFile(temp / "outside/x", "precious");
      fs::create_directories(temp / "site");
      c.plant(temp / "outside/x", temp / "site/index.html");
      ASSERT_TRUE(ReplaceFileContent(temp / "site/index.html", "page", 4)) << c.what;
      EXPECT_EQ(ReadFile(temp / "site/index.html"), "page") << c.what;
      // A hard link is no symbolic link, so for that case the proof is the outside content below:
      // writing in place would have changed it through the shared inode.
      EXPECT_FALSE(fs::is_symlink(temp / "site/index.html")) << c.what;
      // What was outside stays exactly as it was; a dangling link's target is not created.
      EXPECT_EQ(fs::exists(temp / "outside/x"), c.outsideExists) << c.what;
      if (c.outsideExists) {
         EXPECT_EQ(ReadFile(temp / "outside/x"), "precious") << c.what;
      }
      // The destination must be the single entry, with no temporary file beside it.
      EXPECT_EQ(Entries(temp / "site"), std::vector<std::string>{"index.html"}) << c.what;
   }
}

TEST(ReplaceFile, APlantedTemporaryNameIsNeverOpened)
{
   TempFolder temp;
   WriteFile(temp / "outside/x", "precious");
   // Links under the names a temporary file might take, the old fixed one included.
   fs::create_directories(temp / "site");
   fs::create_symlink(temp / "outside/x", temp / "site/song.mp3.plura-partial");
   fs::create_symlink(temp / "outside/x", temp / "site/.song.mp3.");
   fs::create_symlink(temp / "outside/x", temp / "site/.song.mp3.~plura~");
   ASSERT_TRUE(ReplaceFileContent(temp / "site/song.mp3", "new", 3));
   EXPECT_EQ(ReadFile(temp / "outside/x"), "precious");
   EXPECT_EQ(ReadFile(temp / "site/song.mp3"), "new");
   // The three planted links and the new song make four: the links are neither used nor removed,
   // and no temporary file remains.
   EXPECT_EQ(Entries(temp / "site").size(), 4u);
}

// A temporary name carries the marker, so that no name a person gives a file (a backup, a
// settings file beside the project) passes for one.
TEST(ReplaceFile, OnlyNamesWithTheMarkerAreTemporary)
{
   const std::string made = TemporaryNameFor("site.plp");
   const std::string ofLong = TemporaryNameFor(std::string(300, 'n') + ".mp3");
   struct Case {
      // The first flag says whether the name is a temporary one at all, the second whether it
      // belongs to site.plp. The cases ask for a leading dot, the marker and then six letters or
      // digits: AbC12 is too short and AbC12- ends in another character.
      std::string name;
      bool temporary, ofSite;
   } const cases[] = {
       {made, true, true},
       {ofLong, true, false},
       {".site.plp.~plura~AbC123", true, true},
       {".site.plp.backup", false, false},
       {".site.plp.config", false, false},
       {".site.plp.AbC123", false, false}, // the form before the marker
       {".site.plp.~plura~AbC12", false, false},
       {".site.plp.~plura~AbC12-", false, false},
       {"site.plp.~plura~AbC123", false, false},
       {".other.plp.~plura~AbC123", true, false},
   };
   // A long name is shortened inside its temporary name, so the result stays far below the length
   // limit of a file name.
   EXPECT_LE(ofLong.size(), 31u);
   for (const Case& c : cases) {
      EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
      // The destination comes with a folder that need not exist, since the comparison is by its
      // last component.
      EXPECT_EQ(IsTemporaryNameFor(c.name, "/some/folder/site.plp"), c.ofSite) << c.name;
   }
}

TEST(ReplaceFile, ALongValidNameIsWritten)
{
   TempFolder temp;
   // A leading dot and six random characters alone would turn 249 into 256 bytes, one more than
   // the usual limit of 255. The second name is at that limit itself, so a temporary name built by
   // adding to it could not be created.
   const std::string name(249, 'n');
   ASSERT_TRUE(ReplaceFileContent(temp / name, "x", 1));
   const std::string longest(255, 'm');
   ASSERT_TRUE(ReplaceFileContent(temp / longest, "y", 1));
   EXPECT_EQ(ReadFile(temp / name), "x");
   EXPECT_EQ(ReadFile(temp / longest), "y");
}

TEST(ReplaceFile, ModeIsAsGivenOrTheUsualOne)
{
   TempFolder temp;
   ReplaceOptions options;
   options.mode = 0640;
   ASSERT_TRUE(ReplaceFileContent(temp / "a", "a", 1, options));
   ASSERT_TRUE(ReplaceFileContent(temp / "b", "b", 1));
   struct stat a {
   }, b{};
   ASSERT_EQ(::stat((temp / "a").c_str(), &a), 0);
   ASSERT_EQ(::stat((temp / "b").c_str(), &b), 0);
   EXPECT_EQ(a.st_mode & 07777, 0640u);
   // The mask can be read just by setting another one, so it is set to 0 and put back at once.
   // With a mask of 022 the usual mode would be 0666 & ~022 = 0644.
   const mode_t mask = ::umask(0);
   ::umask(mask);
   EXPECT_EQ(b.st_mode & 07777, 0666u & ~mask);
}

TEST(ReplaceFile, AFullDiskKeepsThePreviousFileAndSaysSo)
{
   SmallDisk disk(64);
   SKIP_WITHOUT(disk);
   // These 20000 bytes fit on the small disk and the 200000 that follow do not, so the second call
   // fails while a good file is already in place.
   const std::string previous(20000, 'p');
   ASSERT_TRUE(ReplaceFileContent(disk / "index.html", previous.data(), previous.size()));
   const std::string bigger(200000, 'n');
   const ReplaceResult result = ReplaceFileContent(disk / "index.html", bigger.data(), bigger.size());
   EXPECT_EQ(result.error, ENOSPC);
   EXPECT_EQ(result.Message(), "cannot write: No space left on device");
   EXPECT_EQ(ReadFile(disk / "index.html"), previous);
   // The unfinished temporary file must be gone as well, or it would go on filling the disk.
   EXPECT_EQ(Entries(disk / ""), std::vector<std::string>{"index.html"});
}

TEST(ReplaceFile, AFolderThatCannotBeWrittenIsNamed)
{
   TempFolder temp;
   // The missing folder is not created. The failure comes from making the temporary file, so the
   // message names the folder and not the destination.
   const ReplaceResult result = ReplaceFileContent(temp / "missing/x", "x", 1);
   EXPECT_EQ(result.error, ENOENT);
   EXPECT_EQ(result.Message(),
             "cannot create a temporary file in " + (temp / "missing") + ": No such file or directory");
}

TEST(CopyReplacing, CopiesTheContentAndTheModificationTime)
{
   TempFolder temp;
   WriteFile(temp / "song.mp3", std::string(100000, 's'));
   // The first entry leaves the access time alone, the second sets the modification time. Its
   // nanoseconds use all nine digits, so a copy that kept whole seconds or microseconds would fail
   // below.
   const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123456789}};
   ASSERT_EQ(::utimensat(AT_FDCWD, (temp / "song.mp3").c_str(), times, 0), 0);
   ASSERT_TRUE(CopyReplacing(temp / "song.mp3", temp / "copy.mp3"));
   struct stat copy {};
   ASSERT_EQ(::stat((temp / "copy.mp3").c_str(), &copy), 0);
   EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
   EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
   EXPECT_EQ(ReadFile(temp / "copy.mp3"), std::string(100000, 's'));
   // Onto itself, through another name: nothing happens, nothing is lost.
   fs::create_symlink(temp / "song.mp3", temp / "alias.mp3");
   // Both names lead to one file, so emptying the destination before reading would destroy the
   // source.
   ASSERT_TRUE(CopyReplacing(temp / "song.mp3", temp / "alias.mp3"));
   EXPECT_EQ(ReadFile(temp / "song.mp3"), std::string(100000, 's'));
   // The source is at fault here, so the message names it and not the destination.
   const ReplaceResult missing = CopyReplacing(temp / "none.mp3", temp / "copy.mp3");
   EXPECT_EQ(missing.Message(), "cannot read " + (temp / "none.mp3") + ": No such file or directory");
}

} // namespace
