// Folder creation for the publish step: the one file operation the folder rules need.
#pragma once

#include "platform/afx/CString.h"

// Creates every folder along the path (each prefix ending before a "/" from the second
// character on, then the whole path). Existing folders and failures are ignored.
void CreateFolderPath(const CString& path);
