// Speed of the icon fonts: tokenizing a 1 MB icon map (jsmn, the reference tokenizer, on the
// same map in the same run, in its default mode and in its parent-link mode), building its tree
// (with the memory the reader keeps between documents, and without), one SVG conversion and a
// player's seven, the same seven paths written by opentype.js in one Node process, and a glyph
// cache hit.
#include "PagelatheExtension.h"
#include "icons/IconCatalogue.h"
#include "icons/JsonReader.h"

#include "bench/icons/FreeTypePeer.h"
#include "bench/icons/JsmnPeer.h"
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace icons;

namespace {

constexpr const char* kFontAwesomeDir = "/usr/share/fonts/truetype/font-awesome/";
const wchar_t* const kPlayerIcons[] = {L"repeat",       L"step-backward", L"play",     L"pause",
                                       L"step-forward", L"random",        L"volume-up"};

// An icon map of about 1 MB in the shape icon font tools write: codes to entries with a name,
// a numeric code and a list of search terms.
const std::string& MapBytes()
{
   static const std::string bytes = [] {
      std::string text = "{\n  \"name\": \"Bench Icons\",\n  \"icons\": {\n";
      char entry[256];
      for (int i = 0; text.size() < 1000000; ++i) {
         std::snprintf(
             entry, sizeof entry,
             "%s    \"%04x\": {\"name\": \"icon-%d &amp; more\", \"code\": %d, \"tags\": [\"t%d\", \"u%d\", true]}",
             i ? ",\n" : "", 0xE000 + i % 0x1000, i, 0xE000 + i, i % 97, i % 13);
         text += entry;
      }
      text += "\n  }\n}\n";
      return text;
   }();
   return bytes;
}

const CString& MapText()
{
   static const CString text = CString::FromCodePage(MapBytes().data(), MapBytes().size());
   return text;
}

void JsmnTokenize(benchmark::State& state, const jsmn_peer::Mode& mode)
{
   const std::string& bytes = MapBytes();
   const int count = mode.count(bytes.data(), bytes.size());
   std::vector<char> tokens(static_cast<std::size_t>(count) * mode.tokenSize);
   for (auto _ : state)
      benchmark::DoNotOptimize(mode.parse(bytes.data(), bytes.size(), tokens.data(), static_cast<unsigned>(count)));
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
   state.counters["tokens"] = count;
}

void BM_JsmnTokenize(benchmark::State& state)
{
   JsmnTokenize(state, jsmn_peer::kDefault);
}
BENCHMARK(BM_JsmnTokenize)->Unit(benchmark::kMicrosecond);

void BM_JsmnParentLinksTokenize(benchmark::State& state)
{
   JsmnTokenize(state, jsmn_peer::kParentLinks);
}
BENCHMARK(BM_JsmnParentLinksTokenize)->Unit(benchmark::kMicrosecond);

void BM_Tokenize(benchmark::State& state)
{
   const CString& text = MapText();
   JsonTokens tokens;
   for (auto _ : state)
      benchmark::DoNotOptimize(TokenizeJson(text, static_cast<std::size_t>(text.GetLength()), tokens));
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MapBytes().size()));
   state.counters["tokens"] = static_cast<double>(tokens.size());
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMicrosecond);

// Tokens and tree, the document's destruction left out of the timing.
void BM_ParseAndBuildTree(benchmark::State& state)
{
   const CString& text = MapText();
   for (auto _ : state) {
      auto* document = new CJsonDocument;
      benchmark::DoNotOptimize(document->Parse(text));
      state.PauseTiming();
      delete document;
      state.ResumeTiming();
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MapBytes().size()));
}
BENCHMARK(BM_ParseAndBuildTree)->Unit(benchmark::kMicrosecond);

// The same on a thread that has kept no memory from earlier documents: every page is fresh.
void BM_ParseAndBuildTreeOnAFreshThread(benchmark::State& state)
{
   const CString& text = MapText();
   for (auto _ : state) {
      double seconds = 0;
      std::thread([&text, &seconds] {
         auto* document = new CJsonDocument;
         const auto start = std::chrono::steady_clock::now();
         benchmark::DoNotOptimize(document->Parse(text));
         seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         delete document;
      }).join();
      state.SetIterationTime(seconds);
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MapBytes().size()));
}
BENCHMARK(BM_ParseAndBuildTreeOnAFreshThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The catalogue's way: the map read from a file, converted and parsed, the document destroyed.
void BM_LoadFile(benchmark::State& state)
{
   char path[] = "/tmp/plura-bench-map-XXXXXX";
   const int fd = mkstemp(path);
   if (fd < 0 || write(fd, MapBytes().data(), MapBytes().size()) != static_cast<ssize_t>(MapBytes().size())) {
      state.SkipWithError("cannot write the map file");
      return;
   }
   close(fd);
   const CString file = CString::FromUtf8(path);
   for (auto _ : state) {
      CJsonDocument document;
      benchmark::DoNotOptimize(document.LoadFile(file));
   }
   unlink(path);
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MapBytes().size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

// The whole life of a map's document: parse, tree, destruction.
void BM_ParseBuildAndDestroy(benchmark::State& state)
{
   const CString& text = MapText();
   for (auto _ : state) {
      CJsonDocument document;
      benchmark::DoNotOptimize(document.Parse(text));
   }
   state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * MapBytes().size()));
}
BENCHMARK(BM_ParseBuildAndDestroy)->Unit(benchmark::kMicrosecond);

