// The local files of one player at publish time. Before the module copies them: where each
// should land, and which of them the host keeps from being copied, through the asset list (a
// place the host's own files hold, a copy that would overwrite an input of the publish, and a
// copy already in place, which the module would leave alone after looking at both files
// again). After: which did not arrive where the page points, and whether what is there holds
// the source's content. Every place is looked at through the output folder's descriptors.
#pragma once

#include "host/publish/Arrival.h"
#include "host/publish/FolderMap.h"
#include "host/publish/OutputFolder.h"
#include "host/publish/PublishGuard.h"
#include "host/publish/PublishedNames.h"
#include "host/publish/Site.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AssetCopies {
public:
   // copyRoot: the folder the assets are copied to, with a trailing "/".
   // names: the site's published names, already applied to the player. Every place is looked
   // at, and a renamed copy written, through output's descriptors.
   AssetCopies(const PlacedPlayer& player, const FolderMap& folders, const std::string& copyRoot,
               const PublishGuard& guard, const PublishedNames& names, OutputFolder& output);

   // Empties the asset slots the host keeps from being copied (and those it copies itself);
   // Restore puts them back.
   void Withhold();
   void Restore();
   // Copies the files published under another name than their own, which the module cannot
   // copy, as the module copies (the safe write; a copy already holding the source's size and
   // time is left alone).
   void CopyRenamed();
   // Lists, in track order, what did not arrive where the markup points: a source not found or
   // not a regular file as a warning, a failed copy (with its cause) or an older file left in
   // its place as an error.
   void Check(std::vector<std::string>& warnings, std::vector<std::string>& errors);

   // Makes every local audio and cover file of the player an input the publish never writes over.
   static void ProtectSources(const PlacedPlayer& player, PublishGuard& guard);

   // Tracks whose audio file this publish copied.
   int TracksCopied() const { return m_tracksCopied; }
   int TracksAtWebAddresses() const { return m_tracksAtWebAddresses; }
   // The files this publish is to copy (those not in place already), and their bytes.
   struct ToCopy {
      int files = 0;
      std::uint64_t bytes = 0;
   };
   ToCopy Pending() const;
   // Files left alone because their place already held the same file; none of them copied.
   int CopiesSkipped() const { return m_copiesSkipped; }

private:
   struct Copy {
      int slot;
      int track;          // from 1
      bool audio;         // else the cover
      std::string source; // as stored
      bool renamed;       // published under another name: the host copies it
      std::string native; // the path to open here
      std::string target; // where the copy should be
      FileBefore before;  // what stood there before the module's copying
      bool inPlace;       // already the same file as its source: withheld, left as it is
   };
   std::string Describe(int track, bool audio, const std::string& source) const;

   const PlacedPlayer& m_player;
   const PublishGuard& m_guard;
   OutputFolder& m_output;
   std::vector<Copy> m_copies;                          // in the module's copying order
   std::vector<int> m_withheld;                         // asset slots
   std::vector<std::pair<int, CString>> m_tracksBefore; // track index, its string before Withhold
   std::vector<std::pair<int, std::string>> m_warnings; // by track
   int m_tracksCopied = 0;
   int m_tracksAtWebAddresses = 0;
   int m_copiesSkipped = 0;
};
