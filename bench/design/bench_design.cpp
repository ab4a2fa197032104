// How fast the design view answers on a page of 20 players: one step of a drag (the mouse
// moves, the player is told with Move, and what changed is repainted), a repaint of the whole
// page, and opening the window on the project until its first paint is done; and on a page of
// 200 players, one step of dragging 20 selected ones together (it should stay under 16 ms, a
// frame at 60 Hz). Runs offscreen; the module is loaded with dlopen as the host loads it.
#include "bench/support/BenchMain.h" // ReportAggregatesOf; its main is for a linked module, not this one
#include "host/ModuleLoader.h"
#include "host/design/DesignDocument.h"
#include "host/design/DesignWindow.h"
#include "host/design/PageCanvas.h"
#include "platform/wnd/Application.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPlayers = 20;

const ExtensionModule& Module()
{
   static ExtensionModule module(PLURA_MODULE_FILE);
   return module;
}

// Five columns of four players at their smallest Full size, all within one window.
const std::string& ProjectWithTwentyPlayers()
{
   static const std::string path = [] {
      const std::string file =
          (std::filesystem::temp_directory_path() / ("bench-design-" + std::to_string(::getpid()) + ".plp")).string();
      project::Project p = project::Project::New(Module());
      project::Page& page = p.pages.front();
      while (page.players.size() < kPlayers)
         p.AddPlayer(page);
      for (int i = 0; i < kPlayers; ++i) {
         project::Player& player = *page.players[static_cast<std::size_t>(i)];
         const int left = 20 + (i % 5) * 370, top = 20 + (i / 5) * 460;
         player.rect = RECT{left, top, left + 340, top + 440};
         player.object->Move(&player.rect);
      }
      p.Save(project::ProjectLock(file));
      return file;
   }();
   return path;
}

// Twenty columns of ten rows of players at their smallest Full size, 200 in all.
const std::string& ProjectWithTwoHundredPlayers()
{
   static const std::string path = [] {
      const std::string file =
          (std::filesystem::temp_directory_path() / ("bench-design-200-" + std::to_string(::getpid()) + ".plp"))
              .string();
      project::Project p = project::Project::New(Module());
      project::Page& page = p.pages.front();
      while (page.players.size() < 200)
         p.AddPlayer(page);
      for (int i = 0; i < 200; ++i) {
         project::Player& player = *page.players[static_cast<std::size_t>(i)];
         const int left = 20 + (i % 20) * 350, top = 20 + (i / 20) * 470;
         player.rect = RECT{left, top, left + 340, top + 460};
         player.object->Move(&player.rect);
      }
      p.Save(project::ProjectLock(file));
      return file;
   }();
   return path;
}

struct OpenWindow {
   explicit OpenWindow(const std::string& file = ProjectWithTwentyPlayers())
       : document(Module(), file), window(document)
   {
      window.resize(1980, 1960);
      window.show();
      (void)QTest::qWaitForWindowExposed(&window);
      QApplication::processEvents();
   }
   design::DesignDocument document;
   design::DesignWindow window;
};

// One step of dragging a player in the middle of the page: the mouse event, Move, and the
// repaint of the player's old and new place (with the neighbours it overlaps there).
void BM_DragStepOnTwentyPlayers(benchmark::State& state)
{
   OpenWindow open;
   design::PageCanvas& canvas = open.window.Canvas();
   const RECT& r = open.document.Page().players[7]->rect;
   QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
   QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
   int step = 4;
   for (auto _ : state) {
      at += QPoint(step, step);
      step = -step;
      // Alt holds snapping off, so that every step moves the player.
      QTest::mouseEvent(QTest::MouseMove, &canvas, Qt::NoButton, Qt::AltModifier, at);
      QApplication::processEvents(); // the pending repaint, as the event loop runs it
   }
   QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
}
BENCHMARK(BM_DragStepOnTwentyPlayers)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<10>);

// One step of dragging 20 selected players (a block of five by four, as the window shows them)
// on a page of 200: the mouse event, Move for each, and the repaint of their old and new places.
void BM_DragTwentySelectedOnTwoHundred(benchmark::State& state)
{
   OpenWindow open(ProjectWithTwoHundredPlayers());
   design::PageCanvas& canvas = open.window.Canvas();
   std::vector<int> ids;
   for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 5; ++column)
         ids.push_back(open.document.Page().players[static_cast<std::size_t>(row * 20 + column)]->id);
   canvas.SelectMany(ids);
   QApplication::processEvents();
   const RECT& r = open.document.Page().players[21]->rect;
   QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
   QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
   int step = 4;
   for (auto _ : state) {
      at += QPoint(step, step);
      step = -step;
      QTest::mouseEvent(QTest::MouseMove, &canvas, Qt::NoButton, Qt::AltModifier, at);
      QApplication::processEvents();
   }
   QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
   if (canvas.Selection().size() != ids.size())
      state.SkipWithError("the drag did not keep the 20 players selected");
}
BENCHMARK(BM_DragTwentySelectedOnTwoHundred)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<10>);

// Every player drawn again (after a breakpoint switch or an undo).
void BM_RepaintTwentyPlayers(benchmark::State& state)
{
   OpenWindow open;
   design::PageCanvas& canvas = open.window.Canvas();
   for (auto _ : state)
      canvas.repaint();
}
BENCHMARK(BM_RepaintTwentyPlayers)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<10>);

// From the project file to the window's first paint: 20 objects made and loaded through the
// module, the window built, shown and painted.
void BM_OpenWindowOnTwentyPlayers(benchmark::State& state)
{
   ProjectWithTwentyPlayers();
   for (auto _ : state) {
      auto open = std::make_unique<OpenWindow>();
      benchmark::DoNotOptimize(open.get());
      state.PauseTiming();
      open.reset();
      QApplication::processEvents();
      state.ResumeTiming();
   }
}
BENCHMARK(BM_OpenWindowOnTwentyPlayers)->Unit(benchmark::kMillisecond)->Apply(ReportAggregatesOf<10>);

} // namespace

int main(int argc, char** argv)
{
   qputenv("QT_QPA_PLATFORM", "offscreen");
   int n = 1;
   char name[] = "bench_design";
   char* args[] = {name, nullptr};
   if (!StartWindowApplication(n, args))
      return 1;
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   std::filesystem::remove(ProjectWithTwentyPlayers());
   std::filesystem::remove(ProjectWithTwoHundredPlayers());
   return 0;
}
