// The host's open project: loading players into extension objects and saving them back.
#include "host/project/ProjectFile.h"

#include "extension/SettingsRanges.h"
#include "host/PageFileName.h"
#include "host/project/ProjectBounds.h"
#include "platform/afx/Archive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace project {

// Loading and saving both name a player through this, so a fault reads the same whichever of them
// found it.
std::string PlayerPlace(std::size_t page, std::size_t player, int id)
{
   return "page " + std::to_string(page + 1) + ", player " + std::to_string(player + 1) + " (id " + std::to_string(id) +
          ")";
}

namespace {

// A function-local static, built on first use: Save appends to it and SavedProjects hands the same
// list out read-only.
std::vector<std::string>& SavedList()
{
   static std::vector<std::string> saved;
   return saved;
}

// Hands the object the host's id and rectangle. PlayerFromData calls it only after the record is
// read and before any breakpoint data is loaded; AddPlayer keeps that order for a new player.
void Place(Player& player)
{
   player.object->SetID(player.id);
   player.object->Move(&player.rect);
}

// A place on a page as far as a page can reach: coordinates within a million pixels either
// way, and never a negative size. A file that says more is damaged, and its numbers would
// overflow the arithmetic of every page written from it.
RECT SaneRect(RECT r)
{
   constexpr LONG kReach = 1000000;
   r.left = std::clamp<LONG>(r.left, -kReach, kReach);
   r.top = std::clamp<LONG>(r.top, -kReach, kReach);
   // The lower bound is the left edge already clamped, so left 50 with right 10 gives right 50 and
   // a width of 0. Clamping left first also keeps the bounds in order, which std::clamp requires.
   r.right = std::clamp<LONG>(r.right, r.left, kReach);
   r.bottom = std::clamp<LONG>(r.bottom, r.top, kReach);
   return r;
}

} // namespace

void CallApplyPreset(const ExtensionModule& module, CPagelatheExtension& object, int preset)
{
   // The string is the mangled name of CPagelatheExtension::ApplyPreset(int), called as a plain
   // function whose first argument is the object. The compiler cannot compare the name with the
   // cast, so a change to the member's name or parameters must be made in both.
   ExportedMember<void (*)(CPagelatheExtension*, int)>(module, "_ZN19CPagelatheExtension11ApplyPresetEi")(&object,
                                                                                                          preset);
}

void CallStoreBreakpointData(const ExtensionModule& module, CPagelatheExtension& object)
{
   ExportedMember<void (*)(CPagelatheExtension*)>(module, "_ZN19CPagelatheExtension19StoreBreakpointDataEv")(&object);
}

void CommitAsDialogOk(const ExtensionModule& module, CPagelatheExtension& object)
{
   // The order matters: m_Preset is read only after clamping, and the breakpoint data is stored
   // last, so that it records the object as clamping and the preset left it.
   ClampSettings(object);
   CallApplyPreset(module, object, object.m_Preset);
   CallStoreBreakpointData(module, object);
}

std::vector<BYTE> StoreRecord(CPagelatheExtension& object)
{
   return StoreObjectBytes(object);
}

// Turns the archive's exceptions into a ProjectError that names the player. The count returned may
// be less than the record's size; PlayerFromData takes that as the sign of a newer module's
// record.
std::size_t LoadRecord(CPagelatheExtension& object, const std::vector<BYTE>& record, const std::string& where)
{
   try {
      return LoadObjectBytes(object, record);
   } catch (const CArchiveException& e) {
      // Serialize asked for more than the record holds, so the message gives the stored size. An
      // archive fault of another cause gets the general message below.
      if (e.m_cause == CArchiveException::endOfFile)
         throw ProjectError(where + ": the player's settings end early (" + std::to_string(record.size()) +
                            " bytes stored)");
      throw ProjectError(where + ": the player's settings cannot be read: " + e.what());
   } catch (const CException& e) {
      throw ProjectError(where + ": the player's settings cannot be read: " + e.what());
   }
}

Project Project::New(const ExtensionModule& module)
{
   Project p(module);
   Page page;
   page.fileName = L"index.html";
   page.title = L"Home";
   p.pages.push_back(std::move(page));
   // The page is already in p.pages here, so AddPlayer gets the page the project keeps and not the
   // moved-from local one.
   p.AddPlayer(p.pages.front());
   return p;
}

