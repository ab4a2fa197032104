// The project commands, run as a user runs them: new, show, set, tracks, breakpoint, and the
// refusal of a damaged project.
#include "host/project/ProjectFormat.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProjectCommands : public testing::Test {
protected:
   void SetUp() override
   {
      m_file = m_dir / "site.plp";
      ASSERT_EQ(Run("new " + m_file).status, 0);
   }

   static CommandResult Run(const std::string& args, bool merge = false)
   {
      return RunCommand(std::string(PAGELATHE_EXE) + " " + args, merge);
   }
   std::string Show() { return Run("show --json " + m_file).out; }
   // A table's command or message with "FILE" standing for the project.
   std::string WithFile(std::string text) const
   {
      if (const std::size_t at = text.find("FILE"); at != std::string::npos)
         text.replace(at, 4, m_file);
      return text;
   }

   TempFolder m_dir;
   std::string m_file;
};

bool Has(const std::string& text, const std::string& part)
{
   return text.find(part) != std::string::npos;
}

TEST_F(ProjectCommands, NewProjectShowsOnePlayerAtItsDefaults)
{
   const CommandResult text = Run("show " + m_file);
   ASSERT_EQ(text.status, 0);
   EXPECT_TRUE(Has(text.out, "page 1: index.html \"Home\""));
   EXPECT_TRUE(Has(text.out, "player 1 \"player1\" at (20, 20)-(880, 480)"));
   EXPECT_TRUE(Has(text.out, "FontName                 Arial\n"));
   EXPECT_TRUE(Has(text.out, "PrimaryColor             #F9774E\n"));
   EXPECT_TRUE(Has(text.out, "Tracks (5):"));
   EXPECT_TRUE(Has(text.out, "title   Many Voices"));
   EXPECT_TRUE(Has(text.out, "-1     10|24|18|12|40|280"));
   const std::string json = Show();
   EXPECT_TRUE(Has(json, "\"FontSize\":10,"));
   EXPECT_TRUE(Has(json, "\"LabelPlay\":\"Play\""));
   EXPECT_TRUE(Has(json, "\"breakpointData\":{\"-1\":\"10|24|18|12|40|280\"}"));
   EXPECT_TRUE(Has(json, "\"title\":\"Many Voices\",\"artist\":\"Zez Udevidavezo\""));
   // An existing project is not replaced by accident.
   EXPECT_NE(Run("new " + m_file).status, 0);
   EXPECT_EQ(Run("new --force " + m_file).status, 0);
}

// show and show --json, whole, for a new player and for one changed in every kind of value, so
// that a setting left out or printed differently is seen. The commands run in the project's
// folder so that the file name printed is the same on every machine.
TEST_F(ProjectCommands, ShowPrintsTheWholeProjectAsText)
{
   const std::string here = "cd '" + m_dir.Path() + "' && '" + PAGELATHE_EXE + "' ";
   const auto expected = [](const std::string& name) {
      return ReadFile(std::string(PLURA_SOURCE_DIR) + "/tests/persistence/expected/" + name);
   };
   EXPECT_EQ(RunCommand(here + "show site.plp").out, expected("show-default.txt"));
   EXPECT_EQ(RunCommand(here + "show --json site.plp").out, expected("show-default.json"));

   const char* const changes[] = {
       "set site.plp Preset=3 FontName='Times New Roman' FontSize=14 BorderWidth=2 ShadowOffsetX=-12 "
       "'LabelPlay=Ab \"spielen\"' 'LabelVolume=Lautstärke\\' IconPlay=play-circle DisplayMode=2 Layout=1 "
       "Breakpoint=900 CoverSize=5",
       "tracks site.plp add song.mp3 --title 'Ünïcode' --artist Me --album 'Best of' --image cover.png --at 1",
       "tracks site.plp remove 6",
       "breakpoint site.plp 600",
       "set site.plp Padding=3",
   };
   WriteFile(m_dir / "song.mp3", "song");
   WriteFile(m_dir / "cover.png", "png");
   for (const char* change : changes)
      ASSERT_EQ(RunCommand(here + change).status, 0) << change;
   EXPECT_EQ(RunCommand(here + "show site.plp").out, expected("show-changed.txt"));
   EXPECT_EQ(RunCommand(here + "show --json site.plp").out, expected("show-changed.json"));
}

// A number is reported as brought into range only when the value kept differs from the value
// given, however it was written.
TEST_F(ProjectCommands, SetReportsClampingByValueNotByText)
{
   const CommandResult r = Run("set " + m_file + " Padding=+5 'Spacing= 12' ThumbSize=007 ShadowOffsetX=-0 " +
                               "ControlSize=0500 CoverSize=+5");
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.out, "Padding=5\n"
                    "Spacing=12\n"
                    "ThumbSize=7\n"
                    "ShadowOffsetX=0\n"
                    "ControlSize=160 (brought into range from 0500)\n"
                    "CoverSize=80 (brought into range from +5)\n");
}

