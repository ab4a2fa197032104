// pagelathe edit, run as a user runs it: the dialog comes up, and only OK may touch the file.
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EditCommandTest : public testing::Test {
protected:
   void SetUp() override
   {
      file = dir / "site.plp";
      ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " new " + file).status, 0);
   }
   CommandResult Edit(const std::string& extra, const std::string& env = "QT_QPA_PLATFORM=offscreen")
   {
      return RunCommand("env " + env + " " + PAGELATHE_EXE + " edit " + file + " " + extra, true);
   }
   TempFolder dir;
   std::string file;
};

TEST_F(EditCommandTest, CancelLeavesTheFileAndOkSavesWhatTheDialogWroteBack)
{
   const std::string before = ReadFile(file);
   const auto stamp = std::filesystem::last_write_time(file);
   auto r = Edit("--close-with cancel");
   EXPECT_EQ(r.status, 0) << r.out;
   EXPECT_NE(r.out.find("unchanged"), std::string::npos) << r.out;
   EXPECT_EQ(ReadFile(file), before);
   EXPECT_EQ(std::filesystem::last_write_time(file), stamp);

   // OK rewrites the four-field default tracks with their fifth field, so the project changes.
   r = Edit("--close-with ok --player 1");
   EXPECT_EQ(r.status, 0) << r.out;
   EXPECT_NE(r.out.find("saved"), std::string::npos) << r.out;
   const std::string saved = ReadFile(file);
   EXPECT_NE(saved, before);
   const auto tracks = RunCommand(std::string(PAGELATHE_EXE) + " tracks " + file + " list");
   EXPECT_EQ(tracks.status, 0);
   EXPECT_NE(tracks.out.find("Many Voices"), std::string::npos) << tracks.out;

   // A second OK finds nothing to change and leaves the file alone.
   r = Edit("--close-with ok");
   EXPECT_NE(r.out.find("unchanged"), std::string::npos) << r.out;
   EXPECT_EQ(ReadFile(file), saved);
}

TEST_F(EditCommandTest, ErrorsGoToStandardErrorWithAFailingStatus)
{
   const struct {
      const char* args;
      const char* env;
      int status;
      const char* says;
   } cases[] = {
       {"--close-with maybe", "QT_QPA_PLATFORM=offscreen", 2, "--close-with"},
       {"--player 9 --close-with ok", "QT_QPA_PLATFORM=offscreen", 1, ""},
       {"--close-with ok", "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=", 2, "no display"},
       // An X display nobody answers at: Qt would abort the process if it were left to try.
       {"--close-with ok", "-u WAYLAND_DISPLAY DISPLAY=:97531 QT_QPA_PLATFORM=", 2,
        "cannot reach the display \":97531\""},
       {"--close-with ok", "DISPLAY=:97531 QT_QPA_PLATFORM=xcb", 2, "cannot reach"},
       // Qt's default stays X11 outside a Wayland session, whatever WAYLAND_DISPLAY says.
       {"--close-with ok", "-u DISPLAY -u XDG_SESSION_TYPE WAYLAND_DISPLAY=wayland-9 QT_QPA_PLATFORM=", 2,
        "no display"},
       {"extra --close-with ok", "QT_QPA_PLATFORM=offscreen", 2, "unexpected"},
   };
   const std::string before = ReadFile(file);
   for (const auto& c : cases) {
      const auto r = Edit(c.args, c.env);
      EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
      EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
      EXPECT_EQ(ReadFile(file), before) << c.args;
   }
   EXPECT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " edit --help").status, 0);
}

} // namespace
