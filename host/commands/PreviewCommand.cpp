// pagelathe preview: a player's design view rendered to a PNG, as the host's page editor would
// show it, with no display needed.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiStartup.h"
#include "platform/kernel/ReplaceFile.h"

#include <cstdio>
#include <optional>

namespace {

// Large enough for any page, small enough that a typing slip cannot ask for gigabytes.
constexpr int kMaxSide = 8192;

// Reads "800x400" or "800X400" as 800 by 400. The limit holds for each side, so 8192x8192 is the
// largest picture and 8193x1 is refused.
SIZE ParseSize(const std::string& text)
{
   const auto x = text.find_first_of("xX");
   if (x == std::string::npos)
      throw UsageError("--size must be WIDTHxHEIGHT, such as 800x400");
   const int w = ParseInt(text.substr(0, x), "the width of --size");
   const int h = ParseInt(text.substr(x + 1), "the height of --size");
   if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
      throw UsageError("--size must be between 1x1 and " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide));
   return {w, h};
}

// Draws the object into a fresh image of the window colour and writes it out: through the safe
// write, or to standard output for "-".
void Render(CPagelatheExtension& object, SIZE size, int dpi, const std::string& out)
{
   CDC dc;
   CBitmap bitmap;
   // The bitmap is made only if the context was, as it is created to match it.
   if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
      throw std::runtime_error("cannot make an image of " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
   // Set before Draw, so that the object sees the wanted resolution whenever it asks the context.
   // The picture's size in pixels stays the same.
   GdiSetDeviceCaps(dc, LOGPIXELSX, dpi);
   GdiSetDeviceCaps(dc, LOGPIXELSY, dpi);
   // The previous bitmap is remembered because it has to go back into the context before ours is
   // read and destroyed.
   CBitmap* old = dc.SelectObject(&bitmap);
   // A new bitmap has no defined background, so whatever Draw leaves uncovered would otherwise be
   // arbitrary.
   dc.FillSolidRect(0, 0, size.cx, size.cy, GetSysColor(COLOR_WINDOW));
   const RECT rect{0, 0, size.cx, size.cy};
   object.Draw(dc, &rect);
   // Takes our bitmap out of the context before it is encoded. It is declared after dc and so
   // destroyed first, and GDI does not delete a bitmap that is still selected.
   dc.SelectObject(old);
   std::vector<BYTE> png;
   if (!GdiEncodeBitmapPng(bitmap, png))
      throw std::runtime_error("cannot make the PNG of " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
   if (out == "-") {
      std::fwrite(png.data(), 1, png.size(), stdout);
      return;
   }
   const ReplaceResult written = ReplaceFileContent(out, png.data(), png.size());
   if (!written)
      throw std::runtime_error("cannot write \"" + out + "\": " + written.Message());
}

// Checks the options, then draws either a fresh object at its defaults or a player of a loaded
// project. Both paths end in Render. The project is never saved, so a breakpoint switched here
// changes the picture and not the file.
int RunPreview(CommandContext& context)
{
   std::vector<std::string>& args = context.operands;
   const std::string out = context.Value("--output").value_or("preview.png");
   std::optional<SIZE> size;
   if (auto s = context.Value("--size"))
      size = ParseSize(*s);
   const std::optional<int> breakpoint = context.Number("--breakpoint");
   const int dpi = context.Number("--dpi").value_or(96);
   if (dpi < 24 || dpi > 960)
      throw UsageError("--dpi must be between 24 and 960");
   const bool playerGiven = context.Flag(project::kPlayerOption.name);
   std::optional<std::string> file;
   // An empty operand or one that starts with "-" is not taken as the project. It stays in args,
   // where the check below refuses it.
   if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
      file = args[0];
      args.erase(args.begin());
   }
   RefuseOperandsAfter(args, 0);
   // Without a project there is only the default object, so there would be no player to select.
   if (playerGiven && !file)
      throw UsageError("--player needs a project FILE");

   // Declared before the object and the project, so that GDI is up while they are made and drawn
   // and is shut down only after they are gone.
   CGdiStartup gdi;
   if (!file) {
      ExtensionObject object(context.Module());
      // Done before drawing, as it may change the sizes Draw works with.
      if (breakpoint)
         object->LoadBreakpointData(*breakpoint, 0);
      Render(*object, size.value_or(SIZE{800, 400}), dpi, out);
   } else {
      project::Project p = project::Project::Load(context.Module(), *file);
      project::Player& player = project::SelectPlayer(p, context);
      if (breakpoint)
         player.object->LoadBreakpointData(*breakpoint, 0);
      // The rectangle gives only the size here. The player's place on the page plays no part, as
      // Render draws from 0,0.
      SIZE sz{RectWidth(player.rect), RectHeight(player.rect)};
      // --size has already passed the limits in ParseSize, but the stored rectangle has not, so it
      // is tested here: a player 9000 wide is refused until a size is given.
      if (size)
         sz = *size;
      else if (sz.cx < 1 || sz.cy < 1 || sz.cx > kMaxSide || sz.cy > kMaxSide)
         throw UsageError("the player's rectangle is " + std::to_string(sz.cx) + "x" + std::to_string(sz.cy) +
                          "; give --size WIDTHxHEIGHT");
      Render(*player.object, sz, dpi, out);
   }
   // With "-" the picture itself is on standard output, and a path printed after it would end up
   // in the PNG data.
   if (out != "-" && !context.Flag("--quiet"))
      std::printf("%s\n", out.c_str());
   return 0;
}

const CommandRegistrar kPreview{{
    "preview",
    "render a player's design view to a PNG",
    {"[PROJECT]"},
    {{project::kPlayerOption.name, 0, OptionValue::Number, "ID", "the player to draw, when the project holds several"},
     {"--output", 'o', OptionValue::File, "FILE.png", "where to write (default preview.png; \"-\": standard output)"},
     {"--size", 0, OptionValue::Text, "WxH", "the rectangle drawn into, in pixels (default 800x400, or the player's)"},
     {"--breakpoint", 0, OptionValue::Number, "N", "switch the player to breakpoint N first, as the page editor does"},
     {"--dpi", 0, OptionValue::Number, "N", "the horizontal and vertical resolution the context reports (default 96)"},
     {"--quiet", 'q', OptionValue::None, nullptr, "do not print the path written"}},
    "Draws a player as the host's design view shows it (the module's Draw into a device context)\n"
    "and writes the picture as a PNG; no display is needed. Without PROJECT the player has its\n"
    "defaults; with PROJECT it is the project's only player, or the one --player names, at the size\n"
    "of its rectangle on the page. The path written is printed when done.\n",
    RunPreview,
}};

} // namespace
