// The whole publish of one player with 1,000 local tracks of 200 KB each (the host's page
// writer driving the module in this process): a first publish into an empty folder, and
// publishing the unchanged site again, which finds every copy already there. The files lie in
// a folder under TMPDIR (default /tmp); publish_vs_cp.sh sets the same against cp.
#include "PagelatheExtension.h"
#include "bench/support/BenchMain.h"
#include "host/publish/SiteWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTracks = 1000;
constexpr std::size_t kTrackSize = 200 * 1024;

// The sources, written once for every benchmark, and removed at exit.
class Sources {
public:
   Sources()
   {
      std::string pattern = (fs::temp_directory_path() / "plura-bench-publish-XXXXXX").string();
      if (!::mkdtemp(pattern.data()))
         std::abort();
      m_folder = pattern;
      std::mt19937_64 random(1);
      std::string bytes(kTrackSize, '\0');
      fs::create_directories(m_folder + "/music");
      for (int i = 0; i < kTracks; ++i) {
         for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            const std::uint64_t r = random();
            std::memcpy(&bytes[at], &r, 8);
         }
         std::ofstream(Track(i), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
   }
   ~Sources()
   {
      std::error_code ignored;
      fs::remove_all(m_folder, ignored);
   }
   std::string Track(int i) const { return m_folder + "/music/track-" + std::to_string(i) + ".mp3"; }
   std::string Output() const { return m_folder + "/site"; }

private:
   std::string m_folder;
};

const Sources& TheSources()
{
   static const Sources sources;
   return sources;
}

std::unique_ptr<CPagelatheExtension> PlayerOfAllTracks()
{
   auto o = std::make_unique<CPagelatheExtension>();
   o->m_Tracks.RemoveAll();
   for (int i = 0; i < kTracks; ++i)
      o->m_Tracks.Add(CString::FromUtf8(TheSources().Track(i)) + L"|Track " + CString::FromUtf8(std::to_string(i)) +
                      L"|Bench|");
   return o;
}

PublishResult Publish(CPagelatheExtension& o)
{
   const Site site{DefaultPublishSettings(), {{"index.html", "Bench", {}, {{"player1", {20, 20, 880, 480}, &o, {}}}}}};
   const std::string jquery = std::string(PLURA_SOURCE_TREE) + "/node_modules/jquery/dist/jquery.min.js";
   return PublishSite(site, {TheSources().Output(), jquery, nullptr, {}});
}

void BM_FirstPublish(benchmark::State& state)
{
   auto o = PlayerOfAllTracks();
   for (auto _ : state) {
      state.PauseTiming();
      fs::remove_all(TheSources().Output());
      ::sync();
      state.ResumeTiming();
      const PublishResult r = Publish(*o);
      if (r.tracksCopied != kTracks || r.copiesSkipped != 0 || !r.errors.empty())
         state.SkipWithError("the first publish did not copy every track");
   }
}

void BM_PublishAgainUnchanged(benchmark::State& state)
{
   auto o = PlayerOfAllTracks();
   fs::remove_all(TheSources().Output());
   Publish(*o);
   ::sync();
   for (auto _ : state) {
      const PublishResult r = Publish(*o);
      if (r.copiesSkipped != kTracks || !r.errors.empty())
         state.SkipWithError("publishing again did not skip every unchanged copy");
   }
}

BENCHMARK(BM_FirstPublish)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Apply(ReportAggregatesOf<3>);
BENCHMARK(BM_PublishAgainUnchanged)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Apply(ReportAggregatesOf<3>);

} // namespace

int main(int argc, char** argv)
{
   return RunModuleBenchmarks(argc, argv);
}
