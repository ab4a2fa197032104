// One player's local files at publish time (see AssetCopies.h).
#include "host/publish/AssetCopies.h"

#include "PagelatheExtension.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ReplaceFile.h"
#include "rules/PathRules.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>

std::string AssetCopies::Describe(int track, bool audio, const std::string& source) const
{
   return "player " + m_player.id + ", track " + std::to_string(track) + ": " + (audio ? "audio" : "cover") +
          " file \"" + source + "\"";
}

void AssetCopies::ProtectSources(const PlacedPlayer& player, PublishGuard& guard)
{
   CPagelatheExtension& o = *player.object;
   const int count = o.GetAssetCount();
   for (int i = 0; i < count; ++i) {
      const CString stored = o.GetAssetFileName(i);
      if (stored.IsEmpty() || IsUrl(stored))
         continue;
      guard.AddInput(NativePath(stored), std::string(i < count / 2 ? "the audio" : "the cover") + " file of player " +
                                             player.id + ", track " + std::to_string(i % (count / 2) + 1) + " (\"" +
                                             stored.ToUtf8() + "\")");
   }
}

AssetCopies::AssetCopies(const PlacedPlayer& player, const FolderMap& folders, const std::string& copyRoot,
                         const PublishGuard& guard, const PublishedNames& names)
    : m_player(player)
{
   CPagelatheExtension& o = *player.object;
   const int count = o.GetAssetCount();
   const int tracks = count / 2;
   for (int i = 0; i < count; ++i) {
      const CString given = o.GetAssetFileName(i);
      const std::string* renamedFrom = names.SourceOf(given.ToUtf8());
      const CString stored = renamedFrom ? CString::FromUtf8(*renamedFrom) : given;
      const std::string path = stored.ToUtf8();
      const int track = i % tracks + 1;
      const bool audio = i < tracks;
      if (path.empty()) {
         if (audio)
            m_warnings.emplace_back(track,
                                    "player " + player.id + ", track " + std::to_string(track) + ": no audio file");
         continue;
      }
      if (IsUrl(stored)) {
         m_tracksAtWebAddresses += audio;
         continue;
      }
      if (!IsPlainFileName(FileNameOf(stored.str()))) {
         m_warnings.emplace_back(track, Describe(track, audio, path) +
                                            " was not copied: its name would lead outside the site");
         continue;
      }
      const std::string target = copyRoot + folders.Place(given.ToUtf8());
      // The host's own files and the publish's inputs win; a copy onto its own source is no write.
      struct stat standing {};
      bool found = false;
      const FileBefore before = LookAt(target, standing, found);
      const std::string* hostFile = guard.HostFileAt(target);
      const std::string* input = hostFile || !found ? nullptr : guard.InputOf(target, standing);
      const std::string native = NativePath(stored);
      if (input && PublishGuard::SameFile(native, target))
         input = nullptr;
      if (hostFile || input) {
         m_warnings.emplace_back(track, Describe(track, audio, path) + " was not copied: " +
                                            (hostFile ? target + " is " + *hostFile + ", which the host writes there"
                                                      : "it would overwrite " + *input + " at " + target));
         m_withheld.push_back(i);
         continue;
      }
      if (renamedFrom)
         m_withheld.push_back(i);
      m_copies.push_back({i, track, audio, path, renamedFrom != nullptr, native, target, before});
   }
   // The module copies in track order, audio and cover in turn.
   std::stable_sort(m_copies.begin(), m_copies.end(), [](const Copy& x, const Copy& y) { return x.track < y.track; });
}

void AssetCopies::CopyRenamed() const
{
   for (const Copy& c : m_copies) {
      if (!c.renamed)
         continue;
      struct stat source {
      }, target{};
      if (::stat(c.native.c_str(), &source) != 0 || !S_ISREG(source.st_mode))
         continue; // reported by Check
      if (::stat(c.target.c_str(), &target) == 0 && SameSizeAndTime(source, target))
         continue;
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(c.target).parent_path(), ignored);
      CopyReplacing(c.native, c.target, kRegenerableOutput); // a failure is reported by Check
   }
}

void AssetCopies::Withhold()
{
   const CStringArray& tracks = m_player.object->m_Tracks;
   for (int slot : m_withheld)
      m_tracksBefore.emplace_back(slot % tracks.GetSize(), tracks[slot % tracks.GetSize()]);
   for (int slot : m_withheld)
      m_player.object->SetAssetFileName(slot, L"");
}

// The track strings as they were, byte for byte: rewriting a field through the asset list
// would give a four-field track a fifth, which a later save would keep.
void AssetCopies::Restore()
{
   for (const auto& [track, text] : m_tracksBefore)
      m_player.object->m_Tracks[track] = text;
   m_tracksBefore.clear();
}

// Of the copies to one target, the last whose source could be read is the one there now.
void AssetCopies::Check(std::vector<std::string>& out, std::vector<std::string>& errorsOut)
{
   std::vector<std::pair<int, std::string>> errors;
   std::vector<struct stat> sources(m_copies.size());
   std::vector<bool> readable(m_copies.size());
   std::map<std::string, std::size_t> last;
   for (std::size_t i = 0; i < m_copies.size(); ++i) {
      readable[i] = ::stat(m_copies[i].native.c_str(), &sources[i]) == 0 && S_ISREG(sources[i].st_mode);
      if (readable[i])
         last[m_copies[i].target] = i;
   }

   for (std::size_t i = 0; i < m_copies.size(); ++i) {
      const Copy& a = m_copies[i];
      const std::size_t before = m_warnings.size() + errors.size();
      if (!readable[i]) {
         m_warnings.emplace_back(a.track, Describe(a.track, a.audio, a.source) + " was not found");
      } else if (const std::size_t winner = last[a.target]; winner != i) {
         if (!PublishGuard::SameFile(sources[i], sources[winner]))
            m_warnings.emplace_back(a.track, Describe(a.track, a.audio, a.source) + " was replaced by track " +
                                                 std::to_string(m_copies[winner].track) +
                                                 "'s file of the same name at " + a.target);
      } else {
         const std::string copy = Describe(a.track, a.audio, a.source) + " could not be copied to " + a.target;
         struct stat target {};
         bool found = false;
         const FileBefore now = LookAt(a.target, target, found);
         if (!found) {
            errors.emplace_back(a.track, copy);
         } else if (PublishGuard::SameFile(sources[i], target)) {
            // The source is already where the page names it.
         } else if (!StillThere(now, a.before)) {
            // Replaced by this publish: it must hold the source's bytes.
            if (!SameContent(a.native, a.target))
               errors.emplace_back(a.track, copy + ", which holds other content");
         } else if (SameSizeAndTime(sources[i], target)) {
            ++m_copiesSkipped;
         } else {
            errors.emplace_back(a.track, copy + ", where an older file stays");
         }
      }
      if (m_warnings.size() + errors.size() == before && a.audio)
         ++m_tracksCopied;
   }
   auto byTrack = [](const auto& x, const auto& y) { return x.first < y.first; };
   std::stable_sort(m_warnings.begin(), m_warnings.end(), byTrack);
   std::stable_sort(errors.begin(), errors.end(), byTrack);
   for (auto& w : m_warnings)
      out.push_back(std::move(w.second));
   for (auto& e : errors)
      errorsOut.push_back(std::move(e.second));
   m_warnings.clear();
}
