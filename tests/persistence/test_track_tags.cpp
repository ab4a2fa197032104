// tracks add with real tagged files: fields from the tags unless given, embedded covers kept
// beside the project, many files in one call, and the names that are refused.
#include "support/RunCommand.h"
#include "support/TaggedAudio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class TrackTags : public testing::Test {
protected:
   void SetUp() override { ASSERT_EQ(Run("new site.plp && '" + Exe() + "' tracks site.plp clear").status, 0); }

   static std::string Exe() { return PAGELATHE_EXE; }
   // A pagelathe command run in the project's folder, standard error merged.
   CommandResult Run(const std::string& args) const
   {
      return RunCommand("cd '" + m_dir.Path() + "' && '" + Exe() + "' " + args, true);
   }
   // The stored text of every track, one a line.
   std::string Tracks() const
   {
      const std::string json = Run("show --json site.plp").out;
      std::string lines;
      for (std::size_t at = json.find("\"text\":\""); at != std::string::npos; at = json.find("\"text\":\"", at + 1)) {
         const std::size_t start = at + 8;
         lines += json.substr(start, json.find("\"}", start) - start) + "\n";
      }
      return lines;
   }
   std::vector<std::string> Covers() const
   {
      std::vector<std::string> names;
      if (fs::is_directory(m_dir / "covers"))
         for (const auto& entry : fs::directory_iterator(m_dir / "covers"))
            names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      return names;
   }

   TempFolder m_dir;
};

TEST_F(TrackTags, FieldsComeFromEachFormatsTagsAndCoversAreKeptOnce)
{
   const std::string front = TinyPng("front"), back = TinyJpeg("back"), other = TinyJpeg("other");
   // The back cover comes first in the file; the front cover wins all the same.
   ASSERT_TRUE(
       MakeTaggedAudio(m_dir / "in/a.mp3", {"Ünïcode Song", "The Band", "First", {{back, false}, {front, true}}}));
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "in/b.ogg", {"Vorbis", "Xiph", "Second", {{other, false}}}));
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "in/c d.wav", {"Riff", "Wave", "", {}}));
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "in/old.mp3", {"Old", "Timer", "V1", {}, true}));
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "in/bar.mp3", {"A|B", "Tab\there", "", {{front, true}}}));
   ASSERT_TRUE(MakeSound(m_dir / "in/plain.mp3"));
   WriteFile(m_dir / "in/noise.mp3", "not audio at all");

   const CommandResult r = Run("tracks site.plp add in/a.mp3 in/b.ogg 'in/c d.wav' in/old.mp3 in/bar.mp3 "
                               "in/plain.mp3 in/noise.mp3 https://example.com/x.mp3");
   ASSERT_EQ(r.status, 0) << r.out;
   const std::vector<std::string> covers = Covers();
   ASSERT_EQ(covers.size(), 2u); // a.mp3 and bar.mp3 share their front cover
   const std::string png = covers[0].ends_with(".png") ? covers[0] : covers[1];
   const std::string jpg = covers[0].ends_with(".jpg") ? covers[0] : covers[1];
   EXPECT_EQ(ReadFile(m_dir / ("covers/" + png)), front);
   EXPECT_EQ(ReadFile(m_dir / ("covers/" + jpg)), other);
   EXPECT_EQ(Tracks(), "in/a.mp3|Ünïcode Song|The Band|covers/" + png + "|First\n" + "in/b.ogg|Vorbis|Xiph|covers/" +
                           jpg + "|Second\n" +
                           "in/c d.wav|Riff|Wave||\n"
                           "in/old.mp3|Old|Timer||V1\n"
                           "in/bar.mp3|A/B|Tab here|covers/" +
                           png +
                           "|\n"
                           "in/plain.mp3||||\n"
                           "in/noise.mp3||||\n"
                           "https://example.com/x.mp3||||\n");

   // Options win over the tags, for every file given; --image means no cover is kept.
   WriteFile(m_dir / "art.png", "png");
   ASSERT_EQ(Run("tracks site.plp clear").status, 0);
   fs::remove_all(m_dir / "covers");
   ASSERT_EQ(Run("tracks site.plp add in/a.mp3 in/b.ogg --title Given --album '' --image art.png").status, 0);
   EXPECT_EQ(Tracks(), "in/a.mp3|Given|The Band|art.png|\nin/b.ogg|Given|Xiph|art.png|\n");
   EXPECT_TRUE(Covers().empty());

   // The published page shows the kept cover as any other.
   ASSERT_EQ(Run("tracks site.plp clear && '" + Exe() + "' tracks site.plp add in/a.mp3").status, 0);
   const CommandResult published = Run("publish site.plp -o out");
   ASSERT_EQ(published.status, 0) << published.out;
   EXPECT_EQ(ReadFile(m_dir / ("out/images/" + png)), front);
}