TEST_F(ProjectCommands, SetBringsValuesIntoRangeAndRecordsTheBreakpointSizes)
{
   const CommandResult r = Run("set " + m_file + " FontSize=12 ControlSize=500 PrimaryColor=#102030 LabelPlay='Go on'");
   ASSERT_EQ(r.status, 0);
   EXPECT_TRUE(Has(r.out, "ControlSize=160 (brought into range from 500)"));
   const std::string json = Show();
   EXPECT_TRUE(Has(json, "\"FontSize\":12,"));
   EXPECT_TRUE(Has(json, "\"ControlSize\":160,"));
   EXPECT_TRUE(Has(json, "\"PrimaryColor\":\"#102030\""));
   EXPECT_TRUE(Has(json, "\"LabelPlay\":\"Go on\""));
   EXPECT_TRUE(Has(json, "\"-1\":\"12|24|18|12|160|280\""));
}

TEST_F(ProjectCommands, PresetsApplyAsOnOkAndAHandPickedColourReturnsToCustom)
{
   ASSERT_EQ(Run("set " + m_file + " Preset=9").status, 0);
   std::string json = Show();
   EXPECT_TRUE(Has(json, "\"BackgroundColor\":\"#FFFFFF\",\"ControlsColor\":\"#1D1D1F\""));
   EXPECT_TRUE(Has(json, "\"PrimaryColor\":\"#007AFF\""));
   EXPECT_TRUE(Has(json, "\"Preset\":9,"));
   ASSERT_EQ(Run("set " + m_file + " PlaylistTextColor=#ABCDEF").status, 0);
   json = Show();
   EXPECT_TRUE(Has(json, "\"PlaylistTextColor\":\"#ABCDEF\""));
   EXPECT_TRUE(Has(json, "\"PrimaryColor\":\"#007AFF\""));
   EXPECT_TRUE(Has(json, "\"Preset\":0,"));
   // The names the Settings page lists stand for their numbers, in any case.
   ASSERT_EQ(Run("set " + m_file + " Preset=apple Layout=COMPACT").status, 0);
   json = Show();
   EXPECT_TRUE(Has(json, "\"PrimaryColor\":\"#007AFF\""));
   EXPECT_TRUE(Has(json, "\"Layout\":1,\"Preset\":9,"));
}

TEST_F(ProjectCommands, BadAssignmentsChangeNothing)
{
   const std::string before = ReadFile(m_file);
   const char* const bad[] = {
       "Nonsense=1", "FontSize=big", "FontSize=12 Layout=x", "PrimaryColor=#12345", "PrimaryColor=red",
       "ID=5",       "FontSize",     "FontSize=99999999999", "Preset=Apples",       "Layout=Ocean"};
   for (const char* args : bad) {
      SCOPED_TRACE(args);
      const CommandResult r = Run("set " + m_file + " " + args, true);
      EXPECT_NE(r.status, 0);
      EXPECT_TRUE(Has(r.out, "pagelathe: ")) << r.out;
      EXPECT_EQ(ReadFile(m_file), before);
   }
   EXPECT_TRUE(Has(Run("set " + m_file + " Nonsense=1", true).out, "unknown setting \"Nonsense\""));
   EXPECT_TRUE(Has(Run("set " + m_file + " FontSize=big", true).out, "FontSize must be a whole number"));
}

TEST_F(ProjectCommands, TracksAddRemoveMoveAndList)
{
   WriteFile(m_dir / "song.mp3", "song");
   ASSERT_EQ(Run("tracks " + m_file + " add " + (m_dir / "song.mp3") + " --title 'My Song' --artist Me --at 1").status,
             0);
   std::string list = Run("tracks " + m_file + " list").out;
   EXPECT_EQ(list.rfind("1. file: song.mp3\n   title: My Song\n   artist: Me\n", 0), 0u) << list;
   EXPECT_TRUE(Has(Show(), "\"text\":\"song.mp3|My Song|Me||\""));
   ASSERT_EQ(Run("tracks " + m_file + " move 1 6").status, 0);
   list = Run("tracks " + m_file + " list").out;
   EXPECT_TRUE(Has(list, "6. file: song.mp3"));
   ASSERT_EQ(Run("tracks " + m_file + " remove 6").status, 0);
   for (int i = 0; i < 5; ++i)
      ASSERT_EQ(Run("tracks " + m_file + " remove 1").status, 0);
   EXPECT_EQ(Run("tracks " + m_file + " list").out, "(no tracks)\n");

   const std::string before = ReadFile(m_file);
   EXPECT_NE(Run("tracks " + m_file + " remove 1").status, 0);
   EXPECT_NE(Run("tracks " + m_file + " add 'a|b'").status, 0);
   EXPECT_NE(Run("tracks " + m_file + " add x.mp3 --title 'a|b'").status, 0);
   EXPECT_NE(Run("tracks " + m_file + " shuffle").status, 0);
   EXPECT_EQ(ReadFile(m_file), before);
}

