// pagelathe preview, run as a user would: the PNG it writes, its options and its errors.
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The host with the module built beside the tests named explicitly.
CommandResult PagelatheWithModule(const std::string& args, bool merge = false)
{
   // The quotes let the module's path hold spaces. Tests that search r.out for an error message
   // pass merge as true.
   return Pagelathe(std::string("--module '") + PLURA_MODULE + "' " + args, merge);
}

class PreviewCommand : public testing::Test {
protected:
   // Keeps every output inside the fixture's own folder, so tests cannot see each other's files.
   std::string Path(const char* name) const { return dir / name; }
   TempFolder dir;
};

QRgb Rgb(unsigned hex)
{
   // qRgb sets the alpha byte to 0xFF, so the comparisons mask both sides with 0xFFFFFF and look
   // at the colour alone.
   return qRgb(int(hex >> 16), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

TEST_F(PreviewCommand, DefaultPlayerAtItsSizes)
{
   // The points lie in the header as the layout places it: y 13 to 55 side by side, and 415 to 457
   // when 420x720 stacks the panels. The resolution changes neither the picture's size nor the
   // header's place.
   struct Case {
      const char* options;
      int width, height;
      int x, y; // a point of the playlist header
   } cases[] = {
       {"", 800, 400, 600, 20},
       {"--size 420x720", 420, 720, 200, 430},
       {"--size 800x400 --dpi 144", 800, 400, 600, 20},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.options);
      const std::string out = Path("out.png");
      const CommandResult r = PagelatheWithModule(std::string("preview ") + c.options + " -o '" + out + "'");
      ASSERT_EQ(r.status, 0);
      // On success the output is exactly the path written and a newline, so a script can use it
      // directly.
      EXPECT_EQ(r.out, out + "\n");
      QImage image(QString::fromStdString(out));
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.width(), c.width);
      EXPECT_EQ(image.height(), c.height);
      EXPECT_EQ(image.pixel(c.x, c.y) & 0xFFFFFF, Rgb(0x3F3D34) & 0xFFFFFF);
      EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu); // the window colour around the player
   }
}

// Every spelling of the output option writes the file it names; "-" is standard output.
TEST_F(PreviewCommand, OutputOptionForms)
{
   // Each form holds one %s, which snprintf replaces with the path; the quotes are for the shell.
   for (const char* form : {"-o '%s'", "-o'%s'", "--output '%s'", "--output='%s'"}) {
      SCOPED_TRACE(form);
      const std::string out = Path("form.png");
      char args[512];
      std::snprintf(args, sizeof args, form, out.c_str());
      ASSERT_EQ(PagelatheWithModule(std::string("preview --size 40x30 ") + args).status, 0);
      EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(40, 30));
      // Without the removal, a form that wrote nothing would pass on the file left by the one
      // before.
      fs::remove(out);
   }
   const CommandResult piped = PagelatheWithModule("preview --size 40x30 -o -");
   ASSERT_EQ(piped.status, 0);
   QImage image;
   // The output must be the PNG alone, since a printed path before it would break the decoding.
   ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(piped.out.data()), int(piped.out.size()), "PNG"));
   EXPECT_EQ(image.size(), QSize(40, 30));
   // The dash must not be taken as the name of a file in the current folder.
   EXPECT_FALSE(fs::exists("-"));
}

TEST_F(PreviewCommand, ProjectPlayerAndBreakpoint)
{
   const std::string project = Path("site.plp");
   ASSERT_EQ(PagelatheWithModule("new '" + project + "'").status, 0);
   // SecondaryColor paints the playlist header, the point read below, so the picture shows whether
   // the project was loaded.
   ASSERT_EQ(PagelatheWithModule("set '" + project + "' SecondaryColor=#102030 ControlSize=60").status, 0);
   const std::string out = Path("p.png");
   const CommandResult r = PagelatheWithModule("preview '" + project + "' --size 800x400 -o '" + out + "'");
   ASSERT_EQ(r.status, 0);
   QImage image(QString::fromStdString(out));
   ASSERT_FALSE(image.isNull());
   EXPECT_EQ(image.pixel(600, 20) & 0xFFFFFF, Rgb(0x102030) & 0xFFFFFF); // the project's colour
   // Without --size the player's own rectangle sets the picture's size.
   ASSERT_EQ(PagelatheWithModule("preview '" + project + "' -o '" + out + "'").status, 0);
   EXPECT_FALSE(QImage(QString::fromStdString(out)).isNull());
   // An unknown breakpoint keeps the current sizes; the command still renders.
   EXPECT_EQ(PagelatheWithModule("preview '" + project + "' --breakpoint 768 -o '" + out + "'").status, 0);
}

TEST_F(PreviewCommand, UsageErrors)
{
   // The file named by -o must not exist after any failure, which the loop checks for every case.
   const std::string out = Path("x.png");
   struct Case {
      const char* args;
      int status;
      const char* message;
   } cases[] = {
       {"preview --size 800", 2, "--size must be WIDTHxHEIGHT"},
       {"preview --size 0x10", 2, "--size must be between"},
       {"preview --size 100000x100000", 2, "--size must be between"},
       {"preview --dpi 0", 2, "--dpi must be between"},
       {"preview --player 2", 2, "--player needs a project FILE"},
       {"preview --bogus", 2, "unknown option \"--bogus\""},
       {"preview a.plp extra", 2, "unexpected argument \"extra\""},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.args);
      const CommandResult r = PagelatheWithModule(std::string(c.args) + " -o '" + out + "'", true);
      EXPECT_EQ(r.status, c.status);
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
      EXPECT_FALSE(fs::exists(out));
   }
   // The command line is valid here and only the file is absent; the test asks for failure without
   // fixing the status.
   const CommandResult missing = PagelatheWithModule("preview '" + Path("none.plp") + "' -o '" + out + "'", true);
   EXPECT_NE(missing.status, 0);
   const CommandResult unwritable = PagelatheWithModule("preview -o '" + Path("no/such/folder/x.png") + "'", true);
   // A failed write gives 1 and not 2, because the options were right. The missing folders are not
   // created for the user.
   EXPECT_EQ(unwritable.status, 1);
   EXPECT_NE(unwritable.out.find("cannot write"), std::string::npos) << unwritable.out;
   // Asking for help counts as success.
   EXPECT_EQ(PagelatheWithModule("preview --help").status, 0);
}

} // namespace
