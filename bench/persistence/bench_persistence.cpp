// Storing and loading a player record of 1,000 and 100,000 tracks, with a memcpy of the same
// number of bytes as the yardstick. Bytes per second count record bytes; "per_track" gives the
// time per track so the two sizes can be compared for linear growth.
#include "PagelatheExtension.h"
#include "bench/support/BenchMain.h"
#include "platform/afx/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<CPagelatheExtension> PlayerWithTracks(int count)
{
   auto p = std::make_unique<CPagelatheExtension>();
   p->m_Tracks.RemoveAll();
   CString track;
   for (int i = 0; i < count; ++i) {
      track.Format(L"https://example.org/audio/track-%06d.mp3|Title number %d|Some Artist|"
                   L"https://example.org/covers/cover-%06d.jpg|An Album",
                   i, i, i);
      p->m_Tracks.Add(track);
   }
   return p;
}

void PerTrack(benchmark::State& state, int tracks)
{
   state.counters["per_track"] = benchmark::Counter(
       static_cast<double>(tracks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Store(benchmark::State& state)
{
   const int tracks = static_cast<int>(state.range(0));
   auto p = PlayerWithTracks(tracks);
   std::size_t bytes = 0;
   for (auto _ : state) {
      std::vector<BYTE> record = StoreObjectBytes(*p);
      bytes = record.size();
      benchmark::DoNotOptimize(record.data());
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
   state.counters["record_bytes"] = static_cast<double>(bytes);
   PerTrack(state, tracks);
}

void BM_Load(benchmark::State& state)
{
   const int tracks = static_cast<int>(state.range(0));
   const std::vector<BYTE> record = StoreObjectBytes(*PlayerWithTracks(tracks));
   // One object per iteration, made outside the timing: a host loads into a fresh object.
   for (auto _ : state) {
      state.PauseTiming();
      auto p = std::make_unique<CPagelatheExtension>();
      state.ResumeTiming();
      LoadObjectBytes(*p, record);
      benchmark::DoNotOptimize(p->m_Tracks.GetSize());
      state.PauseTiming();
      p.reset();
      state.ResumeTiming();
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
   state.counters["record_bytes"] = static_cast<double>(record.size());
   PerTrack(state, tracks);
}

void BM_Memcpy(benchmark::State& state)
{
   const std::vector<BYTE> record = StoreObjectBytes(*PlayerWithTracks(static_cast<int>(state.range(0))));
   std::vector<BYTE> copy(record.size());
   for (auto _ : state) {
      std::memcpy(copy.data(), record.data(), record.size());
      benchmark::ClobberMemory();
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}

BENCHMARK(BM_Store)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
   setenv("QT_QPA_PLATFORM", "offscreen", 1);
   return RunModuleBenchmarks(argc, argv);
}
