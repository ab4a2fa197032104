// Pictures of the design view for looking at, and for the manual: two players on a page, one of
// them selected with its handles, both selected, a drag snapping to the other's edge with its
// guide line, the page zoomed out, and the page at a second breakpoint.
//
//    design_screenshots DIR    writes design-two-players.png, design-selected.png,
//                              design-multi-select.png, design-snap-guide.png, design-zoom.png
//                              and design-breakpoint.png into DIR (the manual's pictures of
//                              the gestures are these, in docs/manual)
#include "host/ModuleLoader.h"
#include "host/design/DesignDocument.h"
#include "host/design/DesignWindow.h"
#include "host/design/PageCanvas.h"
#include "platform/wnd/Application.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: design_screenshots DIR\n");
      return 2;
   }
   // Renders without a display unless a platform is asked for.
   ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
   design::PageCanvas& canvas = window.Canvas();
   canvas.Select(2);
   ok = shoot("design-selected.png") && ok;
   canvas.SelectAll();
   ok = shoot("design-multi-select.png") && ok;
   // The compact player dragged up and left, until its top meets the other's top: the guide
   // shows along it. Escape puts it back.
   canvas.Select(2);
   const QPoint grip(1100, 300);
   QTest::mousePress(&canvas, Qt::LeftButton, {}, grip);
   QTest::mouseEvent(QTest::MouseMove, &canvas, Qt::NoButton, {}, grip + QPoint(-20, -4));
   ok = shoot("design-snap-guide.png") && ok;
   QTest::keyClick(&canvas, Qt::Key_Escape);
   QTest::mouseRelease(&canvas, Qt::LeftButton, {}, grip + QPoint(-20, -4));
   canvas.SetZoom(0.5);
   ok = shoot("design-zoom.png") && ok;
   canvas.SetZoom(1.0);
   window.SwitchBreakpoint(600);
   ok = shoot("design-breakpoint.png") && ok;
   std::filesystem::remove(file);
   return ok ? 0 : 1;
}
