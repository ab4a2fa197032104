// The small path rules that the markup, the head text, the copying step and the host's check
// share, so that the URL a page names and the file a publish writes always agree.
#pragma once

#include "platform/afx/CString.h"

#include <string>
#include <string_view>

// True when the text, in lower case, holds "http:" or "https:" anywhere: such a field is a URL
// and is never copied or rewritten.
bool IsUrl(std::wstring_view text);
inline bool IsUrl(const CString& text)
{
   return IsUrl(std::wstring_view(text.str()));
}
inline bool IsUrl(const wchar_t* text)
{
   return IsUrl(std::wstring_view(text));
}

// The part after the last "\" or "/"; the whole text when there is neither.
std::wstring_view FileNameOf(std::wstring_view path);
inline CString ExtractFileName(const CString& path)
{
   return CString(std::wstring(FileNameOf(path.str())));
}

// True when a file name, once appended to a folder, still names an entry inside that folder.
// ".", ".." and the empty name do not.
bool IsPlainFileName(std::wstring_view name);

// A folder that file names are appended to ends with "/"; typed without one it gets it, so that
// "assets" does not become "assetsmedia/a.mp3". An empty folder (none) stays empty.
std::string WithTrailingSlash(std::string folder);
