// The host's open project: its pages and a live extension object for every player.
//
// This is the API the host's commands use:
//
//   ProjectLock lock("site.plp");                      // held from reading to the last save
//   Project p = Project::Load(module, lock.Path());     // ProjectError names file, page, player, fault
//   Player& player = p.SelectPlayer(id);                // id null: the only player there is
//   player.object->m_FontSize = 12;                     // the object's public fields, as the host may
//   CommitAsDialogOk(module, *player.object);           // clamp, apply the preset, store breakpoint sizes
//   p.Save(lock);                                       // the safe write; the old file survives any failure
//
// Loading creates each object through the module, hands it the stored record through its
// Serialize (loading mode), then calls SetID and Move, and LoadBreakpointData when the page's
// design view is on a breakpoint. Saving asks each object's Serialize (storing mode) for its
// record; nothing is written unless every record was produced.
//
// A record longer than what this module's Serialize reads comes from a newer module. It is
// written back whole as long as the player is unchanged; once the player changes, saving is
// refused with the player named, since its newer fields could no longer be trusted to match.
#pragma once

#include "host/ModuleLoader.h"
#include "host/project/ProjectFormat.h"
#include "host/project/ProjectLock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace project {

struct Player {
   explicit Player(const ExtensionModule& module) : object(module) {}
   ExtensionObject object;
   RECT rect{};
   int id = 0;
   CString name;                                // the identifier put in place of "$ID$"
   std::vector<BYTE> later;                     // fields of a later host after the record, kept as they are
   std::vector<layout::BreakpointPlace> places; // its own places at page breakpoints
   // A record holding more than this module's Serialize reads (from a newer module): the
   // stored bytes, and how many of them Serialize read.
   std::vector<BYTE> newerRecord;
   std::size_t recordRead = 0;
};

// How a new player is placed; what is not given is the module's default. The size is never
// below what the module asks for in the player's layout.
struct Placement {
   std::optional<POINT> at;      // its top-left corner
   std::optional<SIZE> size;     // with like and no size: like's size
   const Player* like = nullptr; // a player whose settings and tracks it takes (its record)
};

struct Page {
   CString fileName;
   CString title;
   int currentBreakpoint = -1;
   std::vector<int> breakpoints;
   std::vector<std::unique_ptr<Player>> players;
   std::vector<BYTE> later; // fields of a later host, kept as they are
};

class Project {
public:
   // One page ("index.html", "Home") holding one player at its defaults, id 1, "player1".
   static Project New(const ExtensionModule& module);
   static Project Load(const ExtensionModule& module, const std::string& path);
   // Builds the objects from parsed data; where names the source in error messages.
   static Project FromData(const ExtensionModule& module, const ProjectData& data, const std::string& where);

   // Writes the project over lock.Target(), keeping its permissions and owner. Refuses (with
   // ProjectError) a read-only file, anything that is not a regular file, and a change to a
   // player whose record came from a newer module; first removes temporary files that earlier
   // saves of this project left behind when they were killed.
   void Save(const ProjectLock& lock) const;
   ProjectData ToData() const;

   // A player by its id, or null.
   Player* FindPlayer(int id) const;
   // A player other than besides with this identifier, or null.
   Player* FindPlayerNamed(const CString& name, const Player* besides = nullptr) const;
   // The player meant by an optional --player id: that one, or the only player there is.
   // Raises ProjectError when there is no such player or the choice is ambiguous.
   Player& SelectPlayer(const int* id) const;
   // The page a player is on.
   Page& PageOf(const Player& player);
   // The page with this file name, or null.
   Page* FindPage(const CString& fileName);
   // What is wrong with name as the file name of a new or renamed page (besides: the page being
   // renamed): the page file name rule, or another page's name in any case, since pages are
   // published into one folder, which may not tell "About.html" from "about.html". Empty when
   // nothing is.
   std::string NewPageNameProblem(const std::string& name, const Page* besides = nullptr) const;
   // The title a page gets when none is given: its file name without the extension.
   static CString DefaultPageTitle(const std::string& name);
   // Adds a player to a page the one way every caller does (the design view's Insert, the
   // place command, a new project): the next free id, an identifier no player has, the
   // settings of the module's defaults or of placement.like, loaded for the page's breakpoint,
   // then its place; returns it.
   Player& AddPlayer(Page& page, const Placement& placement = {});

   const ExtensionModule& Module() const { return *m_module; }

   DWORD version = kFormatVersion; // of the file it was loaded from
   SiteSettings site;
   std::vector<Page> pages;
   std::vector<UnknownSection> unknown; // sections of a later host, kept as they are

private:
   explicit Project(const ExtensionModule& module) : m_module(&module) {}
   const ExtensionModule* m_module;
};

// A player built from its stored data as loading builds it: the record through Serialize, then
// SetID and Move, then LoadBreakpointData when the page is on a breakpoint. Where names the
// player in error messages.
std::unique_ptr<Player> PlayerFromData(const ExtensionModule& module, const PlayerData& data, int pageBreakpoint,
                                       const std::string& where);
// How messages name a player: "page 1, player 2 (id 7)", from 0-based positions.
std::string PlayerPlace(std::size_t page, std::size_t player, int id);

// What saving stores of a player: its place, identity and record (a newer module's whole
// record while the player is unchanged).
PlayerData PlayerToData(const Player& player);

// Switches a page's design view to a breakpoint as the host does: the page remembers it (and
// lists it, unless it is -1, the base width), and every player on it loads its sizes for it.
void SwitchBreakpoint(Page& page, int breakpoint);

// The projects this process has saved so far (as named on the command line): output that
// cannot be written afterwards does not undo a save, and the host says so.
const std::vector<std::string>& SavedProjects();

// What the properties dialog's OK does after copying values back: clamp every ranged setting,
// apply the chosen preset, record the six breakpoint sizes for the current breakpoint.
void CommitAsDialogOk(const ExtensionModule& module, CPagelatheExtension& object);

// The exported non-virtual members, called through the module as a host linking them would.
void CallApplyPreset(const ExtensionModule& module, CPagelatheExtension& object, int preset);
void CallStoreBreakpointData(const ExtensionModule& module, CPagelatheExtension& object);

// The module's record of one object, and loading one into an object; where names the player
// in error messages. LoadRecord returns how many of the bytes Serialize read.
std::vector<BYTE> StoreRecord(CPagelatheExtension& object);
std::size_t LoadRecord(CPagelatheExtension& object, const std::vector<BYTE>& record, const std::string& where);

} // namespace project
