// Published names (see PublishedNames.h).
#include "host/publish/PublishedNames.h"

#include "PagelatheExtension.h"
#include "host/publish/SiteWriter.h"
#include "platform/kernel/FileSystem.h"
#include "rules/PathRules.h"
#include "rules/SiteUrls.h"

#include <climits>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace {

// A source file: by device and inode when it exists, else by the path it would be read from.
struct Source {
   dev_t device = 0;
   ino_t inode = 0;
   std::string missing; // the native path of a file not found

   bool operator==(const Source& other) const
   {
      return std::tie(device, inode, missing) == std::tie(other.device, other.inode, other.missing);
   }
};

// By the status the guard took of every source, so that a publish looks at each source once.
Source SourceAt(const std::string& native, const PublishGuard& guard)
{
   if (const struct stat* st = guard.StatusOf(native))
      return {st->st_dev, st->st_ino, {}};
   return {0, 0, native};
}

struct Asset {
   const CPagelatheExtension* player;
   int slot;
   std::string stored; // as the asset list holds it
   std::string place;  // its own place below the copy root
   Source source;
};

} // namespace

PublishedNames::PublishedNames(const Site& site, const FolderMap& folders, const std::string& copyRoot,
                               const PublishGuard& guard)
{
   // The site's local files in the module's copying order: per track its audio, then its cover.
   std::vector<Asset> assets;
   for (const SitePage& page : site.pages)
      for (const PlacedPlayer& p : page.players) {
         CPagelatheExtension& o = *p.object;
         const int count = o.GetAssetCount(), tracks = count / 2;
         for (int track = 0; track < tracks; ++track)
            for (const int slot : {track, tracks + track}) {
               const CString stored = o.GetAssetFileName(slot);
               if (stored.IsEmpty() || IsUrl(stored) || !IsPlainFileName(FileNameOf(stored.str())))
                  continue;
               const std::string path = stored.ToUtf8();
               assets.push_back({&o, slot, path, folders.Place(path), SourceAt(NativePath(stored), guard)});
            }
      }
   std::set<std::string> taken; // every file's own place: a new name never takes one
   for (const Asset& a : assets)
      taken.insert(a.place);
   std::map<std::string, std::vector<std::pair<Source, std::string>>> holders; // place: source, name given
   std::map<std::string, const Asset*> first;                                  // place: its first file
   for (const Asset& a : assets) {
      auto [at, fresh] = first.try_emplace(a.place, &a);
      if (fresh || at->second->source == a.source)
         continue;
      // Another file took this place: the same file again keeps the name it was given.
      const std::string name = CString(std::wstring(FileNameOf(CString::FromUtf8(a.stored).str()))).ToUtf8();
      const std::string folder = a.stored.substr(0, a.stored.size() - name.size());
      std::string publishedName;
      for (const auto& [source, given] : holders[a.place])
         if (source == a.source)
            publishedName = given;
      for (int n = 2; publishedName.empty(); ++n) {
         const std::string distinct = CString(DistinctFileName(CString::FromUtf8(name).str(), n)).ToUtf8();
         if (distinct.size() > NAME_MAX)
            throw PublishError("\"" + at->second->stored + "\" and \"" + a.stored +
                               "\" are different files that would both be published as " + a.place +
                               ", and no other name for the second fits in a file name; rename one of them");
         const std::string place = folders.Place(folder + distinct);
         if (taken.count(place) || guard.HostFileAt(copyRoot + place))
            continue;
         taken.insert(place);
         holders[a.place].emplace_back(a.source, distinct);
         publishedName = distinct;
      }
      const std::string renamed = folder + publishedName;
      m_sources[renamed] = a.stored;
      m_renamed[a.player].emplace_back(a.slot, CString::FromUtf8(renamed));
   }
}

std::vector<std::pair<int, CString>> PublishedNames::Apply(const PlacedPlayer& player) const
{
   std::vector<std::pair<int, CString>> before;
   const auto it = m_renamed.find(player.object);
   if (it == m_renamed.end())
      return before;
   const CStringArray& tracks = player.object->m_Tracks;
   for (const auto& [slot, path] : it->second) {
      const int track = slot % tracks.GetSize();
      if (before.empty() || before.back().first != track)
         before.emplace_back(track, tracks[track]);
      player.object->SetAssetFileName(slot, path);
   }
   return before;
}

const std::string* PublishedNames::SourceOf(const std::string& path) const
{
   const auto it = m_sources.find(path);
   return it == m_sources.end() ? nullptr : &it->second;
}
