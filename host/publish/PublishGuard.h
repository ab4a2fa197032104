// What a publish must not write over: the host's own files of the site (its pages, jQuery and
// the player's runtime files), which win over any asset of the same place, and the inputs of
// the publish (the project file, jQuery's source, every player's local audio and cover file),
// known by device and inode so that no other name of the same file gets past. Any file that
// holds a project (its signature) counts as an input, whatever its name.
#pragma once

#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

class PublishGuard {
public:
   // path: where the host writes one of its own files; what: how a message names it.
   void AddHostFile(const std::string& path, const std::string& what);
   // An input of the publish; one that does not exist (yet) is nothing to protect. Its status
   // (links followed) is kept for StatusOf, so that a publish looks at each source once.
   void AddInput(const std::string& path, const std::string& what);
   // The status an input had when it was added, or null when it was not found then.
   const struct stat* StatusOf(const std::string& path) const;

   // The host's file at exactly this place, or null.
   const std::string* HostFileAt(const std::string& path) const;
   // The input that a file written at path would overwrite, or null.
   const std::string* InputAt(const std::string& path) const;
   // The same for the file at path whose status (links followed) is file.
   const std::string* InputOf(const std::string& path, const struct stat& file) const;
   // The same for the file name in the folder open as the descriptor folder.
   const std::string* InputOf(int folder, const std::string& name, const struct stat& file) const;
   // True when both paths name one existing file.
   static bool SameFile(const std::string& a, const std::string& b);
   // The same for two statuses already taken.
   static bool SameFile(const struct stat& a, const struct stat& b);

private:
   std::map<std::string, std::string> m_hostFiles;          // by lexically normal path
   std::map<std::pair<dev_t, ino_t>, std::string> m_inputs; // by device and inode
   std::map<std::string, struct stat> m_statuses;           // of the inputs, by path
};
