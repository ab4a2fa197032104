// The pagelathe command as a user runs it: output, help and errors.
#include "support/RunCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(HostCli, InfoShowsCaptionVersionAndMinimumSizes)
{
   const CommandResult r = Pagelathe("info");
   EXPECT_EQ(r.status, 0);
   EXPECT_NE(r.out.find("caption:      Plura Music Player\n"), std::string::npos) << r.out;
   EXPECT_NE(r.out.find("Plura Music Player is a configurable two-panel audio player with playlist."),
             std::string::npos);
   // Just the start of the version is compared, so later digits may change without touching this
   // test.
   EXPECT_NE(r.out.find("version:      11"), std::string::npos);
   EXPECT_NE(r.out.find("Full 320x440, Compact 360x540"), std::string::npos);
   EXPECT_NE(r.out.find("16x16, 24 bits"), std::string::npos);
}

TEST(HostCli, CssSubstitutesTheIdentifierEverywhere)
{
   const CommandResult r = Pagelathe("css --id music7");
   EXPECT_EQ(r.status, 0);
   // rfind with position 0 can match at the very start alone, so this checks that the output
   // begins with these rules. The identifier must appear both behind the qz_ prefix and on its
   // own.
   EXPECT_EQ(r.out.rfind("#qz_music7\r\n{\r\n   height: auto !important;\r\n}\r\n#music7\r\n", 0), 0u)
       << r.out.substr(0, 80);
   EXPECT_EQ(r.out.find("$ID$"), std::string::npos);
}

TEST(HostCli, ModuleGivenExplicitly)
{
   EXPECT_EQ(Pagelathe(std::string("--module '") + PLURA_MODULE + "' info").status, 0);
}

TEST(HostCli, VersionNamesTheHostAndTheModuleFileGiven)
{
   const CommandResult r = Pagelathe(std::string("--module '") + PLURA_MODULE + "' --version");
   EXPECT_EQ(r.status, 0);
   // The whole output is compared, so an additional line or a missing line break fails too.
   EXPECT_EQ(r.out, std::string("pagelathe ") + PLURA_VERSION + "\nPlura Music Player module " + PLURA_VERSION + " (" +
                        PLURA_MODULE + ")\n");
   // The host itself is an ELF file without the module's version.
   for (const char* module : {PAGELATHE_EXE, "/etc/hostname", "/nonexistent"}) {
      // Three ways to have no version: an ELF file of another kind, a text file and a path that
      // does not exist. The host must treat them alike, with status 1 and one message.
      const std::string args = std::string("--module '") + module + "' --version";
      const CommandResult bad = Pagelathe(args);
      EXPECT_EQ(bad.status, 1) << module;
      // The host's own version still goes to standard output before the module fails. The message
      // is absent here because this run captures standard output alone; the second run, with true,
      // captures the error output as well.
      EXPECT_EQ(bad.out, std::string("pagelathe ") + PLURA_VERSION + "\n");
      EXPECT_NE(Pagelathe(args, true)
                    .out.find(std::string("pagelathe: module ") + module +
                              " states no version (missing, unreadable or not a module)\n"),
                std::string::npos);
   }
}

TEST(HostCli, OutputThatCannotBeWrittenIsAFailure)
{
   for (const char* args : {"info", "css", "--help", "css --help", "--version"}) {
      // Writing to /dev/full fails with a full disk error. The redirection stands inside the
      // braces, so it takes the host's standard output alone and the error message still reaches
      // r.out.
      const CommandResult r = RunCommand(std::string("{ '") + PAGELATHE_EXE + "' " + args + " >/dev/full; }", true);
      EXPECT_EQ(r.status, 1) << args;
      EXPECT_NE(r.out.find("pagelathe: cannot write the output"), std::string::npos) << args << ": " << r.out;
   }
}

TEST(HostCli, HelpAndErrors)
{
   // Status 2 means the command line itself is wrong, 1 that a valid request failed, as when the
   // module cannot be loaded, and 0 that help was asked for. An empty command line prints the
   // usage too, but counts as an error. In -qx the letters are separate options, so the message
   // names -x. After a bare -- every word is an argument, so --id is unexpected there instead of
   // lacking a value. The single quotes around p$1 keep the shell from expanding it.
   struct Case {
      const char* args;
      int status;
      const char* text;
   } const cases[] = {
       {"--help", 0, "usage: pagelathe"},
       {"info --help", 0, "usage: pagelathe info"},
       {"css --help", 0, "usage: pagelathe css"},
       {"", 2, "usage: pagelathe"},
       {"frobnicate", 2, "unknown command \"frobnicate\""},
       {"info extra", 2, "info takes no arguments"},
       {"--version info", 2, "--version takes no arguments"},
       {"css --id", 2, "--id needs a value"},
       {"css --id 'p$1'", 2, "the player identifier \"p$1\" cannot serve as element id"},
       {"css --id null", 2, "the player identifier \"null\" cannot serve as the page's script name"},
       {"--module /nonexistent/Plura.uqzx info", 1, "cannot load module /nonexistent/Plura.uqzx: "},
       {"--module /etc/hostname info", 1, "cannot load module /etc/hostname: "},
       // An unknown option is named wherever it stands; the host's options come before the command.
       {"--bogus info", 2, "unknown option \"--bogus\" (see pagelathe --help)"},
       {"publish -q --bogus x.plp", 2, "unknown option \"--bogus\" (see 'pagelathe publish --help')"},
       {"publish -qx x.plp", 2, "unknown option \"-x\""},
       {"show x.plp --module m", 2, "unknown option \"--module\""},
       {"show --json=yes x.plp", 2, "--json takes no value"},
       {"css --id a --id b", 2, "--id is given twice"},
       {"css -- --id", 2, "unexpected argument \"--id\""},
       {"-V info", 2, "-V takes no arguments"},
       {"help frobnicate", 2, "unknown command \"frobnicate\""},
       {"help css info", 2, "unexpected argument \"info\""},
   };
   for (const Case& c : cases) {
      const CommandResult r = Pagelathe(c.args, true);
      EXPECT_EQ(r.status, c.status) << c.args;
      // The text is searched for, not compared whole, because usage and load errors carry more
      // after it.
      EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args << ": " << r.out;
   }
}

// The same request spelled in each of the usual ways gives the same bytes.
TEST(HostCli, SpellingsOfOneRequestAgree)
{
   const struct {
      const char* a;
      const char* b;
   } pairs[] = {
       {"help css", "css --help"}, {"help tracks", "tracks -h"},
       {"help", "--help"},         {"css --id=music7", "css --id music7"},
       {"-V", "--version"},        {"info --", "info"},
   };
   for (const auto& p : pairs) {
      const CommandResult a = Pagelathe(p.a, true);
      // The status is checked first because two spellings that fail with the same message would
      // also agree.
      EXPECT_EQ(a.status, 0) << p.a << ": " << a.out;
      EXPECT_EQ(a.out, Pagelathe(p.b, true).out) << p.a << " / " << p.b;
   }
}

} // namespace
