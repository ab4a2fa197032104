// Where a local file lands inside the site and how a page names it. The markup, the host's
// page writer and the host's check after copying all take both from here, so that a page's
// link and the copy it points to agree.
#pragma once

#include "rules/SubFolderTable.h"

#include <string>
#include <string_view>

// The file's place below the folder the assets are copied to: the sub-folder of its extension,
// "/" and its file name, or the file name alone when the extension has no sub-folder.
std::wstring AssetPlace(const SubFolderTable& folders, std::wstring_view path);

// The name a file is published under when another file already has its own name: "01.mp3"
// as "01-2.mp3" for n = 2, the number before the extension so that the file keeps its
// sub-folder and type ("notes" as "notes-2", ".hidden" as ".hidden-2").
std::wstring DistinctFileName(std::wstring_view name, int n);

// Appends the text as part of a URL's path. Every ASCII character a path segment cannot hold as
// itself becomes "%" and two hexadecimal digits: "%", "#" and "?" (an escape, the fragment, the
// query), space, the controls, DEL, and """ "<" ">" "\" "^" "`" "{" "|" "}"; so does ":" while
// firstSegment (the text starts a relative URL and no "/" has come yet), where it would end a
// scheme ("ab:c.mp3"). Everything else stays as it is, so a name without these is unchanged.
void AppendUrlPath(std::wstring& out, std::wstring_view text, bool firstSegment = false);

// Appends the URL a page names a local file by: the shared folder as the host gave it, then
// the file's place written as a URL path.
void AppendLocalFileUrl(std::wstring& out, std::wstring_view sharedFolder, const SubFolderTable& folders,
                        std::wstring_view path);

// The relative file path a relative URL names, as a browser reads it: the text before the
// first "?" or "#", with every "%" and two hexadecimal digits turned back into that byte.
// UTF-8 in and out.
std::string FilePathOfUrl(std::string_view url);