TEST_F(ProjectCommands, TrackFilesAreTypedFromTheCurrentFolderAndKeptWithTheProject)
{
   const std::string exe = PAGELATHE_EXE;
   WriteFile(m_dir / "proj/song.mp3", "song");
   WriteFile(m_dir / "proj/art/c.png", "png");
   ASSERT_EQ(RunCommand("cd '" + m_dir.Path() + "' && '" + exe + "' new proj/site.plp").status, 0);
   ASSERT_EQ(RunCommand("cd '" + m_dir.Path() + "' && '" + exe +
                        "' tracks proj/site.plp add proj/song.mp3 --image proj/art/c.png")
                 .status,
             0);
   const std::string project = m_dir / "proj/site.plp";
   const std::string shown = Run("show --json " + project).out;
   EXPECT_TRUE(Has(shown, "\"text\":\"song.mp3|||art/c.png|\"")) << shown;
   // Published from anywhere, the files are found beside the project.
   const CommandResult r =
       RunCommand("cd / && '" + exe + "' publish '" + project + "' -o '" + (m_dir / "out") + "'", true);
   EXPECT_EQ(r.status, 0) << r.out;
   EXPECT_EQ(ReadFile(m_dir / "out/media/song.mp3"), "song") << r.out;
   EXPECT_EQ(ReadFile(m_dir / "out/images/c.png"), "png") << r.out;
}

TEST_F(ProjectCommands, BreakpointSwitchesLikeTheDesignView)
{
   const CommandResult r = Run("breakpoint " + m_file + " 768");
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.out, "player 1: 10|24|18|12|40|280\n");
   ASSERT_EQ(Run("set " + m_file + " FontSize=14 CoverSize=120").status, 0);
   std::string json = Show();
   EXPECT_TRUE(Has(json, "\"currentBreakpoint\":768,\"breakpoints\":[768]"));
   EXPECT_TRUE(Has(json, "\"-1\":\"10|24|18|12|40|280\",\"768\":\"14|24|18|12|40|120\""));
   EXPECT_EQ(Run("breakpoint " + m_file + " -1").out, "player 1: 10|24|18|12|40|280\n");
   EXPECT_EQ(Run("breakpoint " + m_file + " 768").out, "player 1: 14|24|18|12|40|120\n");
   EXPECT_NE(Run("breakpoint " + m_file + " wide").status, 0);

   const std::string before = ReadFile(m_file);
   for (const char* width : {"0", "-2", "-2147483648"}) {
      const CommandResult bad = Run("breakpoint " + m_file + " " + width, true);
      EXPECT_EQ(bad.status, 2) << width;
      EXPECT_TRUE(Has(bad.out, "the breakpoint must be -1 (the base width) or a width of 1 px or more")) << bad.out;
      EXPECT_EQ(ReadFile(m_file), before);
   }
   EXPECT_EQ(Run("breakpoint " + m_file + " 1").status, 0);
}

// Text typed on the command line that is not UTF-8 would be stored as U+FFFD, or, read loosely,
// as other characters (an overlong "|" once split a title into four fields). It is refused;
// a project file's own name is used as the bytes given.
TEST_F(ProjectCommands, TextThatIsNotUtf8IsRefused)
{
   const std::string before = ReadFile(m_file);
   struct Case {
      std::string args, message;
   } const cases[] = {
       {"set " + m_file +
            " 'LabelPlay=Pl\xc1\xbc"
            "ay'",
        "LabelPlay is not valid UTF-8"},
       {"set " + m_file + " 'FontName=\xff'", "FontName is not valid UTF-8"},
       {"tracks " + m_file +
            " add a.mp3 --title 'Part A\xc1\xbc"
            "Evil'",
        "the title is not valid UTF-8"},
       {"tracks " + m_file +
            " add a.mp3 --artist 'a\xc0\x80"
            "b'",
        "the artist is not valid UTF-8"},
       {"tracks " + m_file + " add '\xed\xa0\x80.mp3'", "the audio file is not valid UTF-8"},
       {"tracks " + m_file + " add a.mp3 --image 'c\xf4\x90\x80\x80.png'", "the image is not valid UTF-8"},
       {"site " + m_file + " 'RootFolder=www\xe2\x82'", "RootFolder is not valid UTF-8"},
       {"site " + m_file + " 'Folder.mp\xb3=media'", "the site setting's name is not valid UTF-8"},
   };
   for (const Case& c : cases) {
      const CommandResult r = Run(c.args, true);
      EXPECT_EQ(r.status, 2) << c.args;
      EXPECT_EQ(r.out, "pagelathe: " + c.message + "\n") << c.args;
      EXPECT_EQ(ReadFile(m_file), before);
   }
   EXPECT_EQ(Run("set " + m_file + " 'LabelPlay=\xe2\x96\xb6 Play'").status, 0);
   EXPECT_TRUE(Has(Show(), "\"LabelPlay\":\"\xe2\x96\xb6 Play\""));

   const std::string odd = m_dir / "caf\xe9.plp";
   ASSERT_EQ(Run("new '" + odd + "'").status, 0);
   EXPECT_EQ(Run("set '" + odd + "' FontSize=12").status, 0);
   EXPECT_TRUE(Has(Run("show '" + odd + "'").out, "FontSize                 12\n"));
}

