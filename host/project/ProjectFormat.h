// The host's project file as plain data: reading and writing its bytes, and the safe write.
//
// Nothing here loads the module: a player's own record is kept as the bytes its Serialize
// wrote, so the container can be checked (and fuzzed) on its own. ProjectFile.h builds the
// host's objects from this. The byte layout is described in docs/project-file-format.md.
//
// Compatibility: the file carries a format version. Fields added later go at the end of their
// section and are read only when the section holds them, so every older file still opens;
// a file of a newer version than this reader knows is refused.
#pragma once

#include "platform/afx/Collections.h"
#include "platform/afx/WinTypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace project {

inline constexpr DWORD kFormatVersion = 1;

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
};

struct PlayerData {
   RECT rect{};
   int id = 0;               // the number given to SetID
   CString name;             // the identifier put in place of "$ID$"
   std::vector<BYTE> record; // the module's own record, as Serialize stored it
};

struct PageData {
   CString fileName; // the published page, such as "index.html"
   CString title;
   int currentBreakpoint = -1;   // the breakpoint the design view is on; -1 the base width
   std::vector<int> breakpoints; // the page's breakpoint widths, in px
   std::vector<PlayerData> players;
};

struct ProjectData {
   DWORD version = kFormatVersion; // as read; writing always writes kFormatVersion
   SiteSettings site;
   std::vector<PageData> pages;
};

// Raises ProjectError naming the place and the fault; never reserves memory for a claimed
// count or length before its bytes exist.
ProjectData ParseProject(const BYTE* data, std::size_t size);
std::vector<BYTE> FormatProject(const ProjectData& project);

// Whole-file helpers. ReadFileBytes raises ProjectError naming the file. WriteFileSafely writes
// to a temporary file in the same folder, flushes it to disk, gives it the old file's
// permissions and renames it over path, so a failure at any point leaves the old file whole.
std::vector<BYTE> ReadFileBytes(const std::string& path);
void WriteFileSafely(const std::string& path, const std::vector<BYTE>& bytes);

} // namespace project
