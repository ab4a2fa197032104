// pagelathe show: every setting and every track of each player in a project, for people or,
// with --json, for scripts.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/project/SettingsFields.h"
#include "host/publish/ProjectSite.h"

#include <cstdio>
#include <string>

namespace {

using namespace project;

// Loads a project and prints it as indented text or as a JSON object, saving nothing. RunShow
// settles the optional player ID first, then one of two branches walks the pages and hands each
// player to be shown to PlayerJson or PrintPlayerText. Both take names from NamedSettings and
// values from FormatSetting, so the two forms agree. The JSON is joined by hand: texts pass
// through this function for quoting, numbers are appended bare, and an index or a "first" flag
// decides each comma.
std::string Json(const std::string& text)
{
   return JsonString(text);
}
// Converts to UTF-8 for the overload above. Callers holding a plain C string wrap it in
// std::string, which settles the overload.
std::string Json(const CString& text)
{
   return Json(text.ToUtf8());
}

std::string OrDefault(const CString& folder)
{
   return folder.IsEmpty() ? "(the host's default)" : folder.ToUtf8();
}

void PrintPlayerText(const Player& player)
{
   const CPagelatheExtension& o = *player.object;
   std::printf("  player %d \"%s\" at (%d, %d)-(%d, %d)\n", player.id, player.name.ToUtf8().c_str(), player.rect.left,
               player.rect.top, player.rect.right, player.rect.bottom);
   for (const layout::BreakpointPlace& place : player.places)
      std::printf("    below %d px at (%d, %d)-(%d, %d)\n", place.breakpoint, place.rect.left, place.rect.top,
                  place.rect.right, place.rect.bottom);
   for (const Setting* f : NamedSettings())
      std::printf("    %-24s %s\n", f->name, FormatSetting(o, *f).c_str());
   std::printf("    Tracks (%d):\n", o.m_Tracks.GetSize());
   for (int i = 0; i < o.m_Tracks.GetSize(); ++i) {
      // A track is stored as one text, from which TrackFieldText picks a field by its index in
      // kTrackFieldNames.
      const CString& t = o.m_Tracks[i];
      std::printf("      %d. %s\n", i + 1, TrackFieldText(t, 0).c_str());
      // Starts at 1 because field 0 is already on the numbered line; empty fields are left out
      // here, though the JSON keeps them.
      for (int k = 1; k < int(std::size(kTrackFieldNames)); ++k)
         if (!TrackFieldText(t, k).empty())
            std::printf("         %-7s %s\n", kTrackFieldNames[k], TrackFieldText(t, k).c_str());
   }
   std::printf("    Breakpoint sizes (font|padding|playlist h|playlist v|control|cover):\n");
   CString key, value;
   // The loop has no step of its own: GetNextAssoc moves pos on and makes it null after the last
   // entry.
   for (POSITION pos = o.m_BreakpointData.GetStartPosition(); pos;) {
      o.m_BreakpointData.GetNextAssoc(pos, key, value);
      std::printf("      %-6s %s\n", key.ToUtf8().c_str(), value.ToUtf8().c_str());
   }
}

// Returns one complete object with no comma or newline around it; the caller places the
// separators.
std::string PlayerJson(const Player& player)
{
   const CPagelatheExtension& o = *player.object;
   std::string s = "{\"id\":" + std::to_string(player.id) + ",\"name\":" + Json(player.name) + ",\"rect\":[" +
                   std::to_string(player.rect.left) + "," + std::to_string(player.rect.top) + "," +
                   std::to_string(player.rect.right) + "," + std::to_string(player.rect.bottom) + "],\"settings\":{";
   bool first = true;
   for (const Setting* f : NamedSettings()) {
      s += (first ? "" : ",") + Json(std::string(f->name)) + ":";
      first = false;
      const std::string v = FormatSetting(o, *f);
      // Numbers go in unquoted, so FormatSetting must give a valid JSON number for that kind.
      // Other kinds become strings.
      s += f->kind() == Setting::Number ? v : Json(v);
   }
   s += "},\"tracks\":[";
   for (int i = 0; i < o.m_Tracks.GetSize(); ++i) {
      s += i ? ",{" : "{";
      // Writes every field, empty ones too, so each track object has the same keys.
      for (int k = 0; k < int(std::size(kTrackFieldNames)); ++k)
         s += (k ? "," : "") + Json(std::string(kTrackFieldNames[k])) + ":" + Json(TrackFieldText(o.m_Tracks[i], k));
      // The whole stored track text goes in beside its separate fields.
      s += ",\"text\":" + Json(o.m_Tracks[i]) + "}";
   }
   s += "],\"breakpointData\":{";
   CString key, value;
   // The settings loop left this false; without the reset the first entry would begin with a
   // comma.
   first = true;
   for (POSITION pos = o.m_BreakpointData.GetStartPosition(); pos;) {
      o.m_BreakpointData.GetNextAssoc(pos, key, value);
      s += (first ? "" : ",") + Json(key) + ":" + Json(value);
      first = false;
   }
   s += "}";
   // Only a player with places of its own lists them, so that every other one shows as before.
   if (!player.places.empty()) {
      s += ",\"places\":[";
      for (std::size_t i = 0; i < player.places.size(); ++i) {
         const RECT& r = player.places[i].rect;
         // The std::string is needed because two C strings cannot be added. A place for breakpoint
         // 480 from (0, 0) to (320, 200) gives {"breakpoint":480,"rect":[0,0,320,200]}: the rect
         // holds edges, not a width and height.
         s += (i ? ",{" : "{") + std::string("\"breakpoint\":") + std::to_string(player.places[i].breakpoint) +
              ",\"rect\":[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
              "," + std::to_string(r.bottom) + "]}";
      }
      s += "]";
   }
   return s + "}";
}

// Joins for the text output: 320 and 768 give "320, 768", and an empty list gives "", shown as
// "[]".
std::string Ints(const std::vector<int>& values)
{
   std::string s;
   for (std::size_t i = 0; i < values.size(); ++i)
      s += (i ? ", " : "") + std::to_string(values[i]);
   return s;
}

int RunShow(CommandContext& context)
{
   const bool json = context.Flag("--json");
   const std::optional<int> only = context.Number(kPlayerOption.name);
   const std::string file = TakeFileOperand(context.operands);
   RefuseOperandsAfter(context.operands, 0);
   const Project p = Project::Load(context.Module(), file);
   // Done before any output, so an unknown ID prints nothing on stdout. The returned player is not
   // needed, as the filter below compares IDs.
   if (only)
      p.SelectPlayer(&*only); // raises when there is no such player
   // Filters players only: a page without the chosen player is still listed, with no players under
   // it.
   auto shown = [&](const Player& player) { return !only || player.id == *only; };

   if (json) {
      std::string s = "{\"file\":" + Json(file) + ",\"version\":" + std::to_string(p.version) +
                      ",\"site\":" + PublishSettingsJson(StoredPublishSettings(p.site)) + ",\"pages\":[";
      for (std::size_t i = 0; i < p.pages.size(); ++i) {
         const Page& page = p.pages[i];
         s += (i ? ",{" : "{") + std::string("\"fileName\":") + Json(page.fileName) + ",\"title\":" + Json(page.title) +
              ",\"currentBreakpoint\":" + std::to_string(page.currentBreakpoint) + ",\"breakpoints\":[";
         for (std::size_t b = 0; b < page.breakpoints.size(); ++b)
            s += (b ? "," : "") + std::to_string(page.breakpoints[b]);
         s += "],\"players\":[";
         // A flag and not the index, because players can be skipped: if only the second is shown,
         // its index would put a comma before it.
         bool first = true;
         for (const auto& player : page.players)
            if (shown(*player)) {
               s += (first ? "" : ",") + PlayerJson(*player);
               first = false;
            }
         s += "]}";
      }
      s += "]}\n";
      // Written in one go once complete, so an exception while building it leaves no partial JSON
      // on stdout.
      std::fputs(s.c_str(), stdout);
      return 0;
   }

   std::printf("%s (project format %u)\n", file.c_str(), static_cast<unsigned>(p.version));
   std::printf("site\n");
   // With a stored map the heading stands alone and the entries follow, one to a line; an empty
   // map prints the default note and no entries.
   std::printf("  publish folders:      %s\n", p.site.publishFolders.IsEmpty() ? "(the host's default)" : "");
   for (const CString& entry : p.site.publishFolders)
      std::printf("    %s\n", entry.ToUtf8().c_str());
   std::printf("  root folder:          %s\n", OrDefault(p.site.rootFolder).c_str());
   std::printf("  shared folder:        %s\n", OrDefault(p.site.sharedFolder).c_str());
   std::printf("  icon font library:    %s\n", OrDefault(p.site.fontLibraryFolder).c_str());
   std::printf("  Font Awesome folder:  %s\n", OrDefault(p.site.fontAwesomeFolder).c_str());
   for (std::size_t i = 0; i < p.pages.size(); ++i) {
      const Page& page = p.pages[i];
      std::printf("page %zu: %s \"%s\", breakpoints [%s], design view on %d\n", i + 1, page.fileName.ToUtf8().c_str(),
                  page.title.ToUtf8().c_str(), Ints(page.breakpoints).c_str(), page.currentBreakpoint);
      for (const auto& player : page.players)
         if (shown(*player))
            PrintPlayerText(*player);
   }
   return 0;
}

// The player option reuses kPlayerOption's name, by which RunShow reads it, but has its own help
// text.
const CommandRegistrar kShow{{
    "show",
    "print every setting and track of a project's players",
    {"FILE"},
    {{"--json", 0, OptionValue::None, nullptr, "print the same as one JSON object, for scripts"},
     {kPlayerOption.name, 0, OptionValue::Number, "ID", "show only this player"}},
    "Prints the site settings, the pages, and for each player (or only player ID) every stored\n"
    "setting by the name 'pagelathe set' takes, every track field and the breakpoint sizes.\n"
    "In the JSON, colours are \"#RRGGBB\".\n",
    RunShow,
}};

} // namespace
