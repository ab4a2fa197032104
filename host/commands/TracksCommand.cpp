// pagelathe tracks: lists and edits a player's playlist without the properties dialog.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/project/ProjectPaths.h"
#include "host/tags/AudioTags.h"
#include "host/tags/CoverFolder.h"
#include "rules/PathRules.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

using namespace project;
using tags::CoverFolder;

// A 1-based track position within 1..limit.
int Position(const std::string& text, const char* what, int limit)
{
   const int n = ParseInt(text, what);
   // Callers subtract 1 from the result to index the track array. With an empty playlist, remove
   // and move pass a limit of 0, so every number is refused here and no index is formed.
   if (n < 1 || n > limit)
      throw UsageError(std::string(what) + " must be between 1 and " + std::to_string(limit) + ", not " + text);
   return n;
}

// The track string has no escape for its separator.
void RefuseSeparator(const std::string& value, const char* what)
{
   // A "|" let through would split one value into two when the track string is read back, pushing
   // the fields after it out of place.
   if (value.find('|') != std::string::npos)
      throw UsageError(std::string("the ") + what + " cannot contain \"|\"");
}

void List(const CPagelatheExtension& o)
{
   for (int i = 0; i < o.m_Tracks.GetSize(); ++i) {
      std::printf("%d.", i + 1);
      for (int k = 0; k < int(std::size(kTrackFieldNames)); ++k) {
         const std::string field = TrackFieldText(o.m_Tracks[i], k);
         // The first field is printed even when it is empty, because it completes the line that
         // the track number began. Later fields are left out when empty and otherwise get an
         // indented line of their own.
         if (k == 0 || !field.empty())
            std::printf("%s%s: %s\n", k ? "   " : " ", kTrackFieldNames[k], field.c_str());
      }
   }
   if (o.m_Tracks.IsEmpty())
      std::printf("(no tracks)\n");
}

// What add was given: the files, and the fields that stand in place of each file's own tags.
struct Additions {
   std::vector<std::string> audio;
   // For each option, an absent value and an empty one mean different things: absent falls back to
   // the file's tags or cover, while an empty one still counts as given and replaces them.
   std::optional<CString> title, artist, album;
   std::optional<std::string> image;
   std::optional<std::string> at;
};

// RunTracks refuses these flags for every action but add. A new option meant for add alone must be
// listed here as well as in the table of kTracks, or the other actions would accept it without a
// word.
constexpr const char* kAddOptions[] = {"--title", "--artist", "--image", "--album", "--at"};

// Returns nothing only when the flag was not typed. With --title "" the result holds an empty
// string, which TrackOf then uses instead of the file's own title.
std::optional<CString> OptionalField(const CommandContext& context, const char* flag, const char* what)
{
   const std::optional<std::string> value = context.Value(flag);
   if (!value)
      return std::nullopt;
   RefuseSeparator(*value, what);
   return ArgumentText(*value, std::string("the ") + what);
}

// A file typed on the command line that the project would name: web addresses and the Windows
// host's absolute forms are taken as they are, anything else must be a file here.
void RequireFile(const std::string& typed, const char* what)
{
   if (IsUrl(CString::FromUtf8(typed)) || IsWindowsAbsolutePath(typed))
      return;
   struct stat st {};
   // stat follows symbolic links, so a link to a regular file passes. A directory gets through
   // this test too and is refused by the next one.
   if (::stat(typed.c_str(), &st) != 0)
      throw ProjectError(std::string(what) + " \"" + typed + "\": " + std::strerror(errno));
   if (!S_ISREG(st.st_mode))
      throw ProjectError(std::string(what) + " \"" + typed + "\" is not a file");
}

// Works in two rounds: first the form of every option and operand, then whether the named files
// exist. The operands are moved into the result, so args is empty on return.
Additions TakeAdditions(const CommandContext& context, std::vector<std::string>& args)
{
   Additions add;
   add.title = OptionalField(context, "--title", "title");
   add.artist = OptionalField(context, "--artist", "artist");
   add.image = context.Value("--image");
   if (add.image) {
      RefuseSeparator(*add.image, "image");
      RequireUtf8(*add.image, "the image");
   }
   add.album = OptionalField(context, "--album", "album");
   add.at = context.Value("--at");
   if (args.empty())
      throw UsageError("add takes audio files or addresses");
   for (const std::string& audio : args) {
      if (audio.empty())
         throw UsageError("add needs an audio file or address, not an empty name");
      RefuseSeparator(audio, "audio file");
      RequireUtf8(audio, "the audio file");
   }
   add.audio = std::move(args);
   // A moved-from vector has unspecified contents; clearing it makes it certain that no operands
   // are left.
   args.clear();
   // Every name is checked before the project is opened, so a typing slip changes nothing.
   for (const std::string& audio : add.audio)
      RequireFile(audio, "the audio file");
   // An empty --image names no file to look for, but it still counts as given, so TrackOf does not
   // turn to the embedded cover.
   if (add.image && !add.image->empty())
      RequireFile(*add.image, "the image");
   return add;
}

