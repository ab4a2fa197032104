// Folder creation for the publish step: the one file operation the folder rules need.
#pragma once

#include "platform/afx/CString.h"

#include <string_view>

namespace web {

// Creates every folder along the path (each prefix ending before a "/" from the second
// character on, then the whole path). Existing folders and failures are ignored.
void CreateFolderPath(const CString& path);

// Creates the sub-folder below root and returns it with its "/", the prefix of the files bound
// for it; empty (and nothing created) for no sub-folder.
CString PrepareSubFolder(const CString& root, std::wstring_view subFolder);

} // namespace web
