// Writes a project of one page holding players at given places, for the browser suite's layout
// cases, which the host's commands cannot arrange (they place no second player).
//
//    layout_project FILE BREAKPOINTS PLACE...
//
// BREAKPOINTS is a comma-separated list of widths ("-" for none); each PLACE is one player's
// rectangle "left,top,right,bottom", followed by its places at breakpoints, each
// "@breakpoint=left,top,right,bottom". The players are "player1", "player2"... at their defaults,
// made as the design view's Place makes them.
#include "host/ModuleLoader.h"
#include "host/project/ProjectFile.h"

#include <cstdio>
#include <sstream>

namespace {

std::vector<LONG> Numbers(const std::string& text)
{
   std::vector<LONG> numbers;
   std::stringstream in(text);
   for (std::string part; std::getline(in, part, ',');)
      numbers.push_back(std::stoi(part));
   return numbers;
}

RECT RectOf(const std::string& text)
{
   const std::vector<LONG> n = Numbers(text);
   if (n.size() != 4)
      throw std::invalid_argument("a place is left,top,right,bottom: " + text);
   return RECT{n[0], n[1], n[2], n[3]};
}

} // namespace

int main(int argc, char** argv)
{
   if (argc < 4) {
      std::fprintf(stderr, "usage: layout_project FILE BREAKPOINTS PLACE...\n");
      return 2;
   }
   try {
      const ExtensionModule module(ExtensionModule::DefaultPath());
      const project::ProjectLock lock(argv[1]);
      project::Project p = project::Project::New(module);
      project::Page& page = p.pages.front();
      if (std::string(argv[2]) != "-")
         for (LONG width : Numbers(argv[2]))
            page.breakpoints.push_back(width);
      for (int i = 3; i < argc; ++i) {
         project::Player& player = i == 3 ? *page.players.front() : p.AddPlayer(page);
         std::stringstream parts(argv[i]);
         std::string part;
         std::getline(parts, part, '@');
         player.rect = RectOf(part);
         while (std::getline(parts, part, '@')) {
            const std::size_t equals = part.find('=');
            player.places.push_back({std::stoi(part.substr(0, equals)), RectOf(part.substr(equals + 1))});
         }
         player.object->Move(&player.rect);
      }
      p.Save(lock);
   } catch (const std::exception& e) {
      std::fprintf(stderr, "layout_project: %s\n", e.what());
      return 1;
   }
   return 0;
}
