// pagelathe icons, run as a user runs it: the lines it prints, the page it writes, its errors.
#include "support/RunCommand.h"
#include "tests/icons/IconTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Stops just inside the opening quote of the path's d attribute. Adding M therefore checks that
// outline data begins there with a move, while adding the closing quote and tags spells an icon
// with an empty path.
const std::string kSvgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\" aria-hidden=\"true\" "
                             "focusable=\"false\"><path d=\"";

TEST(IconsCommand, PrintsGlyphCodeAndElementPerIcon)
{
   const CommandResult r = Pagelathe("icons play cog 'step-forward'");
   ASSERT_EQ(r.status, 0);
   std::istringstream lines(r.out);
   std::string play, cog, next;
   std::getline(lines, play);
   std::getline(lines, cog);
   std::getline(lines, next);
   // rfind with position 0 can match only at the start, so this is a prefix test: the outline
   // after the first M is left open.
   EXPECT_EQ(play.rfind("play\tU+F04B\t" + kSvgHead + "M", 0), 0u) << play;
   // An icon without a code still gets its line, compared whole: a dash in the code column and an
   // empty path.
   EXPECT_EQ(cog, "cog\t-\t" + kSvgHead + "\"/></svg>");
   EXPECT_EQ(next.rfind("step-forward\tU+F051\t" + kSvgHead + "M", 0), 0u) << next;
}

TEST(IconsCommand, OtherFontsFromALibraryAndAPage)
{
   TempLibrary lib;
   lib.CopyFont("Glyphicons Halflings/g.ttf", kGlyphiconsFile);
   const std::string page = lib.Path("icons.html").string();
   // The family name contains a space, so it is quoted to arrive as one argument.
   const CommandResult r = Pagelathe("icons --font 'Glyphicons Halflings' --library '" + lib.Path("").string() +
                                     "' --html '" + page + "' e072 zzz");
   ASSERT_EQ(r.status, 0) << r.out;
   EXPECT_NE(r.out.find("e072\tU+E072\t" + kSvgHead + "M"), std::string::npos) << r.out;
   // Unknown to the preview's lookup, U+F100 to the SVG conversion, which this font lacks.
   EXPECT_NE(r.out.find("zzz\t-\t" + kSvgHead + "\"/></svg>"), std::string::npos) << r.out;
   std::ifstream in(page);
   const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   EXPECT_NE(html.find("<h1>Glyphicons Halflings (GLYPHICONS Halflings)</h1>"), std::string::npos);
   EXPECT_NE(html.find("<td>e072</td><td>U+E072</td><td>" + kSvgHead + "M"), std::string::npos);
}

TEST(IconsCommand, HelpAndErrors)
{
   const CommandResult help = Pagelathe("icons --help");
   EXPECT_EQ(help.status, 0);
   EXPECT_NE(help.out.find("usage: pagelathe icons"), std::string::npos);
   // In order: no icon named, an unknown option, an option lacking its value, and a page path
   // whose folder does not exist.
   for (const char* args : {"icons", "icons --bogus play", "icons --font", "icons --html /no/such/dir/x.html play"}) {
      SCOPED_TRACE(args);
      const CommandResult r = Pagelathe(args, true);
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.out.find("pagelathe: "), std::string::npos) << r.out;
   }
}

} // namespace
