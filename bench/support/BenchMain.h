// What every benchmark program shares: running the benchmarks between the module's attach and
// detach, and the repeated runs whose aggregates (the median among them) are reported for
// timings noisy enough that one run says little.
#pragma once

#include "extension/ModuleStartup.h"

#include <benchmark/benchmark.h>

// Attaches the module as its load hook does, so objects find their bitmaps and dialogs, then
// runs the benchmarks the command line selects. Non-zero when the module cannot start.
inline int RunModuleBenchmarks(int argc, char** argv)
{
   if (!PluraModuleAttach())
      return 1;
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   PluraModuleDetach();
   return 0;
}

// For BENCHMARK(...)->Apply(ReportAggregatesOf<N>): N runs, only their mean, median and spread.
template <int Runs> void ReportAggregatesOf(benchmark::internal::Benchmark* b)
{
   b->Repetitions(Runs)->ReportAggregatesOnly(true);
}
