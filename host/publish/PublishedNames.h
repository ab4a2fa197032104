// The names local files are published under, across the whole site. Every file keeps the place
// its own name gives it (AssetPlace), unless a different file already took that place earlier
// in the site (in page, player and track order, audio before cover): then the later file is
// published as "01-2.mp3" (DistinctFileName), the first number whose place is no file's own
// place, no other file's published place and none of the host's files. The same file reached
// by several tracks, players or pages, or by other names (known by device and inode), is one
// file with one place.
//
// The module names and copies a file by the name in its path, so a renamed file reaches it
// through the asset list as its path with the published name (Apply, before the texts): the
// markup then links the published place. That path names no file, so the host copies the
// source itself (AssetCopies, through SourceOf).
#pragma once

#include "host/publish/FolderMap.h"
#include "host/publish/PublishGuard.h"
#include "host/publish/Site.h"

#include "platform/afx/CString.h"

#include <map>
#include <string>
#include <vector>

class PublishedNames {
public:
   // copyRoot: the folder the assets are copied to, with a trailing "/". Raises PublishError,
   // naming both files, when a file cannot be given a place of its own (no distinct name fits
   // within a file name's 255 bytes).
   PublishedNames(const Site& site, const FolderMap& folders, const std::string& copyRoot, const PublishGuard& guard);

   // Gives the player's renamed files their published names through its asset list; returns the
   // tracks it changed (index, text before), which the host puts back once the player is done.
   std::vector<std::pair<int, CString>> Apply(const PlacedPlayer& player) const;
   // The stored path that a path given by Apply stands for, or null for any other path.
   const std::string* SourceOf(const std::string& path) const;

private:
   std::map<const CPagelatheExtension*, std::vector<std::pair<int, CString>>> m_renamed; // slot, path
   std::map<std::string, std::string> m_sources; // path given by Apply, the stored path
};
