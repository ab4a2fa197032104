// Checking what a publish left in the output folder against what it meant to write.
//
// The module reports nothing about its copies, and a write can fail while an older file stays
// in its place (a read-only folder, a full disk). So the host notes what stood at each place
// before the module's step and afterwards looks again, through the output folder's held
// descriptors: a file the step replaced must hold the bytes it should, which the record of the
// write vouches for without reading (the file it left is still there untouched, and a copy
// read its source whole while the source stayed as it is now) and which is compared byte for
// byte otherwise; a file the step left alone must be the same file as its source (same size
// and modification time, which the module's copy gives a copy), or it is an older one.
#pragma once

#include "platform/kernel/HeldFolder.h"

#include <string>
#include <sys/stat.h>

// What stood at a place: enough to tell afterwards whether something replaced it.
struct FileBefore {
   bool existed = false;
   dev_t device = 0;
   ino_t inode = 0;
   struct timespec changed {};
   bool link = false; // a symbolic link stood there
};

// What stands at the name in the folder open as folder now (a link not followed), and its
// status with links followed in followed (false when nothing is there or a link leads
// nowhere): one look, a second only for a link. A folder of -1 holds nothing.
FileBefore LookAt(int folder, const std::string& name, struct stat& followed, bool& found);
// True when the file noted before is still there, unreplaced and unchanged.
bool StillThere(const FileBefore& now, const FileBefore& before);

// A copy that already holds the same file as its source: the same size and modification time.
bool SameSizeAndTime(const struct stat& source, const struct stat& copy);

// Whether the record of a write vouches that the file now at the place (its status not
// following a link, now) holds what was meant: the written file itself, untouched since, and
// for a copy a whole read of a source whose status is still source.
bool Vouched(const HeldFolder::Written& written, const struct stat& now, const struct stat* source = nullptr);

// Byte for byte, reading both; false when either cannot be read. The folder forms read the
// name in the folder open as folder without following a link there.
bool SameContent(const std::string& a, const std::string& b);
bool SameContent(const std::string& source, int folder, const std::string& name);
bool HoldsContent(const std::string& path, const std::string& content);
bool HoldsContent(int folder, const std::string& name, const std::string& content);
