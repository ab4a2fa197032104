// pagelathe tracks: lists and edits a player's playlist without the properties dialog.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/project/ProjectPaths.h"

#include <cstdio>

namespace {

using namespace project;

// A 1-based track position within 1..limit.
int Position(const std::string& text, const char* what, int limit)
{
   const int n = ParseInt(text, what);
   if (n < 1 || n > limit)
      throw UsageError(std::string(what) + " must be between 1 and " + std::to_string(limit) + ", not " + text);
   return n;
}

// The track string has no escape for its separator.
void RefuseSeparator(const std::string& value, const char* what)
{
   if (value.find('|') != std::string::npos)
      throw UsageError(std::string("the ") + what + " cannot contain \"|\"");
}

CString TrackField(std::vector<std::string>& args, const char* flag, const char* what)
{
   const std::string value = TakeOption(args, flag).value_or("");
   RefuseSeparator(value, what);
   return ArgumentText(value, std::string("the ") + what);
}

void List(const CPagelatheExtension& o)
{
   for (int i = 0; i < o.m_Tracks.GetSize(); ++i) {
      std::printf("%d.", i + 1);
      for (int k = 0; k < int(std::size(kTrackFieldNames)); ++k) {
         const std::string field = TrackFieldText(o.m_Tracks[i], k);
         if (k == 0 || !field.empty())
            std::printf("%s%s: %s\n", k ? "   " : " ", kTrackFieldNames[k], field.c_str());
      }
   }
   if (o.m_Tracks.IsEmpty())
      std::printf("(no tracks)\n");
}

int RunTracks(CommandContext& context)
{
   std::vector<std::string>& args = context.args;
   const std::optional<int> id = TakePlayerOption(args);
   const std::string file = TakeFileArgument(args);
   if (args.empty())
      throw UsageError("say what to do: list, add, remove or move");
   const std::string action = args[0];
   args.erase(args.begin());

   // The new track's fields are taken before the project is opened, so a bad one changes nothing.
   CString newTrack;
   std::optional<std::string> at;
   if (action == "add") {
      const CString title = TrackField(args, "--title", "title");
      const CString artist = TrackField(args, "--artist", "artist");
      const std::string image = TakeOption(args, "--image").value_or("");
      RefuseSeparator(image, "image");
      RequireUtf8(image, "the image");
      const CString album = TrackField(args, "--album", "album");
      at = TakeOption(args, "--at");
      if (args.size() != 1)
         throw UsageError("add takes one audio file or address");
      if (args[0].empty())
         throw UsageError("add needs an audio file or address, not an empty name");
      RefuseSeparator(args[0], "audio file");
      RequireUtf8(args[0], "the audio file");
      // All five fields, as the track editor writes them.
      newTrack =
          PathToStore(args[0], file) + L"|" + title + L"|" + artist + L"|" + PathToStore(image, file) + L"|" + album;
      args.clear();
   } else if (action != "list" && action != "remove" && action != "move") {
      throw UsageError("unknown action \"" + action + "\" (list, add, remove or move)");
   }

   // Listing only reads; every other action changes the project.
   std::optional<ProjectLock> lock;
   if (action != "list")
      lock.emplace(file);
   Project p = Project::Load(context.Module(), file);
   Player& player = p.SelectPlayer(id ? &*id : nullptr);
   CPagelatheExtension& o = *player.object;
   CStringArray& tracks = o.m_Tracks;
   const int count = tracks.GetSize();

   if (action == "list") {
      if (!args.empty())
         throw UsageError("unexpected argument \"" + args[0] + "\"");
      List(o);
      return 0;
   }
   if (action == "add") {
      const int index = at ? Position(*at, "--at", count + 1) - 1 : count;
      tracks.InsertAt(index, newTrack);
   } else if (action == "remove") {
      if (args.size() != 1)
         throw UsageError("remove takes one track number");
      tracks.RemoveAt(Position(args[0], "the track number", count) - 1);
   } else {
      if (args.size() != 2)
         throw UsageError("move takes two track numbers: FROM TO");
      const int from = Position(args[0], "FROM", count) - 1;
      const int to = Position(args[1], "TO", count) - 1;
      const CString moved = tracks[from];
      tracks.RemoveAt(from);
      tracks.InsertAt(to, moved);
   }
   CommitAsDialogOk(p.Module(), o);
   p.Save(*lock);
   List(o);
   return 0;
}

const CommandRegistrar kTracks{{
    "tracks",
    "list, add, remove or move a player's tracks",
    "usage: pagelathe tracks [--player ID] FILE list\n"
    "       pagelathe tracks [--player ID] FILE add AUDIO [--title T] [--artist A] [--image I]\n"
    "                                                 [--album B] [--at N]\n"
    "       pagelathe tracks [--player ID] FILE remove N\n"
    "       pagelathe tracks [--player ID] FILE move FROM TO\n\n"
    "Tracks are numbered from 1 in play order. add appends (or inserts at N) a track with all\n"
    "five fields; no field may contain \"|\". AUDIO and I are files (relative to the current\n"
    "folder) or web addresses; the project stores a file relative to the project file's folder,\n"
    "or absolute when it lies outside that folder. A change is kept as the properties dialog's OK\n"
    "keeps it (settings in range, preset applied, breakpoint sizes recorded); the list is\n"
    "printed afterwards.\n",
    RunTracks,
}};

} // namespace