CPagelatheExtension& Player()
{
   static CPagelatheExtension* player = [] {
      auto* p = new CPagelatheExtension;
      p->m_IconFont = L"Font Awesome";
      p->SetFontLibraryFolder(L"", CString::FromUtf8(kFontAwesomeDir));
      return p;
   }();
   return *player;
}

void BM_GetIconSvgPlay(benchmark::State& state)
{
   CPagelatheExtension& p = Player();
   for (auto _ : state)
      benchmark::DoNotOptimize(p.GetIconSVG(L"play"));
}
BENCHMARK(BM_GetIconSvgPlay)->Unit(benchmark::kMicrosecond)->Apply(ReportAggregatesOf<9>);

void SevenIcons(CPagelatheExtension& p)
{
   for (const wchar_t* icon : kPlayerIcons)
      benchmark::DoNotOptimize(p.GetIconSVG(icon));
}

void BM_GetIconSvgSevenIcons(benchmark::State& state)
{
   CPagelatheExtension& p = Player();
   for (auto _ : state)
      SevenIcons(p);
}
BENCHMARK(BM_GetIconSvgSevenIcons)->Unit(benchmark::kMicrosecond)->Apply(ReportAggregatesOf<9>);

// The same seven glyphs through raw FreeType: with a face opened per icon (as the conversion
// did before it kept a loaded font), and with one face for the page (the yardstick).
const std::vector<char32_t>& PlayerIconCharacters()
{
   static const std::vector<char32_t> characters = [] {
      std::vector<char32_t> list;
      for (const wchar_t* icon : kPlayerIcons)
         list.push_back(static_cast<char32_t>(LookupFontAwesomeGlyph(icon)[0]));
      return list;
   }();
   return characters;
}

const std::string kFontAwesomeFile = std::string(kFontAwesomeDir) + "fontawesome-webfont.ttf";

void BM_FreeTypeFacePerIconSevenIcons(benchmark::State& state)
{
   for (auto _ : state)
      benchmark::DoNotOptimize(freetype_peer::OutlineWithAFacePerGlyph(kFontAwesomeFile, PlayerIconCharacters()));
}
BENCHMARK(BM_FreeTypeFacePerIconSevenIcons)->Unit(benchmark::kMicrosecond)->Apply(ReportAggregatesOf<9>);

void BM_FreeTypeOneFaceSevenIcons(benchmark::State& state)
{
   freetype_peer::OneFace face(kFontAwesomeFile);
   if (!face.IsOpen()) {
      state.SkipWithError("Font Awesome is not installed");
      return;
   }
   for (auto _ : state)
      benchmark::DoNotOptimize(face.Outline(PlayerIconCharacters()));
}
BENCHMARK(BM_FreeTypeOneFaceSevenIcons)->Unit(benchmark::kMicrosecond)->Apply(ReportAggregatesOf<9>);

// opentype.js's median for one page (one font load, seven paths), reported as this benchmark's
// time, with the ratio to the median of our own seven conversions measured alongside.
void BM_OpentypeJsSevenIcons(benchmark::State& state)
{
   static double theirs = -1;
   static double ours = -1;
   if (theirs < 0) {
      const std::string command = std::string("NODE_PATH=") + PLURA_NODE_MODULES + " node " + PLURA_OPENTYPE_SCRIPT +
                                  " " + kFontAwesomeDir + "fontawesome-webfont.ttf 300";
      if (FILE* pipe = popen(command.c_str(), "r")) {
         if (std::fscanf(pipe, "%lf", &theirs) != 1)
            theirs = 0;
         pclose(pipe);
      }
      std::vector<double> times;
      for (int i = 0; i < 300; ++i) {
         const auto start = std::chrono::steady_clock::now();
         SevenIcons(Player());
         times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
      }
      std::sort(times.begin(), times.end());
      ours = times[times.size() / 2];
   }
   if (theirs <= 0) {
      state.SkipWithError("node or opentype.js is not available");
      return;
   }
   for (auto _ : state)
      state.SetIterationTime(theirs * 1e-9);
   state.counters["ours_us"] = ours / 1000;
   state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_OpentypeJsSevenIcons)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_GlyphCacheHit(benchmark::State& state)
{
   CPagelatheExtension& p = Player();
   p.GetIconFontGlyph(L"Font Awesome", L"step-forward");
   for (auto _ : state)
      benchmark::DoNotOptimize(p.GetIconFontGlyph(L"Font Awesome", L"step-forward"));
}
BENCHMARK(BM_GlyphCacheHit)->Unit(benchmark::kNanosecond);

void BM_GlyphCacheMiss(benchmark::State& state)
{
   CPagelatheExtension& p = Player();
   for (auto _ : state)
      benchmark::DoNotOptimize(p.GetIconFontGlyph(L"Font Awesome", L"cog")); // not in the table: never cached
}
BENCHMARK(BM_GlyphCacheMiss)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   // jsmn is built with these very flags (bench/icons/CMakeLists.txt): the comparison is like for like.
   benchmark::AddCustomContext("tokenizer and jsmn flags", PLURA_TOKENIZER_FLAGS);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}