TEST_F(ProjectCommands, ADamagedProjectIsRefusedAndLeftAlone)
{
   const std::string whole = ReadFile(m_file);
   // Cuts inside the player's record, inside its section header, and inside the site settings.
   for (std::size_t cut : {whole.size() - 1, whole.size() - 200, std::size_t{30}, std::size_t{5}}) {
      SCOPED_TRACE(cut);
      {
         std::ofstream(m_file, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
      }
      const std::string damaged = ReadFile(m_file);
      for (const char* command : {"show ", "set ", "tracks ", "breakpoint "}) {
         const std::string extra = std::string(command) == "set "          ? " FontSize=3"
                                   : std::string(command) == "tracks "     ? " list"
                                   : std::string(command) == "breakpoint " ? " 768"
                                                                           : "";
         const CommandResult r = Run(command + m_file + extra, true);
         EXPECT_EQ(r.status, 1) << command;
         EXPECT_TRUE(Has(r.out, m_file)) << r.out;
         EXPECT_EQ(ReadFile(m_file), damaged);
      }
   }
   // A file cut inside the record names the player.
   std::ofstream(m_file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 30);
   EXPECT_TRUE(Has(Run("show " + m_file, true).out, m_file + ": page 1, player 1: the player's record claims "));
   // One flipped bit in the player's record.
   std::string flipped = whole;
   flipped[whole.size() / 2] ^= 4;
   std::ofstream(m_file, std::ios::binary | std::ios::trunc) << flipped;
   EXPECT_EQ(Run("show " + m_file, true).out,
             "pagelathe: " + m_file + ": page 1, player 1: damaged (its checksum does not match its bytes)\n");
}

TEST_F(ProjectCommands, AnOlderFileOpensWithANoteAndIsSavedChecked)
{
   // Written by the pagelathe before checksums: it opens, says it is unchecked, and a save adds them.
   const std::string older = ReadFile(PROJECT_DATA_DIR "/unchecked.plp");
   std::ofstream(m_file, std::ios::binary | std::ios::trunc) << older;
   auto errors = [&] {
      return RunCommand(std::string("{ ") + PAGELATHE_EXE + " show " + m_file + " 2>&1 >/dev/null; }");
   };
   const CommandResult shown = errors();
   EXPECT_EQ(shown.status, 0);
   EXPECT_TRUE(Has(shown.out, "note: " + m_file + " is an older project file without checksums")) << shown.out;
   ASSERT_EQ(Run("set " + m_file + " FontSize=12").status, 0);
   EXPECT_EQ(ReadFile(m_file)[8], '\x02');
   EXPECT_EQ(errors().out, "");

   // A damaged length inside the player's own record ("Arial" claiming 254 characters) is found
   // by the module's Serialize and named with the player's id.
   std::string bad = older;
   const std::size_t arial = bad.find(std::string("\xFF\xFE\xFF\x05"
                                                  "A\0",
                                                  6));
   ASSERT_NE(arial, std::string::npos);
   bad[arial + 3] = '\xFE';
   std::ofstream(m_file, std::ios::binary | std::ios::trunc) << bad;
   const CommandResult r = Run("set " + m_file + " FontSize=3", true);
   EXPECT_EQ(r.status, 1);
   EXPECT_TRUE(Has(r.out, "pagelathe: " + m_file + ": page 1, player 1 (id 1): the player's settings end early ("))
       << r.out;
   EXPECT_EQ(ReadFile(m_file), bad);
}

TEST_F(ProjectCommands, CommandsAtOnceLoseNoChange)
{
   // Each pair changes two settings at the same moment; both must be there afterwards.
   const std::string exe = PAGELATHE_EXE;
   const std::string script = "for i in $(seq 1 25); do " + exe + " set " + m_file + " LabelPlay=play$i >/dev/null & " +
                              exe + " set " + m_file + " LabelPause=pause$i >/dev/null & wait; " + exe +
                              " show --json " + m_file +
                              " | grep -q \"\\\"LabelPlay\\\":\\\"play$i\\\".*\\\"LabelPause\\\":\\\"pause$i\\\"\" || "
                              "echo lost in pair $i; done";
   const CommandResult r = RunCommand(script, true);
   EXPECT_EQ(r.out, "");
   // The lock file goes with the last command.
   EXPECT_EQ(ReadFile(m_dir / ".site.plp.lock"), "");
   EXPECT_FALSE(std::ifstream(m_dir / ".site.plp.lock").good());
}

TEST_F(ProjectCommands, WhatANewerPagelatheWroteSurvivesASave)
{
   // The player's record holds three bytes a newer module wrote after its fields; a second
   // player and a section of a kind this host does not know are added.
   const std::string whole = ReadFile(m_file);
   project::ProjectData d = project::ParseProject(reinterpret_cast<const BYTE*>(whole.data()), whole.size());
   project::PlayerData second = d.pages[0].players[0];
   second.id = 2;
   d.pages[0].players.push_back(second);
   std::vector<BYTE>& newer = d.pages[0].players[0].record;
   newer.insert(newer.end(), {7, 8, 9});
   d.unknown.push_back(project::UnknownSection{0x5458454E, {1, 2, 3}, 1});
   const std::vector<BYTE> planted = project::FormatProject(d);
   std::ofstream(m_file, std::ios::binary | std::ios::trunc)
       .write(reinterpret_cast<const char*>(planted.data()), static_cast<std::streamsize>(planted.size()));

   // Changing the other player keeps both the section and the newer record byte for byte.
   const CommandResult other = Run("set --player 2 " + m_file + " FontSize=12", true);
   ASSERT_EQ(other.status, 0) << other.out;
   const std::string saved = ReadFile(m_file);
   const project::ProjectData after = project::ParseProject(reinterpret_cast<const BYTE*>(saved.data()), saved.size());
   EXPECT_EQ(after.pages[0].players[0].record, newer);
   ASSERT_EQ(after.unknown.size(), 1u);
   EXPECT_EQ(after.unknown[0].body, (std::vector<BYTE>{1, 2, 3}));

   // Changing the newer player itself would cut its record: refused, naming it.
   for (const char* change : {"set --player 1 FILE FontSize=14", "tracks --player 1 FILE remove 1"}) {
      const CommandResult r = Run(WithFile(change), true);
      EXPECT_EQ(r.status, 1) << change;
      EXPECT_EQ(r.out, "pagelathe: " + m_file +
                           ": page 1, player 1 (id 1): its settings come from a newer Plura Music Player (3 bytes "
                           "of them are unknown to this one), so it cannot be saved changed\n");
      EXPECT_TRUE(ReadFile(m_file) == saved);
   }
   // The identifier is the container's, not the record's: renaming the newer player keeps it.
   ASSERT_EQ(Run("rename --player 1 " + m_file + " newer").status, 0);
   const std::string renamed = ReadFile(m_file);
   const project::ProjectData now =
       project::ParseProject(reinterpret_cast<const BYTE*>(renamed.data()), renamed.size());
   EXPECT_TRUE(now.pages[0].players[0].name == L"newer");
   EXPECT_EQ(now.pages[0].players[0].record, newer);
}

TEST_F(ProjectCommands, ExitStatusesTellWhatHappened)
{
   const std::string exe = PAGELATHE_EXE;
   struct Case {
      std::string args;
      int status;
      std::string error; // a part of standard error
   } cases[] = {
       // Output that cannot be written does not undo a save.
       {"set FILE FontSize=12 >/dev/full", 0, "cannot write the output: No space left on device"},
       {"tracks FILE add https://example.com/song.mp3 >/dev/full", 0, "pagelathe: FILE was saved"},
       {"breakpoint FILE 768 >/dev/full", 0, "pagelathe: FILE was saved"},
       {"show FILE >/dev/full", 1, "cannot write the output"},
       {"new '' >/dev/null", 2, "cannot be an empty name"},
       {"publish -o '' >/dev/null", 2, "output folder cannot be an empty name"},
       {"publish '' >/dev/null", 2, "cannot be an empty name"},
       {"icons --html /nonexistent/x.html play >/dev/null", 1, "cannot write \"/nonexistent/x.html\""},
       {"tracks FILE add '' >/dev/null", 2, "add needs an audio file"},
       {"css --id '' >/dev/null", 2, "the player identifier \"\" cannot serve"},
   };
   for (Case& c : cases) {
      c.args = WithFile(c.args);
      c.error = WithFile(c.error);
      SCOPED_TRACE(c.args);
      const std::string before = ReadFile(m_file);
      const CommandResult r = RunCommand("{ " + exe + " " + c.args + "; }", true);
      EXPECT_EQ(r.status, c.status);
      EXPECT_TRUE(Has(r.out, c.error)) << r.out;
      EXPECT_EQ(ReadFile(m_file) != before, c.status == 0) << "saved exactly when it says so";
   }
}

TEST_F(ProjectCommands, ASaveKeepsWhatTheFileIsOrRefuses)
{
   // Through a link: the file it names changes, the link stays a link.
   const std::string link = m_dir / "link.plp";
   ASSERT_EQ(symlink("site.plp", link.c_str()), 0);
   chmod(m_file.c_str(), 0640);
   ASSERT_EQ(Run("set " + link + " FontSize=12").status, 0);
   struct stat st {};
   ASSERT_EQ(lstat(link.c_str(), &st), 0);
   EXPECT_TRUE(S_ISLNK(st.st_mode));
   ASSERT_EQ(stat(m_file.c_str(), &st), 0);
   EXPECT_EQ(st.st_mode & 07777, 0640u);
   EXPECT_TRUE(Has(Show(), "\"FontSize\":12,"));
   if (geteuid() == 0) {
      // The superuser editing another user's project leaves it that user's.
      ASSERT_EQ(chown(m_file.c_str(), 1234, 5678), 0);
      ASSERT_EQ(Run("set " + m_file + " FontSize=13").status, 0);
      ASSERT_EQ(stat(m_file.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 1234u);
      EXPECT_EQ(st.st_gid, 5678u);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
   }

   const std::string fifo = m_dir / "fifo.plp";
   ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
   const std::string readOnly = m_dir / "read-only.plp";
   ASSERT_EQ(Run("new " + readOnly).status, 0);
   chmod(readOnly.c_str(), 0444);
   const std::string before = ReadFile(readOnly);
   struct Case {
      std::string command, fault;
   } cases[] = {
       {"set " + readOnly + " FontSize=12", readOnly + ": the file is read-only, so it is left as it is"},
       {"new --force " + readOnly, readOnly + ": the file is read-only, so it is left as it is"},
       {"new --force " + fifo, fifo + ": not a regular file (a FIFO), so it is not replaced by a project"},
       {"new --force /dev/null",
        "/dev/null: not a regular file (a character device), so it is not replaced by a project"},
   };
   for (const Case& c : cases) {
      const CommandResult r = Run(c.command, true);
      EXPECT_EQ(r.status, 1) << c.command;
      EXPECT_EQ(r.out, "pagelathe: " + c.fault + "\n");
   }
   EXPECT_EQ(ReadFile(readOnly), before);
   ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
   EXPECT_TRUE(S_ISFIFO(st.st_mode));
   ASSERT_EQ(stat("/dev/null", &st), 0);
   EXPECT_TRUE(S_ISCHR(st.st_mode));
   EXPECT_NE(access("/dev/.null.lock", F_OK), 0) << "no lock file beside a device";
}

TEST_F(ProjectCommands, TheNextSaveRemovesWhatKilledSavesLeft)
{
   // What a save killed at various points leaves: an empty file, a part of the project. Beside
   // them: a save in progress (its writer holds the file locked), another project's temporary
   // file, a file of that form which is no project, and the user's own files of a name much
   // like a temporary one (a backup copy, an empty file), which hold the same bytes.
   const std::string whole = ReadFile(m_file);
   WriteFile(m_dir / ".site.plp.~plura~AbC123", "");
   WriteFile(m_dir / ".site.plp.~plura~xyz789", whole.substr(0, 100));
   WriteFile(m_dir / ".site.plp.~plura~Busy00", whole.substr(0, 100));
   WriteFile(m_dir / ".other.plp.~plura~Qwe456", whole.substr(0, 100));
   WriteFile(m_dir / ".site.plp.~plura~Html00", "<!DOCTYPE html>");
   WriteFile(m_dir / ".site.plp.backup", whole);
   WriteFile(m_dir / ".site.plp.config", "");
   WriteFile(m_dir / ".site.plp.AbC123", "");
   const int busy = open((m_dir / ".site.plp.~plura~Busy00").c_str(), O_RDONLY);
   ASSERT_EQ(flock(busy, LOCK_EX), 0);

   // Reading leaves them all; the next save removes exactly the two stale ones of its project.
   ASSERT_EQ(Run("show " + m_file).status, 0);
   ASSERT_EQ(RunCommand("test $(ls -A " + m_dir.Path() + " | wc -l) -eq 9").status, 0);
   ASSERT_EQ(Run("set " + m_file + " FontSize=13").status, 0);
   close(busy);
   EXPECT_EQ(RunCommand("ls -A " + m_dir.Path() + " | LC_ALL=C sort").out,
             ".other.plp.~plura~Qwe456\n.site.plp.AbC123\n.site.plp.backup\n.site.plp.config\n"
             ".site.plp.~plura~Busy00\n.site.plp.~plura~Html00\nsite.plp\n");
   EXPECT_EQ(ReadFile(m_dir / ".site.plp.backup"), whole);
}

TEST_F(ProjectCommands, AnIdentifierThePageCannotUseOpensAndIsRenamedBeforePublishing)
{
   // As a file written by hand or by another program may hold: one player the page cannot
   // start, beside a second player.
   const std::string whole = ReadFile(m_file);
   project::ProjectData d = project::ParseProject(reinterpret_cast<const BYTE*>(whole.data()), whole.size());
   project::PlayerData second = d.pages[0].players[0];
   second.id = 2;
   second.name = L"player2";
   d.pages[0].players[0].name = L"p$1";
   d.pages[0].players.push_back(second);
   const std::vector<BYTE> planted = project::FormatProject(d);
   std::ofstream(m_file, std::ios::binary | std::ios::trunc)
       .write(reinterpret_cast<const char*>(planted.data()), static_cast<std::streamsize>(planted.size()));

   EXPECT_TRUE(Has(Run("show " + m_file).out, "player 1 \"p$1\" at"));
   const std::string site = (m_dir / "site");
   const CommandResult refused = Run("publish " + m_file + " -o " + site, true);
   EXPECT_EQ(refused.status, 1);
   EXPECT_TRUE(Has(refused.out, "page index.html: the player identifier \"p$1\" cannot serve as element id"))
       << refused.out;
   EXPECT_TRUE(Has(refused.out, "give the player another with pagelathe rename")) << refused.out;
   EXPECT_FALSE(std::ifstream(site + "/index.html").good());

   const struct {
      const char* args;
      int status;
      const char* says;
   } kRefusals[] = {
       {"--player 1 FILE 'my-player'", 2, "the player identifier \"my-player\" cannot serve"},
       {"--player 1 FILE class", 2, "the player identifier \"class\" cannot serve as the page's script name"},
       {"--player 1 FILE PluraMusicPlayer", 2, "\"PluraMusicPlayer\" cannot serve as the page's script name"},
       {"--player 1 FILE player2", 2, "player 2 already has the identifier \"player2\""},
       {"--player 1 FILE", 2, "give the player's new identifier"},
       {"--player 9 FILE Box", 1, "there is no player with id 9"},
       {"FILE Box", 1, "the project holds several players"},
   };
   for (const auto& c : kRefusals) {
      const CommandResult r = Run("rename " + WithFile(c.args), true);
      EXPECT_EQ(r.status, c.status) << c.args;
      EXPECT_TRUE(Has(r.out, c.says)) << c.args << ": " << r.out;
      EXPECT_TRUE(ReadFile(m_file) == std::string(planted.begin(), planted.end())) << c.args;
   }

   ASSERT_EQ(Run("rename --player 1 " + m_file + " Music_Box").status, 0);
   EXPECT_TRUE(Has(Run("show " + m_file).out, "player 1 \"Music_Box\" at"));
   const CommandResult published = Run("publish " + m_file + " -o " + site, true);
   ASSERT_EQ(published.status, 0) << published.out;
   EXPECT_TRUE(Has(ReadFile(site + "/index.html"), "<div id=\"Music_Box\""));
}

} // namespace

namespace {

// A player's line of "show": its id, identifier and place.
std::string PlayerLines(const std::string& shown)
{
   std::string lines;
   for (std::size_t at = shown.find("  player "); at != std::string::npos; at = shown.find("  player ", at + 1))
      lines += shown.substr(at, shown.find('\n', at) + 1 - at);
   return lines;
}

} // namespace

TEST_F(ProjectCommands, PlacePutsAPlayerBelowTheLowestOrWhereAsked)
{
   CommandResult r = Run("place " + m_file);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.out, "player2\n");
   r = Run("place " + m_file + " --at 900,-30 --size 100,100", true);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.out, "pagelathe: the player needs at least 320x440 in its layout\nplayer3\n");
   ASSERT_EQ(Run("place " + m_file + " --size 400,500").out, "player4\n");
   EXPECT_EQ(PlayerLines(Run("show " + m_file).out), "  player 1 \"player1\" at (20, 20)-(880, 480)\n"
                                                     "  player 2 \"player2\" at (20, 500)-(880, 960)\n"
                                                     "  player 3 \"player3\" at (900, -30)-(1220, 410)\n"
                                                     "  player 4 \"player4\" at (20, 980)-(420, 1480)\n");

   ASSERT_EQ(Run("remove-player " + m_file + " player2").status, 0);
   ASSERT_EQ(Run("remove-player " + m_file + " player1").status, 0);
   // Ids and identifiers are never given twice, even after the highest was removed.
   ASSERT_EQ(Run("remove-player " + m_file + " player4").status, 0);
   EXPECT_EQ(Run("place " + m_file + " --at 0,0").out, "player4\n");
   EXPECT_EQ(PlayerLines(Run("show " + m_file).out), "  player 3 \"player3\" at (900, -30)-(1220, 410)\n"
                                                     "  player 4 \"player4\" at (0, 0)-(860, 460)\n");

   const std::string before = ReadFile(m_file);
   const struct {
      const char* args;
      const char* error;
   } refused[] = {
       {"place FILE --like nobody", "there is no player with the identifier \"nobody\""},
       {"place FILE --page other.html", "there is no page \"other.html\""},
       {"place FILE --at 10", "--at takes two numbers with a comma between them"},
       {"place FILE --at 1,2,3", "--at must be a whole number"},
       {"place FILE --size 0,300", "--size takes numbers from 1 to 1000000"},
       {"place FILE --at 1000001,0", "--at takes numbers from -1000000 to 1000000"},
       {"place FILE extra", "unexpected argument \"extra\""},
       {"remove-player FILE nobody", "there is no player with the identifier \"nobody\""},
       {"remove-player FILE", "give the identifier of the player to remove"},
   };
   for (const auto& c : refused) {
      r = Run(WithFile(c.args), true);
      EXPECT_EQ(r.status, 2) << c.args;
      EXPECT_TRUE(Has(r.out, c.error)) << c.args << ": " << r.out;
   }
   EXPECT_EQ(ReadFile(m_file), before);
}

