// The bounds of a project (see ProjectBounds.h).
#include "host/project/ProjectBounds.h"

#include "extension/SettingsTable.h"
#include "host/project/ProjectFile.h"

#include <unordered_set>

namespace project {

namespace {

// Builds the one form of message all checks share, such as "the project has 1200 pages; a project
// keeps at most 1000" after the place.
[[noreturn]] void Beyond(const std::string& where, const std::string& what, std::size_t count, std::size_t bound,
                         const char* unit)
{
   throw ProjectError(where + ": " + what + " " + std::to_string(count) + " " + unit + "; a project keeps at most " +
                      std::to_string(bound));
}

// A count equal to the bound passes.
void CheckCount(const std::string& where, const std::string& what, std::size_t count, std::size_t bound,
                const char* unit)
{
   if (count > bound)
      Beyond(where, what, count, bound, unit);
}

void CheckText(const std::string& where, const std::string& what, const CString& text)
{
   CheckCount(where, what, static_cast<std::size_t>(text.GetLength()), kMaxTextLength, "characters long");
}

} // namespace

std::vector<int> DistinctBreakpoints(const std::vector<int>& widths)
{
   std::vector<int> distinct;
   std::unordered_set<int> seen;
   // insert reports true only for a width not seen before, so 768, 480, 768 gives 768, 480.
   for (const int width : widths)
      if (seen.insert(width).second)
         distinct.push_back(width);
   return distinct;
}

// Stops at the first bound exceeded, by the exception from Beyond. The number of pages is checked
// before the loop over them, which limits how much work an oversized project can cause.
void CheckBounds(const ProjectData& data, const std::string& where)
{
   CheckCount(where, "the project has", data.pages.size(), kMaxPages, "pages");
   CheckCount(where, "the site's folder map has", static_cast<std::size_t>(data.site.publishFolders.GetSize()),
              kMaxFolderEntries, "entries");
   for (const CString& entry : data.site.publishFolders)
      CheckText(where, "an entry of the site's folder map is", entry);
   for (const CString* folder :
        {&data.site.rootFolder, &data.site.sharedFolder, &data.site.fontLibraryFolder, &data.site.fontAwesomeFolder})
      CheckText(where, "a folder of the site's settings is", *folder);
   std::size_t players = 0;
   for (std::size_t i = 0; i < data.pages.size(); ++i) {
      const PageData& page = data.pages[i];
      // Pages are numbered from 1 in messages, while i counts from 0.
      const std::string at = where + ": page " + std::to_string(i + 1);
      CheckText(at, "its file name is", page.fileName);
      CheckText(at, "its title is", page.title);
      // Repeated widths don't count towards the bound, so the distinct ones are counted and not
      // the stored list.
      CheckCount(at, "it has", DistinctBreakpoints(page.breakpoints).size(), kMaxBreakpointsPerPage,
                 "different breakpoints");
      CheckCount(at, "it has", page.players.size(), kMaxPlayersPerPage, "players");
      for (std::size_t j = 0; j < page.players.size(); ++j) {
         const std::string player = where + ": " + PlayerPlace(i, j, page.players[j].id);
         CheckText(player, "its identifier is", page.players[j].name);
         CheckCount(player, "it has", page.players[j].places.size(), kMaxStoredSizes, "places of its own");
      }
      players += page.players.size();
   }
   // Needed besides the bound for each page: three pages of 800 players each pass on their own,
   // but their 2400 together exceed 2000.
   CheckCount(where, "the project has", players, kMaxPlayers, "players");
}

// Walks the settings table instead of naming members, so a text, list or map added to the table is
// checked without a change here. As gives a pointer to member that is applied to object, and its
// type has to match the setting's kind.
void CheckBounds(const CPagelatheExtension& object, const std::string& place)
{
   for (const Setting& s : Settings()) {
      const std::string what = std::string("its ") + s.name;
      switch (s.kind()) {
      case Setting::Text:
         CheckText(place, what + " is", object.*s.As<CString>());
         break;
      case Setting::List: {
         const CStringArray& list = object.*s.As<CStringArray>();
         // The count is checked before the entries, so an overlong list is refused without walking
         // it.
         CheckCount(place, what + " has", static_cast<std::size_t>(list.GetSize()), kMaxTracks, "entries");
         for (const CString& item : list)
            CheckText(place, "an entry of " + what + " is", item);
         break;
      }
      case Setting::Map: {
         const CMapStringToString& map = object.*s.As<CMapStringToString>();
         CheckCount(place, what + " has", static_cast<std::size_t>(map.GetCount()), kMaxStoredSizes, "entries");
         CString key, value;
         // The position becomes null after the last entry, and is null from the start for an empty
         // map.
         for (POSITION at = map.GetStartPosition(); at;) {
            map.GetNextAssoc(at, key, value);
            // Key and value share one bound: 20000 characters in each make 40000 and are refused.
            CheckText(place, "an entry of " + what + " is", key + value);
         }
         break;
      }
      // These hold a single value, with no length or count to limit.
      case Setting::Number:
      case Setting::Colour:
         break;
      }
   }
}

} // namespace project
