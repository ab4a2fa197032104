// pagelathe design as a user starts it: refusals before any window, and the same answer as
// edit where there is no display to show one on.
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the built program as a child process and compares the design command with its neighbours:
// with show for unreadable projects, with edit where no display can be reached. Each run gets its
// own environment, so one test can cover several display setups. Files are read back afterwards to
// prove that a refused or screenshot-only run left no project changes behind.
class DesignCommandTest : public testing::Test {
protected:
   CommandResult Run(const std::string& command, const std::string& args, const std::string& env)
   {
      // The env program takes the -u options and NAME=value pairs ahead of the executable, so they
      // affect this child alone and not the test process.
      return RunCommand("env " + env + " " + PAGELATHE_EXE + " " + command + " " + args, true);
   }
   TempFolder dir;
};

TEST_F(DesignCommandTest, AProjectThatCannotBeReadIsRefusedAsShowRefusesIt)
{
   const struct {
      const char* name;
      // Not a C string, because the second case ends in zero bytes that would be lost: 8 + 3 = 11
      // bytes.
      std::string bytes;
   } cases[] = {
       {"not a project", "hello"},
       {"cut short", std::string("PLTHPRJ\x1a", 8) + std::string(3, '\0')},
   };
   for (const auto& c : cases) {
      const std::string file = dir / "bad.plp";
      WriteFile(file, c.bytes);
      const auto show = Run("show", file, "QT_QPA_PLATFORM=offscreen");
      // No display either: the project is read before any window would open.
      const auto design = Run("design", file, "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=");
      // Without this, two runs that both succeeded would also pass the comparisons below.
      EXPECT_NE(show.status, 0) << c.name;
      EXPECT_EQ(design.status, show.status) << c.name << ": " << design.out;
      EXPECT_EQ(design.out, show.out) << c.name;
      EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
   }
}

TEST_F(DesignCommandTest, WithoutAReachableDisplayItAnswersAsEditDoesAndWritesNothing)
{
   const std::string file = dir / "site.plp";
   ASSERT_EQ(Run("new", file, "").status, 0);
   const std::string before = ReadFile(file);
   const char* environments[] = {
       "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=",
       "-u WAYLAND_DISPLAY DISPLAY=:97531 QT_QPA_PLATFORM=",
       "DISPLAY=:97531 QT_QPA_PLATFORM=xcb",
   };
   for (const char* env : environments) {
      const auto edit = Run("edit", file + " --close-with ok", env);
      const auto design = Run("design", file, env);
      EXPECT_EQ(design.status, 2) << env << ": " << design.out;
      EXPECT_EQ(design.status, edit.status) << env;
      EXPECT_EQ(design.out, edit.out) << env;
      // Compared after both commands have run, so a write by either one shows.
      EXPECT_EQ(ReadFile(file), before) << env;
      // A project that does not exist yet is not made either.
      const auto fresh = Run("design", dir / "new.plp", env);
      EXPECT_EQ(fresh.status, 2) << env;
      EXPECT_FALSE(std::filesystem::exists(dir / "new.plp")) << env;
   }
}

TEST_F(DesignCommandTest, AScreenshotOfANewProjectWritesThePictureAndNoProject)
{
   const std::string file = dir / "new.plp";
   const std::string png = dir / "window.png";
   const auto r = Run("design", file + " --create --screenshot " + png, "QT_QPA_PLATFORM=offscreen");
   EXPECT_EQ(r.status, 0) << r.out;
   // A PNG file starts with one non-text byte and then these three letters, hence the offset of 1.
   EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
   EXPECT_FALSE(std::filesystem::exists(file));
   EXPECT_EQ(Run("design", "", "QT_QPA_PLATFORM=offscreen").status, 2);
}

} // namespace
