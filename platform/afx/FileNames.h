// File names between the module's wide text and the bytes of this file system.
//
// Windows names a file in UTF-16, so a name the module finds in a folder always comes back as
// the same file. Here a name is any bytes: one that is not valid UTF-8 would change in a plain
// conversion to text and back, and then name no file. A name that converts both ways unchanged
// becomes its text; any other keeps every byte past ASCII as one character of U+DC80 to U+DCFF
// (lone surrogates, which no valid text holds), which the way back turns into the byte again.
#pragma once

#include "platform/afx/CString.h"

#include <string>
#include <string_view>

// The character that stands for a byte past ASCII that no text holds (U+DC80 + byte - 0x80).
constexpr wchar_t KeptByteCharacter(unsigned char byte)
{
   return static_cast<wchar_t>(0xDC00 + byte);
}
// The text for a name (or path) read from the file system.
CString FileNameFromBytes(std::string_view bytes);
// The bytes to open for a name or path, text as UTF-8 and every kept byte as itself.
std::string FileNameToBytes(const CString& name);

// Whether a path starts with a Windows drive: a letter, ":" and "\" or "/" ("C:\music\a.mp3").
// A letter and a colon followed by anything else ("a:b.mp3") is a file name, since a path
// relative to a drive's current folder means nothing on a published site.
constexpr bool StartsWithDrive(std::wstring_view path)
{
   return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
          path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}
constexpr bool StartsWithDrive(std::string_view path)
{
   return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
          path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}
