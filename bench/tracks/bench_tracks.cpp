// "pagelathe tracks site.plp add" with 2,000 tagged MP3 files, timed as the user waits for it
// (the whole process): each file has its own title, artist and album, and every album of 12
// tracks one embedded 20 KB cover, so 167 covers are kept. Each run starts from an empty
// playlist and no covers/ folder. The files lie in a folder under TMPDIR (default /tmp).
#include "support/TaggedAudio.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;
constexpr int kAlbumTracks = 12;

class Library {
public:
   Library()
   {
      std::string pattern = (fs::temp_directory_path() / "plura-bench-tracks-XXXXXX").string();
      if (!::mkdtemp(pattern.data()))
         std::abort();
      m_folder = pattern;
      const std::string sound = m_folder + "/sound.mp3";
      if (!MakeSound(sound))
         std::abort();
      for (int i = 0; i < kFiles; ++i) {
         const int album = i / kAlbumTracks;
         const std::string name = "music/album-" + std::to_string(album) + "/track-" + std::to_string(i) + ".mp3";
         fs::create_directories(fs::path(m_folder + "/" + name).parent_path());
         fs::copy_file(sound, m_folder + "/" + name);
         std::string cover = TinyJpeg("album " + std::to_string(album));
         cover.resize(20 * 1024, 'c');
         if (!WriteTags(m_folder + "/" + name, {"Track " + std::to_string(i),
                                                "Artist " + std::to_string(album % 40),
                                                "Album " + std::to_string(album),
                                                {{cover, true}}}))
            std::abort();
         m_names += " " + name;
      }
      if (Run("new site.plp").status != 0)
         std::abort();
   }
   ~Library()
   {
      std::error_code ignored;
      fs::remove_all(m_folder, ignored);
   }
   CommandResult Run(const std::string& args) const
   {
      return RunCommand("cd '" + m_folder + "' && '" + PAGELATHE_EXE + "' " + args + " >/dev/null");
   }
   const std::string& Names() const { return m_names; }
   std::string Folder() const { return m_folder; }

private:
   std::string m_folder;
   std::string m_names; // every file, relative to the folder, each after a space
};

void BM_AddTaggedFiles(benchmark::State& state)
{
   static const Library library;
   for (auto _ : state) {
      state.PauseTiming();
      fs::remove_all(library.Folder() + "/covers");
      if (library.Run("tracks site.plp clear").status != 0)
         state.SkipWithError("clear failed");
      state.ResumeTiming();
      if (library.Run("tracks site.plp add" + library.Names()).status != 0)
         state.SkipWithError("add failed");
   }
   state.counters["files"] = kFiles;
}
BENCHMARK(BM_AddTaggedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
