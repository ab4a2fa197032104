// The small path rules that the markup, the head text and the copying step share, so that the
// URL a page names and the file a publish writes always agree.
#pragma once

#include "platform/afx/CString.h"

// True when the text, in lower case, holds "http:" or "https:" anywhere: such a field is a URL
// and is never copied or rewritten.
bool IsUrl(const CString& text);

// The part after the last "\" or "/"; the whole text when there is neither.
CString ExtractFileName(const CString& path);

// Creates every folder along the path (each prefix ending before a "/" from the second
// character on, then the whole path). Existing folders and failures are ignored.
void CreateFolderPath(const CString& path);

// True when a file name, once appended to a folder, still names an entry inside that folder.
// ".", ".." and the empty name do not.
bool IsPlainFileName(const CString& name);
