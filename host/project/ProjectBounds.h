// The bounds a project is kept within, so that opening, editing and publishing it take memory
// and time in proportion to its size. A file holds counts and lengths of its own choosing; within
// these, a page is at most 1 MB plus 200 times the project's size, a publish needs at most 100 MB
// plus 25 times the project's size, and both take time linear in it. Loading refuses a project
// beyond them, and saving never writes one. docs/project-file-format.md lists them for users.
#pragma once

#include "host/project/ProjectFormat.h"

#include <cstddef>
#include <string>
#include <vector>

class CPagelatheExtension;

namespace project {

inline constexpr std::size_t kMaxPages = 1000;          // pages in a project
inline constexpr std::size_t kMaxPlayersPerPage = 1000; // players on one page
// Players in a project: a publish holds every player and, until it ends, every page it wrote
// (about 20 KB a player at 32 breakpoints), which the memory bound must cover.
inline constexpr std::size_t kMaxPlayers = 2000;
inline constexpr std::size_t kMaxBreakpointsPerPage = 32; // distinct widths; equal ones are one
inline constexpr std::size_t kMaxTracks = 10000;          // tracks of one player
inline constexpr std::size_t kMaxStoredSizes = 1000;      // breakpoint records a player keeps
inline constexpr std::size_t kMaxFolderEntries = 1000;    // entries of the site's folder map
inline constexpr std::size_t kMaxTextLength = 32768;      // characters of any one text

// The widths in their order, each once.
std::vector<int> DistinctBreakpoints(const std::vector<int>& widths);

// Raises ProjectError naming where and the bound: the counts and the host's own texts of the
// container (pages, players, breakpoints, names, titles, the site's folders).
void CheckBounds(const ProjectData& data, const std::string& where);
// The same for what a player's record holds (tracks, stored sizes, every text); place names the
// player in the message ("page 1, player 2 (id 7)").
void CheckBounds(const CPagelatheExtension& object, const std::string& place);

} // namespace project
