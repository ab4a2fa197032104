// The pages command, run as a user runs it: listing, adding, renaming and removing pages, and
// every name the page file name rule refuses, each leaving the project as it was.
#include "host/project/ProjectFormat.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Drives the built pagelathe program on a project file made afresh for each test, and judges it by
// exit status, printed text and the bytes left in the file. SetUp creates site.plp in a temporary
// folder, Pages puts that file into a pages command, and Run hands the whole line to RunCommand.
// Within a test the steps build on one another through the file on disk, so their order matters.
class PagesCommand : public testing::Test {
protected:
   void SetUp() override
   {
      m_file = m_dir / "site.plp";
      ASSERT_EQ(Run("new " + m_file).status, 0);
   }
   // The line is read by a shell, as the quotes and $(printf ...) in the refusals need, so an
   // argument with spaces must bring its own quotes. Tests pass merge as true where they look for
   // a refusal's message in out.
   static CommandResult Run(const std::string& args, bool merge = false)
   {
      return RunCommand(std::string(PAGELATHE_EXE) + " " + args, merge);
   }
   CommandResult Pages(const std::string& args, bool merge = false)
   {
      return Run("pages " + m_file + " " + args, merge);
   }

   TempFolder m_dir;
   std::string m_file;
};

bool Has(const std::string& text, const std::string& part)
{
   return text.find(part) != std::string::npos;
}

TEST_F(PagesCommand, PagesAreListedAddedRenamedAndRemoved)
{
   EXPECT_EQ(Pages("").out, "1. index.html \"Home\" (1 player)\n");
   ASSERT_EQ(Pages("add about.html --title 'About us'").status, 0);
   // Without --title the page takes its title from the file name less its ending: news.htm gives
   // "news".
   ASSERT_EQ(Pages("add news.htm").status, 0);
   // The state every refusal below must leave byte for byte.
   const std::string three = ReadFile(m_file);
   EXPECT_EQ(Pages("list").out, "1. index.html \"Home\" (1 player)\n2. about.html \"About us\" (0 players)\n"
                                "3. news.htm \"news\" (0 players)\n");

   // Status 1 means the named page is not there; 2 covers a bad name, a name already taken or
   // wrong usage. Names are compared without regard to case, so About.HTML clashes with
   // about.html, and the message quotes the name as stored. The doubled backslashes leave \302\205
   // for the shell's printf, which turns it into the raw bytes.
   const struct {
      const char* args;
      int status;
      const char* says;
   } kRefusals[] = {
       {"add About.HTML", 2, "the project already has a page named \"about.html\""},
       {"rename news.htm INDEX.html", 2, "already has a page named \"index.html\""},
       {"add sub/page.html", 2, "\"sub/page.html\" is not a plain file name ending in .html or .htm"},
       {"add ../page.html", 2, "is not a plain file name"},
       {"add 'sub\\page.html'", 2, "is not a plain file name"},
       {"add other.plp", 2, "\"other.plp\" is not a plain file name ending in .html or .htm"},
       {"add page.html.bak", 2, "is not a plain file name"},
       {"add .html", 2, "is not a plain file name"},
       {"add .hidden.html", 2, "is not a plain file name"},
       {"add \"$(printf 'tab\\t.html')\"", 2, "\"tab?.html\" is not a plain file name"},
       {"add \"$(printf '\\302\\205.html')\"", 2, "is not a plain file name"}, // U+0085, a C1 control
       {"add \"$(printf '\\377.html')\"", 2, "the page name is not valid UTF-8"},
       {"add ''", 2, "is not a plain file name"},
       {"rename about.html", 2, "rename takes the page's name and its new name"},
       {"rename gone.html x.html", 1, "there is no page named \"gone.html\""},
       {"remove gone.html", 1, "there is no page named \"gone.html\""},
       {"rename about.html x.html --title T", 2, "--title goes with add"},
       {"add", 2, "add takes one page name"},
       {"frobnicate", 2, "unknown action \"frobnicate\""},
   };
   for (const auto& c : kRefusals) {
      const CommandResult r = Pages(c.args, true);
      EXPECT_EQ(r.status, c.status) << c.args;
      EXPECT_TRUE(Has(r.out, c.says)) << c.args << ": " << r.out;
      // Compared inside EXPECT_TRUE so that a mismatch prints the arguments and not two whole
      // project files.
      EXPECT_TRUE(ReadFile(m_file) == three) << c.args;
   }

   // A rename keeps the page's title and players, and its place in the list.
   ASSERT_EQ(Pages("rename index.html home.html").status, 0);
   // The check for a name in use must pass over the page being renamed, or this would be refused
   // as INDEX.html was above.
   ASSERT_EQ(Pages("rename news.htm News.htm").status, 0); // its own name in another case
   ASSERT_EQ(Pages("remove about.html").status, 0);
   // Removing the second page moves the third up to number 2. Its title stays "news", for a rename
   // does not derive it again.
   EXPECT_EQ(Pages("").out, "1. home.html \"Home\" (1 player)\n2. News.htm \"news\" (0 players)\n");
   const std::string site = m_dir / "site";
   ASSERT_EQ(Run("publish " + m_file + " -o " + site).status, 0);
   EXPECT_TRUE(Has(ReadFile(site + "/home.html"), "<div id=\"player1\""));
   EXPECT_TRUE(Has(ReadFile(site + "/News.htm"), "<title>news</title>"));

   // The last page stays.
   ASSERT_EQ(Pages("remove News.htm").status, 0);
   // Taken anew, since the renames and removals have changed the file since the first copy.
   const std::string one = ReadFile(m_file);
   const CommandResult last = Pages("remove home.html", true);
   EXPECT_EQ(last.status, 2);
   EXPECT_TRUE(Has(last.out, "\"home.html\" is the project's only page, which stays")) << last.out;
   EXPECT_TRUE(ReadFile(m_file) == one);
}

// A page named against the rule in a file written elsewhere opens, is refused by publishing,
// and is mended by renaming it.
TEST_F(PagesCommand, APageNamedAgainstTheRuleIsRenamedBeforePublishing)
{
   const std::string whole = ReadFile(m_file);
   project::ProjectData d = project::ParseProject(reinterpret_cast<const BYTE*>(whole.data()), whole.size());
   // The pages command refuses this name, so it is set in the parsed data and written back with
   // FormatProject.
   d.pages[0].fileName = L"other.plp";
   const std::vector<BYTE> planted = project::FormatProject(d);
   // The stream is a temporary, closed at the end of this statement, so the bytes are on file
   // before the publish below starts in another process.
   std::ofstream(m_file, std::ios::binary | std::ios::trunc)
       .write(reinterpret_cast<const char*>(planted.data()), static_cast<std::streamsize>(planted.size()));
   const std::string site = m_dir / "site";
   const CommandResult refused = Run("publish " + m_file + " -o " + site, true);
   EXPECT_EQ(refused.status, 1);
   EXPECT_TRUE(Has(refused.out, "the page file name \"other.plp\" is not a plain file name")) << refused.out;
   EXPECT_TRUE(Has(refused.out, "give the page another with pagelathe pages")) << refused.out;
   EXPECT_FALSE(std::filesystem::exists(site + "/other.plp"));
   // Only the new name has to meet the rule; the old one just has to match a page.
   ASSERT_EQ(Pages("rename other.plp other.html").status, 0);
   ASSERT_EQ(Run("publish " + m_file + " -o " + site).status, 0);
   EXPECT_TRUE(std::filesystem::exists(site + "/other.html"));
}

} // namespace