// The track add makes of one file, all five fields as the track editor writes them. A field
// not given comes from the file's tags, and the cover embedded in it is kept in the project's
// covers folder.
CString TrackOf(const Additions& add, const std::string& audio, const std::string& file, CoverFolder& covers)
{
   tags::AudioTags found;
   // Tags can be read only from a file on this machine. For a web address or a Windows path, found
   // stays at its defaults, so fields not given on the command line come from empty tags and no
   // cover is kept.
   if (!IsUrl(CString::FromUtf8(audio)) && !IsWindowsAbsolutePath(audio))
      found = tags::ReadAudioTags(audio);
   // Tests whether the option was given, not whether it has text, so that an empty option can
   // blank out a tag.
   const auto field = [](const std::optional<CString>& given, const std::string& tag) {
      return given ? *given : CString::FromUtf8(tag);
   };
   CString image;
   if (add.image)
      image = PathToStore(*add.image, file);
   else if (found.cover.extension)
      image = PathToStore(covers.Keep(found.cover), file);
   // Position alone tells the fields apart: audio, title, artist, image, album. Empty ones are
   // passed too, so that the later ones keep their places.
   return TrackRecord::Join({PathToStore(audio, file).str(), field(add.title, found.title).str(),
                             field(add.artist, found.artist).str(), image.str(), field(add.album, found.album).str()});
}

int RunTracks(CommandContext& context)
{
   std::vector<std::string>& args = context.operands;
   const std::string file = TakeFileOperand(args);
   if (args.empty())
      throw UsageError("say what to do: list, add, remove, move or clear");
   const std::string action = args[0];
   args.erase(args.begin());

   // What add is given is checked before the project is opened, so a bad one changes nothing.
   Additions add;
   if (action == "add") {
      add = TakeAdditions(context, args);
   } else if (action != "list" && action != "remove" && action != "move" && action != "clear") {
      throw UsageError("unknown action \"" + action + "\" (list, add, remove, move or clear)");
   } else {
      // An add option typed with another action is an error rather than ignored, so the user
      // learns that it had no effect.
      for (const char* addOnly : kAddOptions)
         if (context.Flag(addOnly))
            throw UsageError(std::string(addOnly) + " belongs to add, not " + action);
   }

   // Listing only reads; every other action changes the project.
   if (action == "list") {
      RefuseOperandsAfter(args, 0);
      const Project p = Project::Load(context.Module(), file);
      List(*SelectPlayer(p, context).object);
      return 0;
   }
   // Reached only by the actions that change the project. Save comes last, so a bad position or a
   // wrong number of operands throws before it is called.
   ProjectChange change(context, file);
   Player& player = change.SelectPlayer(context);
   CPagelatheExtension& o = *player.object;
   CStringArray& tracks = o.m_Tracks;
   const int count = tracks.GetSize();

   if (action == "add") {
      // With 5 tracks, --at may be 1 to 6. --at 3 gives index 2, and two files then land at
      // positions 3 and 4 in the order typed; --at 6 gives index 5, the same as the default end.
      int index = add.at ? Position(*add.at, "--at", count + 1) - 1 : count;
      CoverFolder covers(file);
      for (const std::string& audio : add.audio)
         tracks.InsertAt(index++, TrackOf(add, audio, file, covers));
   } else if (action == "clear") {
      if (!args.empty())
         throw UsageError("unexpected argument \"" + args[0] + "\"");
      tracks.RemoveAll();
   } else if (action == "remove") {
      if (args.size() != 1)
         throw UsageError("remove takes one track number");
      tracks.RemoveAt(Position(args[0], "the track number", count) - 1);
   } else {
      if (args.size() != 2)
         throw UsageError("move takes two track numbers: FROM TO");
      const int from = Position(args[0], "FROM", count) - 1;
      const int to = Position(args[1], "TO", count) - 1;
      // A copy is needed, since the element is removed before it is inserted again.
      const CString moved = tracks[from];
      tracks.RemoveAt(from);
      // TO is the track's position in the finished list, so the index needs no correction after
      // the removal. Moving 1 to 3 in A, B, C leaves B, C, and inserting at index 2 gives B, C, A.
      tracks.InsertAt(to, moved);
   }
   // Must come before Save so that the settled settings are what gets written; the list printed
   // below then shows that same state.
   CommitAsDialogOk(change.project().Module(), o);
   change.Save();
   List(o);
   return 0;
}

const CommandRegistrar kTracks{{
    "tracks",
    "list, add, remove, move or clear a player's tracks",
    {"FILE list", "FILE add AUDIO...", "FILE remove N", "FILE move FROM TO", "FILE clear"},
    {kPlayerOption,
     {"--title", 0, OptionValue::Text, "T", "add: the title, in place of each file's own"},
     {"--artist", 0, OptionValue::Text, "A", "add: the artist, in place of each file's own"},
     {"--image", 0, OptionValue::File, "I",
      "add: the cover image, a file or web address, in place of the embedded one"},
     {"--album", 0, OptionValue::Text, "B", "add: the album, in place of each file's own"},
     {"--at", 0, OptionValue::Number, "N", "add: insert at position N (default: at the end)"}},
    "Tracks are numbered from 1 in play order. add appends (or inserts at N) one track per\n"
    "AUDIO, in the order given, with all five fields; no field may contain \"|\". Title,\n"
    "artist and album come from each file's own tags (ID3, Vorbis comments, MP4) unless given;\n"
    "a cover picture embedded in the file is kept in the folder covers/ beside the project and\n"
    "becomes the track's image, unless --image is given. AUDIO and I are files (relative to the\n"
    "current folder) or web addresses; a file that does not exist is refused and nothing is\n"
    "added. The project stores a file relative to the project file's folder, or absolute when\n"
    "it lies outside that folder. clear removes every track. A change is kept as the properties\n"
    "dialog's OK keeps it (settings in range, preset applied, breakpoint sizes recorded); the\n"
    "list is printed afterwards.\n",
    RunTracks,
}};

} // namespace
