// The file operations of the publish step.
//
// Stands in for the KERNEL calls the module uses when publishing (CreateDirectoryW, CopyFileW,
// GetFileAttributesExW, CompareFileTime and writing a new file). Paths the module builds are
// POSIX paths. A source path that a track stores in Windows form is opened by its POSIX
// equivalent: backslashes become "/" and a leading drive letter ("C:") names the root of this
// file system, as Wine's drive Z: does. Every write replaces its destination through a fresh
// temporary file (ReplaceFile.h), so a link at the destination is replaced, not followed. A
// path below an open HeldFolder is reached through the tree's held descriptors, and each write
// there is recorded in it.
// Left out: attributes beyond directory and read-only, security descriptors, overlapped and
// progress-reporting copies.
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

#include <cstddef>
#include <string>

struct FILETIME {
   DWORD dwLowDateTime;
   DWORD dwHighDateTime;
};

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

struct WIN32_FILE_ATTRIBUTE_DATA {
   DWORD dwFileAttributes;
   FILETIME ftCreationTime;
   FILETIME ftLastAccessTime;
   FILETIME ftLastWriteTime;
   DWORD nFileSizeHigh;
   DWORD nFileSizeLow;
};

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

// A POSIX path's bytes as text, so that any path survives the way through the module: UTF-8
// is decoded, and each byte that is not part of a UTF-8 character is kept as the character
// U+DC00 plus the byte (U+DC80..U+DCFF, lone surrogates no decoded text holds). PathBytes
// gives back exactly the bytes, and encodes any other text as UTF-8.
CString PathText(const std::string& bytes);
std::string PathBytes(const CString& path);

// The POSIX path for a path that may be in Windows form (see above), as PathBytes gives it.
std::string NativePath(const CString& path);

// Creates one folder; false when it could not be made (an existing folder included).
bool CreateDirectoryW(const CString& path);

// Copies the file, replacing an existing destination, and gives the copy the source's
// modification time. A destination that is the source itself (the same file reached by
// another name too) is left untouched and counts as done, so a copy onto itself never
// truncates the file. False when the source cannot be read or the destination written; the
// previous destination then stays whole.
bool CopyFileW(const CString& source, const CString& destination);

// Replaces the file with the bytes; false when that fails, the previous file staying whole.
bool WriteNewFile(const CString& path, const void* data, std::size_t size);

// Size, times and attributes of a file or folder; FALSE when it cannot be found.
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, void* information);
// -1, 0 or 1 as a is earlier than, equal to or later than b.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
