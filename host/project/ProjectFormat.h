// The host's project file as plain data: reading and writing its bytes, and the safe write.
//
// Nothing here loads the module: a player's own record is kept as the bytes its Serialize
// wrote, so the container can be checked (and fuzzed) on its own. ProjectFile.h builds the
// host's objects from this. The byte layout is described in docs/project-file-format.md.
//
// Compatibility: the file carries a format version. Fields added later go at the end of their
// section and are read only when the section holds them, so every older file still opens;
// a file of a newer version than this reader knows is refused. What a later writer added
// within this version (trailing fields, sections of unknown tags) is kept and written back
// as it was, so an older host never drops it.
//
// From version 2 on, every section and every player carries a CRC-32C and the file ends with
// a closing section, so damage and a cut-off file are refused. Version 1 files open unchecked.
#pragma once

#include "host/publish/PageLayout.h"
#include "platform/afx/Collections.h"
#include "platform/afx/WinTypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace project {

inline constexpr DWORD kFormatVersion = 2;
inline constexpr DWORD kFirstCheckedVersion = 2;
// The signature and the format version: what a reader checks before anything else.
inline constexpr std::size_t kHeaderSize = 12;

// What is wrong with a project, with where: "page 2, player 1: the record ends early".
class ProjectError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

// The publish settings of the whole site. Empty folders mean "use the host's defaults".
struct SiteSettings {
   CStringArray publishFolders; // "ext|subfolder" entries, handed to SetPublishFolders
   CString rootFolder;
   CString sharedFolder;
   CString fontLibraryFolder; // icon font library folder
   CString fontAwesomeFolder;
   std::vector<BYTE> later; // fields a later writer added after these, kept as they are
};

struct PlayerData {
   RECT rect{};
   int id = 0;               // the number given to SetID
   CString name;             // the identifier put in place of "$ID$"
   std::vector<BYTE> record; // the module's own record, as Serialize stored it
   std::vector<BYTE> later;  // fields a later writer added after the places
   // Its own places at page breakpoints, after the record; a file without them has none.
   std::vector<layout::BreakpointPlace> places;
};

struct PageData {
   CString fileName; // the published page, such as "index.html"
   CString title;
   int currentBreakpoint = -1;   // the breakpoint the design view is on; -1 the base width
   std::vector<int> breakpoints; // the page's breakpoint widths, in px
   std::vector<PlayerData> players;
   std::vector<BYTE> later; // fields a later writer added after the players
};

// A section whose tag this reader does not know, from a later writer.
struct UnknownSection {
   DWORD tag = 0;
   std::vector<BYTE> body;
   std::size_t pagesBefore = 0; // where it stood: after this many pages
};

struct ProjectData {
   DWORD version = kFormatVersion; // as read; writing always writes kFormatVersion
   SiteSettings site;
   std::vector<PageData> pages;
   std::vector<UnknownSection> unknown;

   // Whether the file carried checksums (older files did not).
   bool Checked() const { return version >= kFirstCheckedVersion; }
};

// Raises ProjectError naming the place and the fault; never reserves memory for a claimed
// count or length before its bytes exist.
ProjectData ParseProject(const BYTE* data, std::size_t size);
std::vector<BYTE> FormatProject(const ProjectData& project);
// Checks the signature and the version at the start of data; ParseProject begins with it.
void CheckHeader(const BYTE* data, std::size_t size);

// True when path (links followed) is a regular file that starts with a project's signature: a
// project whatever its name, which no page or asset may be written over.
bool HoldsProjectSignature(const std::string& path);
// The same for the file name in the folder open as the descriptor folder (AT_FDCWD: a path).
bool HoldsProjectSignatureAt(int folder, const std::string& name);

// The bytes of a project file, refused (ProjectError naming the file) unless it is a regular
// file starting with a known header, which is checked before the rest is read. The rest is
// read into one buffer of the file's size.
std::vector<BYTE> ReadProjectFile(const std::string& path);
// Raises ProjectError unless a save may replace path: it does not exist yet, or it is a regular
// file (not a link, FIFO or device) that may be written and whose owner a save can keep.
void CheckReplaceable(const std::string& path);
// Writes to a temporary file in the same folder, flushes it to disk, gives it the old file's
// permissions and owner and renames it over path, so a failure at any point leaves the old
// file whole. Refuses what CheckReplaceable refuses. The temporary file is flock'ed until the
// rename is done, which tells it from one a killed save left behind.
void WriteFileSafely(const std::string& path, const std::vector<BYTE>& bytes);
// Removes the temporary files that saves of path left when they were killed: project bytes
// under a temporary name of path, owned by this user and locked by no process. Call it only
// while holding the project's lock.
void RemoveStaleTemporaries(const std::string& path);

} // namespace project
