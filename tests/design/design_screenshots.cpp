// Pictures of the design view for looking at: two players on a page, one of them selected
// with its handles, and the page at a second breakpoint.
//
//    design_screenshots DIR    writes design-two-players.png, design-selected.png and
//                              design-breakpoint.png into DIR
#include "host/ModuleLoader.h"
#include "host/design/DesignDocument.h"
#include "host/design/DesignWindow.h"
#include "host/design/PageCanvas.h"
#include "platform/wnd/Application.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: design_screenshots DIR\n");
      return 2;
   }
   const std::string dir = argv[1];
   std::filesystem::create_directories(dir);
   int n = 1;
   char name[] = "design_screenshots";
   char* args[] = {name, nullptr};
   if (!StartWindowApplication(n, args))
      return 1;
   ExtensionModule module(PLURA_MODULE_FILE);

   // A Full player at its default size and a Compact one beside it.
   const std::string file = dir + "/screenshots.plp";
   {
      project::Project p = project::Project::New(module);
      project::Page& page = p.pages.front();
      project::Player& compact = p.AddPlayer(page);
      compact.object->m_Layout = 1;
      compact.rect = RECT{900, 20, 1320, 660};
      page.breakpoints = {1024, 600};
      // Smaller sizes for 600 px, stored as the properties dialog's OK stores them there.
      for (const auto& player : page.players) {
         player->object->LoadBreakpointData(600, 0);
         player->object->m_FontSize = 8;
         player->object->m_CoverSize = 120;
         player->object->m_ControlSize = 30;
         player->object->m_Padding = 12;
         project::CommitAsDialogOk(module, *player->object);
         player->object->LoadBreakpointData(-1, 0);
      }
      p.Save(project::ProjectLock(file));
   }
   design::DesignDocument document(module, file);
   design::DesignWindow window(document);
   window.resize(1560, 780);
   window.show();
   (void)QTest::qWaitForWindowExposed(&window);
   const auto shoot = [&](const char* png) {
      QApplication::processEvents();
      const std::string path = dir + "/" + png;
      if (!window.grab().save(QString::fromStdString(path)))
         return false;
      std::printf("%s\n", path.c_str());
      return true;
   };
   bool ok = shoot("design-two-players.png");
   window.Canvas().Select(2);
   ok = shoot("design-selected.png") && ok;
   window.SwitchBreakpoint(600);
   ok = shoot("design-breakpoint.png") && ok;
   std::filesystem::remove(file);
   return ok ? 0 : 1;
}
