// How long one Draw of the default player takes, into an 800 × 400 memory context, and the
// two halves apart: building the operation list, and replaying it.
#include "bench/support/BenchMain.h"
#include "preview/PreviewRenderer.h"
#include "tests/support/MemoryCanvas.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_DrawDefaultPlayer(benchmark::State& state)
{
   CPagelatheExtension player;
   MemoryCanvas target(800, 400);
   const RECT rect{0, 0, 800, 400};
   player.Draw(target.dc, &rect); // the first call resolves the fonts
   for (auto _ : state)
      player.Draw(target.dc, &rect);
}
BENCHMARK(BM_DrawDefaultPlayer)->Unit(benchmark::kMicrosecond)->Apply(ReportAggregatesOf<5>);

void BM_BuildPlan(benchmark::State& state)
{
   CPagelatheExtension player;
   MemoryCanvas target(800, 400);
   const RECT rect{0, 0, 800, 400};
   const preview::Input input = preview::MakeInput(player, target.dc, rect);
   for (auto _ : state)
      benchmark::DoNotOptimize(preview::BuildPreview(input));
}
BENCHMARK(BM_BuildPlan)->Unit(benchmark::kMicrosecond);

void BM_ReplayPlan(benchmark::State& state)
{
   CPagelatheExtension player;
   MemoryCanvas target(800, 400);
   const RECT rect{0, 0, 800, 400};
   const preview::Plan plan = preview::BuildPreview(preview::MakeInput(player, target.dc, rect));
   for (auto _ : state)
      preview::ReplayPreview(plan, target.dc, player);
}
BENCHMARK(BM_ReplayPlan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
   if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
   QGuiApplication app(argc, argv);
   return RunModuleBenchmarks(argc, argv);
}