Player& Project::AddPlayer(Page& page, const Placement& placement)
{
   // One above the highest id in the whole project, and at least 1: ids 1 and 5 give 6, and the
   // gap between them is not filled.
   int id = 1;
   for (const Page& pg : pages)
      for (const auto& pl : pg.players)
         id = std::max(id, pl->id + 1);
   // The identifier is the element id and script name on the published page, so it never
   // repeats one already in the project (a file edited by hand may hold "player<id>").
   CString name;
   // Counting starts at the id, but the two may part: with id 3 and "player3" already taken, the
   // name becomes "player4".
   for (int n = id;; ++n) {
      name = CString::FromUtf8("player" + std::to_string(n));
      if (!FindPlayerNamed(name))
         break;
   }
   // A comfortable size for both panels side by side.
   SIZE size{860, 460};
   std::unique_ptr<Player> player;
   if (placement.like) {
      // Made from the other's stored record as loading makes a player, so the copy is what a
      // saved and reopened copy would be; the host's own later fields stay with the original.
      PlayerData data = PlayerToData(*placement.like);
      // The copy needs its own id and name, since PlayerToData brings the original's along. Its
      // breakpoint places and any newer module's record bytes stay in data and go to the copy.
      data.id = id;
      data.name = name;
      data.later.clear();
      player = PlayerFromData(*m_module, data, page.currentBreakpoint, "the player copied");
      // The original's size replaces the default one; a size given in placement still overrides it
      // below.
      size = SIZE{placement.like->rect.right - placement.like->rect.left,
                  placement.like->rect.bottom - placement.like->rect.top};
   } else {
      player = std::make_unique<Player>(*m_module);
      player->id = id;
      player->name = name;
      player->rect = RECT{20, 20, 20 + size.cx, 20 + size.cy};
      Place(*player);
      if (page.currentBreakpoint != -1)
         player->object->LoadBreakpointData(page.currentBreakpoint, 0);
   }
   if (placement.size)
      size = *placement.size;
   const POINT at = placement.at.value_or(POINT{20, 20});
   int width = 0, height = 0;
   // Asked only now, because the minimum depends on the settings and breakpoint sizes the object
   // has loaded by this point.
   player->object->GetMinimumSize(width, height);
   // Each side is raised to the minimum on its own: a size of 300 by 100 with a minimum of 400 by
   // 80 gives 400 by 100, so at (20, 20) the rectangle ends at (420, 120).
   player->rect =
       SaneRect(RECT{at.x, at.y, at.x + std::max<LONG>(size.cx, width), at.y + std::max<LONG>(size.cy, height)});
   // The object was last moved to an earlier rectangle, the default or the original's, so it must
   // be told the final one.
   player->object->Move(&player->rect);
   // The page owns the player from here. The vector holds pointers, so the returned reference
   // stays good when more players are added.
   page.players.push_back(std::move(player));
   return *page.players.back();
}

std::string Project::NewPageNameProblem(const std::string& name, const Page* besides) const
{
   if (!IsPageFileName(name))
      return PageFileNameProblem(name);
   const auto lower = [](std::string text) {
      // The lambda takes an unsigned char because tolower is undefined for negative values, which
      // the bytes of non-ASCII UTF-8 text would be where char is signed.
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
      return text;
   };
   // besides is matched by address, so it must point into this project's pages. Skipping it lets a
   // page change only the case of its own name.
   for (const Page& page : pages)
      if (&page != besides && lower(page.fileName.ToUtf8()) == lower(name))
         return "the project already has a page named \"" + page.fileName.ToUtf8() + "\"";
   return std::string();
}

CString Project::DefaultPageTitle(const std::string& name)
{
   // Only the last extension goes: "about.us.html" gives "about.us". Without a dot rfind returns
   // npos, and substr then keeps the whole name.
   return CString::FromUtf8(name.substr(0, name.rfind('.')));
}

// Unlike NewPageNameProblem this does not fold case. The pointer leads into the pages vector, so
// adding or removing pages may invalidate it.
Page* Project::FindPage(const CString& fileName)
{
   for (Page& page : pages)
      if (page.fileName == fileName)
         return &page;
   return nullptr;
}

