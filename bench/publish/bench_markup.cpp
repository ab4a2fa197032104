// GetHtml over growing playlists: throughput in bytes of UTF-8 output per second, and how the
// time scales from 100 to 100,000 tracks. Every track has local audio and cover files, so
// each one takes the full path through the folder lookup and escaping.
#include "PagelatheExtension.h"
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>

namespace {

void FillTracks(CPagelatheExtension& o, int count)
{
   CStringArray folders;
   for (const wchar_t* e : {L"mp3|media", L"ogg|media", L"jpg|images", L"png|images", L"js|scripts", L"css|styles"})
      folders.Add(e);
   o.SetPublishFolders(folders);
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Reserve(count);
   for (int i = 0; i < count; ++i) {
      CString track;
      track.Format(L"C:\\Users\\Me\\Music\\Album %d\\Track %05d.mp3|Song number %d & more|Artist %d|"
                   L"C:\\Users\\Me\\Pictures\\cover-%05d.jpg|Album \"%d\"",
                   i / 12, i, i, i % 97, i, i / 12);
      o.m_Tracks.Add(track);
   }
}

void BM_GetHtml(benchmark::State& state)
{
   CPagelatheExtension o;
   FillTracks(o, static_cast<int>(state.range(0)));
   const std::size_t bytes = o.GetHtml(L"").ToUtf8().size();
   for (auto _ : state) {
      const CString html = o.GetHtml(L"");
      benchmark::DoNotOptimize(html.GetString());
   }
   state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
   state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_GetHtml)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same including the conversion to UTF-8 that the host does before writing the page.
void BM_GetHtmlToUtf8(benchmark::State& state)
{
   CPagelatheExtension o;
   FillTracks(o, static_cast<int>(state.range(0)));
   std::size_t bytes = 0;
   for (auto _ : state) {
      const std::string utf8 = o.GetHtml(L"").ToUtf8();
      bytes = utf8.size();
      benchmark::DoNotOptimize(utf8.data());
   }
   state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_GetHtmlToUtf8)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
   // By default the allocator recycles blocks below 32 MB between iterations, so the smaller
   // playlists write into memory already mapped and the 100,000 track text (216 MB) alone pays
   // for fresh, zeroed pages. Two modes take that difference away, for comparing scaling:
   // --fresh-memory: every large block comes straight from the kernel, as in a host process
   //                 that publishes once;
   // --reuse-memory: every block, the largest too, is recycled between iterations.
   for (int i = 1; i < argc; ++i) {
      std::size_t threshold = 0;
      if (std::strcmp(argv[i], "--fresh-memory") == 0)
         threshold = 256 * 1024;
      else if (std::strcmp(argv[i], "--reuse-memory") == 0)
         threshold = std::size_t(1) << 30;
      else
         continue;
      mallopt(M_MMAP_THRESHOLD, static_cast<int>(threshold));
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(threshold));
      for (int j = i; j + 1 < argc; ++j)
         argv[j] = argv[j + 1];
      --argc;
      break;
   }
   return RunModuleBenchmarks(argc, argv);
}