// A name taken in covers/ by other bytes is never replaced, and a covers/ that is not a real
// folder of the project is not written through.
TEST_F(TrackTags, KeptCoversNeverReplaceOtherFiles)
{
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "a.mp3", {"A", "", "", {{TinyPng("cover"), true}}}));
   ASSERT_EQ(Run("tracks site.plp add a.mp3").status, 0);
   const std::vector<std::string> first = Covers();
   ASSERT_EQ(first.size(), 1u);
   // Someone else's file under that name.
   WriteFile(m_dir / ("covers/" + first[0]), "mine");
   ASSERT_EQ(Run("tracks site.plp add a.mp3").status, 0);
   EXPECT_EQ(ReadFile(m_dir / ("covers/" + first[0])), "mine");
   const std::string second = first[0].substr(0, first[0].size() - 4) + "-2.png";
   EXPECT_EQ(Covers(), (std::vector<std::string>{second, first[0]})); // in name order
   EXPECT_EQ(ReadFile(m_dir / ("covers/" + second)), TinyPng("cover"));
   // Adding again finds its own copy and writes nothing new.
   ASSERT_EQ(Run("tracks site.plp add a.mp3").status, 0);
   EXPECT_EQ(Covers().size(), 2u);

   fs::remove_all(m_dir / "covers");
   fs::create_directory(m_dir / "elsewhere");
   fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "covers");
   const std::string before = ReadFile(m_dir / "site.plp");
   const CommandResult r = Run("tracks site.plp add a.mp3");
   EXPECT_EQ(r.status, 1);
   EXPECT_NE(r.out.find("\"covers\" is not a folder"), std::string::npos) << r.out;
   EXPECT_TRUE(fs::is_empty(m_dir / "elsewhere"));
   EXPECT_EQ(ReadFile(m_dir / "site.plp"), before);
}

TEST_F(TrackTags, AFileThatIsNotThereIsRefusedAndNothingChanges)
{
   ASSERT_TRUE(MakeTaggedAudio(m_dir / "a.mp3", {"A", "", "", {{TinyPng("cover"), true}}}));
   fs::create_directory(m_dir / "folder.mp3");
   const std::string before = ReadFile(m_dir / "site.plp");
   const struct {
      const char* args;
      int status;
      const char* error;
   } cases[] = {
       {"a.mp3 nothere.mp3", 1, "the audio file \"nothere.mp3\": No such file or directory"},
       {"a.mp3 folder.mp3", 1, "the audio file \"folder.mp3\" is not a file"},
       {"a.mp3 --image missing.png", 1, "the image \"missing.png\": No such file or directory"},
       {"a.mp3 --nonsense", 2, "unknown option \"--nonsense\""},
       {"a.mp3 ''", 2, "add needs an audio file or address, not an empty name"},
       {"", 2, "add takes audio files or addresses"},
   };
   for (const auto& c : cases) {
      const CommandResult r = Run(std::string("tracks site.plp add ") + c.args);
      EXPECT_EQ(r.status, c.status) << c.args;
      EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << ": " << r.out;
   }
   EXPECT_EQ(ReadFile(m_dir / "site.plp"), before);
   EXPECT_FALSE(fs::exists(m_dir / "covers"));
   // Web addresses and the Windows host's own paths are taken as they are.
   EXPECT_EQ(Run("tracks site.plp add https://example.com/a.mp3 'C:\\music\\b.mp3'").status, 0);
   EXPECT_EQ(Tracks(), "https://example.com/a.mp3||||\nC:\\\\music\\\\b.mp3||||\n");
}

} // namespace
