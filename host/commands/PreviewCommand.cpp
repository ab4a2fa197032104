// pagelathe preview: a player's design view rendered to a PNG, as the host's page editor would
// show it, with no display needed.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiStartup.h"

#include <cstdio>
#include <optional>

namespace {

// Large enough for any page, small enough that a typing slip cannot ask for gigabytes.
constexpr int kMaxSide = 8192;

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

// Draws the object into a fresh image of the window colour and writes it out.
void Render(CPagelatheExtension& object, SIZE size, int dpi, const std::string& out)
{
   CDC dc;
   CBitmap bitmap;
   if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
      throw std::runtime_error("cannot make an image of " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
   GdiSetDeviceCaps(dc, LOGPIXELSX, dpi);
   GdiSetDeviceCaps(dc, LOGPIXELSY, dpi);
   CBitmap* old = dc.SelectObject(&bitmap);
   dc.FillSolidRect(0, 0, size.cx, size.cy, GetSysColor(COLOR_WINDOW));
   const RECT rect{0, 0, size.cx, size.cy};
   object.Draw(dc, &rect);
   dc.SelectObject(old);
   if (!GdiSaveBitmapPng(bitmap, out.c_str()))
      throw std::runtime_error("cannot write \"" + out + "\"");
}

int RunPreview(CommandContext& context)
{
   std::vector<std::string>& args = context.args;
   std::string out = "preview.png";
   if (auto o = TakeOption(args, "-o"))
      out = *o;
   else if (auto o2 = TakeOption(args, "--output"))
      out = *o2;
   std::optional<SIZE> size;
   if (auto s = TakeOption(args, "--size"))
      size = ParseSize(*s);
   std::optional<int> breakpoint;
   if (auto b = TakeOption(args, "--breakpoint"))
      breakpoint = ParseInt(*b, "--breakpoint");
   int dpi = 96;
   if (auto d = TakeOption(args, "--dpi")) {
      dpi = ParseInt(*d, "--dpi");
      if (dpi < 24 || dpi > 960)
         throw UsageError("--dpi must be between 24 and 960");
   }
   const std::optional<int> playerId = project::TakePlayerOption(args);
   std::optional<std::string> file;
   if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
      file = args[0];
      args.erase(args.begin());
   }
   if (!args.empty())
      throw UsageError("unexpected argument \"" + args[0] + "\"");
   if (playerId && !file)
      throw UsageError("--player needs a project FILE");

   CGdiStartup gdi;
   if (!file) {
      ExtensionObject object(context.Module());
      if (breakpoint)
         object->LoadBreakpointData(*breakpoint, 0);
      Render(*object, size.value_or(SIZE{800, 400}), dpi, out);
   } else {
      project::Project p = project::Project::Load(context.Module(), *file);
      project::Player& player = p.SelectPlayer(playerId ? &*playerId : nullptr);
      if (breakpoint)
         player.object->LoadBreakpointData(*breakpoint, 0);
      SIZE sz{RectWidth(player.rect), RectHeight(player.rect)};
      if (size)
         sz = *size;
      else if (sz.cx < 1 || sz.cy < 1 || sz.cx > kMaxSide || sz.cy > kMaxSide)
         throw UsageError("the player's rectangle is " + std::to_string(sz.cx) + "x" + std::to_string(sz.cy) +
                          "; give --size WIDTHxHEIGHT");
      Render(*player.object, sz, dpi, out);
   }
   std::printf("%s\n", out.c_str());
   return 0;
}

const CommandRegistrar kPreview{{
    "preview",
    "render a player's design view to a PNG",
    "usage: pagelathe preview [PROJECT] [--player ID] [-o FILE.png] [--size WxH] [--breakpoint N] [--dpi N]\n\n"
    "Draws a player as the host's design view shows it (the module's Draw into a device context)\n"
    "and writes the picture as a PNG; no display is needed. Without PROJECT the player has its\n"
    "defaults; with PROJECT it is the project's only player, or the one --player names, at the size\n"
    "of its rectangle on the page.\n\n"
    "  -o FILE.png       where to write (default preview.png); the path is printed when done\n"
    "  --size WxH        the rectangle drawn into, in pixels (default 800x400, or the player's)\n"
    "  --breakpoint N    switch the player to breakpoint N first, as the page editor does\n"
    "  --dpi N           the vertical and horizontal resolution the context reports (default 96)\n",
    RunPreview,
}};

} // namespace
