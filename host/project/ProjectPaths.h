// Where a project's players find their local files (audio and covers).
//
// A path typed on the command line means what it means to the shell: it is relative to the
// current folder. The project keeps it relative to the project file's folder when the file lies
// inside that folder, so the folder can move as a whole, and absolute when it lies elsewhere.
// A relative path stored in a project, in POSIX form ("media/a.mp3") or Windows form
// ("media\a.mp3", as the Windows host writes it), is relative to the project file's folder.
// Web addresses are never paths, and empty fields stay empty.
#pragma once

#include "platform/afx/CString.h"

#include <string>

namespace project {

// "C:\..." (a drive, see StartsWithDrive) and "\\server\share": the Windows host's own absolute
// forms, which name no file here and are left to the module's file layer to map.
bool IsWindowsAbsolutePath(const std::string& path);
// The text a project stores for a path typed on the command line.
CString PathToStore(const std::string& typed, const std::string& projectFile);
// The path, relative to the current folder or absolute, that a stored path names; stored
// texts that name no file here (web addresses, absolute Windows paths) come back unchanged.
std::string PathToOpen(const CString& stored, const std::string& projectFile);

} // namespace project
