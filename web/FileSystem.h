// The file operations of the publish step.
//
// Stands in for the KERNEL calls the module uses when publishing (CreateDirectoryW, CopyFileW
// and writing a new file). Paths the module builds are POSIX paths. A source path that a
// track stores in Windows form is opened by its POSIX equivalent: backslashes become "/" and
// a leading drive letter ("C:") names the root of this file system, as Wine's drive Z: does.
// Left out: attributes, security descriptors, overlapped and progress-reporting copies.
#pragma once

#include "platform/afx/CString.h"

#include <cstddef>
#include <string>

// The POSIX path for a path that may be in Windows form (see above), UTF-8.
std::string NativePath(const CString& path);

// Creates one folder; false when it could not be made (an existing folder included).
bool CreateDirectoryW(const CString& path);

// Copies the file, replacing an existing destination. A destination that is the source
// itself (the same file reached by another name too) is left untouched and counts as done,
// so a copy onto itself never truncates the file. False when the source cannot be read or
// the destination written; a partly written destination is removed.
bool CopyFileW(const CString& source, const CString& destination);

// Creates or truncates the file and writes the bytes; false when that fails.
bool WriteNewFile(const CString& path, const void* data, std::size_t size);
