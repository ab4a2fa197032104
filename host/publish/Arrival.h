// Checking what a publish left in the output folder against what it meant to write.
//
// The module reports nothing about its copies, and a write can fail while an older file stays
// in its place (a read-only folder, a full disk). So the host notes what stood at each place
// before the module's step and afterwards compares content: a file the step replaced must hold
// the bytes it should; a file the step left alone must be the same file as its source (same
// size and modification time, which the module's copy gives a copy), or it is an older one.
#pragma once

#include <string>
#include <sys/stat.h>

// What stood at a path: enough to tell afterwards whether something replaced it.
struct FileBefore {
   bool existed = false;
   dev_t device = 0;
   ino_t inode = 0;
   struct timespec changed {};
};

// What stands at path now (the path itself, a link not followed), and its status with links
// followed in followed (false when nothing is there or a link leads nowhere): one look at the
// path, a second only for a link.
FileBefore LookAt(const std::string& path, struct stat& followed, bool& found);
// True when the file noted before is still there, unreplaced and unchanged.
bool StillThere(const FileBefore& now, const FileBefore& before);

// A copy that already holds the same file as its source: the same size and modification time.
bool SameSizeAndTime(const struct stat& source, const struct stat& copy);

// Byte for byte, reading both; false when either cannot be read.
bool SameContent(const std::string& a, const std::string& b);
bool HoldsContent(const std::string& path, const std::string& content);