std::unique_ptr<Player> PlayerFromData(const ExtensionModule& module, const PlayerData& data, int pageBreakpoint,
                                       const std::string& where)
{
   auto player = std::make_unique<Player>(module);
   player->rect = SaneRect(data.rect);
   player->id = data.id;
   player->name = data.name;
   player->later = data.later;
   // Each place is copied by value, so the rectangle is clamped in the player and the caller's
   // data stays as it was.
   for (layout::BreakpointPlace place : data.places) {
      place.rect = SaneRect(place.rect);
      player->places.push_back(place);
   }
   const std::size_t read = LoadRecord(*player->object, data.record, where);
   // With a record of 120 bytes of which 100 are read, all 120 are kept and recordRead is 100. A
   // record read to its end leaves newerRecord empty, which is how the rest of the code tells the
   // two cases apart.
   if (read < data.record.size()) {
      player->newerRecord = data.record;
      player->recordRead = read;
   }
   Place(*player);
   if (pageBreakpoint != -1)
      player->object->LoadBreakpointData(pageBreakpoint, 0);
   return player;
}

namespace {

// Whether what the object stores now is what it read of a newer module's longer record.
bool UnchangedSinceRead(const Player& player, const std::vector<BYTE>& record)
{
   // This form of std::equal compares lengths too, so a record that is now shorter or longer than
   // the part read counts as changed.
   const auto& newer = player.newerRecord;
   return std::equal(record.begin(), record.end(), newer.begin(),
                     newer.begin() + static_cast<std::ptrdiff_t>(player.recordRead));
}

} // namespace

PlayerData PlayerToData(const Player& player)
{
   std::vector<BYTE> record = StoreRecord(*player.object);
   // While the player is unchanged the result equals newerRecord byte for byte. Save relies on
   // this: any difference between the two means the player was changed.
   if (!player.newerRecord.empty() && UnchangedSinceRead(player, record))
      record = player.newerRecord;
   return PlayerData{player.rect, player.id, player.name, std::move(record), player.later, player.places};
}

void SwitchBreakpoint(Page& page, int breakpoint)
{
   page.currentBreakpoint = breakpoint;
   if (breakpoint != -1 &&
       std::find(page.breakpoints.begin(), page.breakpoints.end(), breakpoint) == page.breakpoints.end())
      page.breakpoints.push_back(breakpoint);
   // This runs for -1 as well, unlike in PlayerFromData: these objects may still hold another
   // breakpoint's sizes and must go back to the base width's.
   for (const auto& player : page.players)
      player->object->LoadBreakpointData(breakpoint, 0);
}

Project Project::FromData(const ExtensionModule& module, const ProjectData& data, const std::string& where)
{
   Project p(module);
   p.version = data.version;
   p.site.publishFolders.Copy(data.site.publishFolders);
   p.site.rootFolder = data.site.rootFolder;
   p.site.sharedFolder = data.site.sharedFolder;
   p.site.fontLibraryFolder = data.site.fontLibraryFolder;
   p.site.fontAwesomeFolder = data.site.fontAwesomeFolder;
   p.site.later = data.site.later;
   p.unknown = data.unknown;
   // The counts first, so that a small file claiming many players never makes them.
   CheckBounds(data, where);
   for (std::size_t i = 0; i < data.pages.size(); ++i) {
      const PageData& pd = data.pages[i];
      Page page;
      page.fileName = pd.fileName;
      page.title = pd.title;
      page.currentBreakpoint = pd.currentBreakpoint;
      page.breakpoints = DistinctBreakpoints(pd.breakpoints);
      page.later = pd.later;
      for (std::size_t j = 0; j < pd.players.size(); ++j) {
         const PlayerData& d = pd.players[j];
         // Built before the player is, so that a fault in its record or its bounds already carries
         // the source, page and position.
         const std::string place = where + ": " + PlayerPlace(i, j, d.id);
         page.players.push_back(PlayerFromData(module, d, page.currentBreakpoint, place));
         CheckBounds(*page.players.back()->object, place);
      }
      p.pages.push_back(std::move(page));
   }
   return p;
}

Project Project::Load(const ExtensionModule& module, const std::string& path)
{
   const std::vector<BYTE> bytes = ReadProjectFile(path);
   ProjectData data;
   // ParseProject knows no path, so it is added here. ReadProjectFile and FromData put it into
   // their own messages, which is why they stay outside the try.
   try {
      data = ParseProject(bytes.data(), bytes.size());
   } catch (const ProjectError& e) {
      throw ProjectError(path + ": " + e.what());
   }
   if (!data.Checked())
      std::fprintf(stderr,
                   "pagelathe: note: %s is an older project file without checksums, so damage to it cannot be "
                   "detected; saving it adds them\n",
                   path.c_str());
   return FromData(module, data, path);
}