// A player placed like another takes its settings, tracks, breakpoint sizes and size, loaded
// for the page's breakpoint, as a copy saved and reopened would hold them.
TEST_F(ProjectCommands, PlaceLikeCopiesSettingsTracksAndSize)
{
   ASSERT_EQ(Run("set " + m_file + " Preset=3 Layout=1 LabelPlay=Los").status, 0);
   ASSERT_EQ(Run("tracks " + m_file + " remove 2").status, 0);
   ASSERT_EQ(Run("breakpoint " + m_file + " 768").status, 0);
   ASSERT_EQ(Run("set " + m_file + " FontSize=14").status, 0);
   ASSERT_EQ(Run("place " + m_file + " --like player1 --at 20,600").out, "player2\n");
   EXPECT_EQ(Run("tracks --player 2 " + m_file + " list").out, Run("tracks --player 1 " + m_file + " list").out);
   EXPECT_EQ(Run("breakpoint " + m_file + " -1").out, "player 1: 10|24|18|12|40|280\nplayer 2: 10|24|18|12|40|280\n");
   EXPECT_EQ(Run("breakpoint " + m_file + " 768").out, "player 1: 14|24|18|12|40|280\nplayer 2: 14|24|18|12|40|280\n");
   const std::string json = Show();
   const std::size_t second = json.find("\"id\":2");
   ASSERT_NE(second, std::string::npos) << json;
   // Everything after the id in its settings is the same as the first player's: settings,
   // tracks and breakpoint sizes.
   const std::size_t first = json.find("\"id\":1");
   const auto settings = [&](std::size_t from) {
      const std::size_t start = json.find("\"FontName\"", from);
      return json.substr(start, json.find("}}", start) - start);
   };
   EXPECT_EQ(settings(first), settings(second));
   EXPECT_TRUE(Has(json, "\"LabelPlay\":\"Los\"")) << json;
   // The other's size, but never less than the minimum of the layout taken (540 px high
   // here); a copy of that copy keeps its size.
   ASSERT_EQ(Run("place " + m_file + " --like player2").out, "player3\n");
   EXPECT_EQ(PlayerLines(Run("show " + m_file).out), "  player 1 \"player1\" at (20, 20)-(880, 480)\n"
                                                     "  player 2 \"player2\" at (20, 600)-(880, 1140)\n"
                                                     "  player 3 \"player3\" at (20, 1160)-(880, 1700)\n");
}

// With several pages the page is named; an empty page starts at the top left.
TEST_F(ProjectCommands, PlaceOnOneOfSeveralPages)
{
   ASSERT_EQ(Run("pages " + m_file + " add about.html --title About").status, 0);
   const std::string before = ReadFile(m_file);
   const CommandResult r = Run("place " + m_file, true);
   EXPECT_EQ(r.status, 2);
   EXPECT_TRUE(Has(r.out, "the project has several pages (index.html, about.html); choose one with --page NAME"))
       << r.out;
   EXPECT_EQ(ReadFile(m_file), before);
   EXPECT_EQ(Run("place " + m_file + " --page about.html").out, "player2\n");
   EXPECT_EQ(Run("place " + m_file + " --page about.html --like player1").out, "player3\n");
   const std::string shown = Run("show " + m_file).out;
   EXPECT_TRUE(Has(shown, "page 2: about.html \"About\", breakpoints [], design view on -1\n"
                          "  player 2 \"player2\" at (20, 20)-(880, 480)\n"))
       << shown;
   EXPECT_TRUE(Has(shown, "  player 3 \"player3\" at (20, 500)-(880, 960)\n")) << shown;
}