ProjectData Project::ToData() const
{
   // The version is not carried over, because FormatProject writes kFormatVersion whatever version
   // was loaded.
   ProjectData data;
   data.site.publishFolders.Copy(site.publishFolders);
   data.site.rootFolder = site.rootFolder;
   data.site.sharedFolder = site.sharedFolder;
   data.site.fontLibraryFolder = site.fontLibraryFolder;
   data.site.fontAwesomeFolder = site.fontAwesomeFolder;
   data.site.later = site.later;
   data.unknown = unknown;
   for (std::size_t i = 0; i < pages.size(); ++i) {
      const Page& page = pages[i];
      PageData pd;
      pd.fileName = page.fileName;
      pd.title = page.title;
      pd.currentBreakpoint = page.currentBreakpoint;
      pd.breakpoints = page.breakpoints;
      pd.later = page.later;
      // Pages and players keep their order, so Save can use the same two indexes for the live
      // player and its data.
      for (const auto& player : page.players)
         pd.players.push_back(PlayerToData(*player));
      data.pages.push_back(std::move(pd));
   }
   return data;
}

void Project::Save(const ProjectLock& lock) const
{
   // Every record is made in memory first: a failing one leaves the file as it was.
   const ProjectData data = ToData();
   // No change made here gives a project that loading would refuse.
   CheckBounds(data, lock.Path());
   for (std::size_t i = 0; i < pages.size(); ++i)
      for (std::size_t j = 0; j < pages[i].players.size(); ++j)
         CheckBounds(*pages[i].players[j]->object, lock.Path() + ": " + PlayerPlace(i, j, pages[i].players[j]->id));
   for (std::size_t i = 0; i < pages.size(); ++i)
      for (std::size_t j = 0; j < pages[i].players.size(); ++j) {
         const Player& player = *pages[i].players[j];
         // In the example of 120 bytes with 100 read, the message reports 20 unknown bytes.
         // Writing the shorter record would drop them without a word.
         if (!player.newerRecord.empty() && data.pages[i].players[j].record != player.newerRecord)
            throw ProjectError(lock.Path() + ": " + PlayerPlace(i, j, player.id) +
                               ": its settings come from a newer Plura Music Player (" +
                               std::to_string(player.newerRecord.size() - player.recordRead) +
                               " bytes of them are unknown to this one), so it cannot be saved changed");
      }
   const std::vector<BYTE> bytes = FormatProject(data);
   // The folder is touched only after every check has passed and the bytes are complete, so a
   // refused save removes nothing.
   RemoveStaleTemporaries(lock.Target());
   WriteFileSafely(lock.Target(), bytes);
   // Reached only when the write did not throw. It records the path as named, not the target
   // written to, and a project saved twice is listed twice.
   SavedList().push_back(lock.Path());
}

const std::vector<std::string>& SavedProjects()
{
   return SavedList();
}

Player* Project::FindPlayer(int id) const
{
   // The first match in page order wins should a loaded file repeat an id.
   for (const Page& page : pages)
      for (const auto& player : page.players)
         if (player->id == id)
            return player.get();
   return nullptr;
}

Player* Project::FindPlayerNamed(const CString& name, const Player* besides) const
{
   for (const Page& page : pages)
      for (const auto& player : page.players)
         if (player.get() != besides && player->name == name)
            return player.get();
   return nullptr;
}

Player& Project::SelectPlayer(const int* id) const
{
   // Null means that no id was given; an id of 0 is looked up like any other.
   if (id) {
      if (Player* player = FindPlayer(*id))
         return *player;
      throw ProjectError("there is no player with id " + std::to_string(*id));
   }
   std::vector<Player*> all;
   for (const Page& page : pages)
      for (const auto& player : page.players)
         all.push_back(player.get());
   // No id was given, so exactly one player must exist. With several, the message lists their ids,
   // such as "1, 4", for the user to choose from.
   if (all.empty())
      throw ProjectError("the project holds no player");
   if (all.size() > 1) {
      std::string ids;
      for (const Player* player : all)
         ids += (ids.empty() ? "" : ", ") + std::to_string(player->id);
      throw ProjectError("the project holds several players (ids " + ids + "); choose one with --player ID");
   }
   return *all.front();
}

Page& Project::PageOf(const Player& player)
{
   for (Page& page : pages)
      for (const auto& p : page.players)
         if (p.get() == &player)
            return page;
   throw ProjectError("the player is on no page");
}

} // namespace project
