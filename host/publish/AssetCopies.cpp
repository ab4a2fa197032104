// One player's local files at publish time (see AssetCopies.h).
#include "host/publish/AssetCopies.h"

#include "PagelatheExtension.h"
#include "platform/afx/RegularFile.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ReplaceFile.h"
#include "rules/PathRules.h"

#include <algorithm>
#include <cerrno>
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
                         const PublishGuard& guard, const PublishedNames& names, OutputFolder& output)
    : m_player(player), m_guard(guard), m_output(output)
{
   CPagelatheExtension& o = *player.object;
   const int count = o.GetAssetCount();
   const int tracks = count / 2;
   struct Candidate {
      int slot, track;
      bool audio, renamed;
      CString stored;
      std::string path, target;
   };
   std::vector<Candidate> candidates;
   std::map<std::string, int> copiesTo; // of a target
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
      candidates.push_back(
          {i, track, audio, renamedFrom != nullptr, stored, path, copyRoot + folders.Place(given.ToUtf8())});
      ++copiesTo[candidates.back().target];
   }
   for (const Candidate& c : candidates) {
      // One look at the place, through the output folder's descriptors.
      struct stat standing {};
      bool found = false;
      std::string name;
      const int folder = output.FolderOf(c.target, name);
      const FileBefore before = LookAt(folder, name, standing, found);
      const std::string native = NativePath(c.stored);
      const struct stat* source = guard.StatusOf(native);
      // A copy already in place is the module's to skip: the host has looked at both files, so
      // it is kept from the module's copying and nothing is written, unless another copy goes
      // to the same place, which the module's order then decides.
      const bool inPlace = found && source && S_ISREG(source->st_mode) && !S_ISDIR(standing.st_mode) &&
                           copiesTo[c.target] == 1 &&
                           (PublishGuard::SameFile(*source, standing) || SameSizeAndTime(*source, standing));
      // The host's own files and the publish's inputs win; a copy onto its own source is no write.
      const std::string* hostFile = guard.HostFileAt(c.target);
      const std::string* input = hostFile || !found || inPlace ? nullptr : guard.InputOf(folder, name, standing);
      if (input && source && PublishGuard::SameFile(*source, standing))
         input = nullptr;
      if (hostFile || input) {
         m_warnings.emplace_back(c.track,
                                 Describe(c.track, c.audio, c.path) + " was not copied: " +
                                     (hostFile ? c.target + " is " + *hostFile + ", which the host writes there"
                                               : "it would overwrite " + *input + " at " + c.target));
         m_withheld.push_back(c.slot);
         continue;
      }
      m_copies.push_back({c.slot, c.track, c.audio, c.path, c.renamed, native, c.target, before, inPlace});
      // The module cannot copy a renamed file: the host does (CopyRenamed).
      if (inPlace || c.renamed)
         m_withheld.push_back(c.slot);
   }
   // The module copies in track order, audio and cover in turn.
   std::stable_sort(m_copies.begin(), m_copies.end(), [](const Copy& x, const Copy& y) { return x.track < y.track; });
}

AssetCopies::ToCopy AssetCopies::Pending() const
{
   ToCopy pending;
   for (const Copy& copy : m_copies) {
      if (copy.inPlace)
         continue;
      ++pending.files;
      if (const struct stat* source = m_guard.StatusOf(copy.native))
         pending.bytes += static_cast<std::uint64_t>(source->st_size);
   }
   return pending;
}

void AssetCopies::CopyRenamed()
{
   for (const Copy& c : m_copies) {
      const struct stat* source = m_guard.StatusOf(c.native);
      if (!c.renamed || c.inPlace || !source || !S_ISREG(source->st_mode))
         continue; // in place already, or reported by Check
      std::string name, relative;
      int error = 0;
      const int folder = m_output.FolderOf(c.target, name, true, &error);
      m_output.Tree().Relative(c.target, relative);
      const std::string shown = c.target.substr(0, c.target.rfind('/'));
      // Recorded as the module's copies are, so that Check finds its cause or vouches for it.
      HeldFolder::Written written;
      written.copy = true;
      written.result = folder < 0 ? ReplaceResult{error, "cannot open the folder " + shown, {}}
                                  : CopyReplacingAt(c.native, folder, name, shown, kRegenerableOutput, &written.source);
      m_output.Tree().Record(relative, std::move(written));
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

// Of the copies to one target, the last whose source could be read is the one there now. The
// sources' statuses are those the publish took at its start (PublishGuard).
void AssetCopies::Check(std::vector<std::string>& out, std::vector<std::string>& errorsOut)
{
   std::vector<std::pair<int, std::string>> errors;
   std::vector<const struct stat*> sources(m_copies.size());
   std::map<std::string, std::size_t> last;
   for (std::size_t i = 0; i < m_copies.size(); ++i) {
      const struct stat* s = m_guard.StatusOf(m_copies[i].native);
      sources[i] = s && S_ISREG(s->st_mode) ? s : nullptr;
      if (sources[i])
         last[m_copies[i].target] = i;
   }

   for (std::size_t i = 0; i < m_copies.size(); ++i) {
      const Copy& a = m_copies[i];
      const std::size_t before = m_warnings.size() + errors.size();
      bool copied = false;
      if (!sources[i]) {
         const struct stat* s = m_guard.StatusOf(a.native);
         m_warnings.emplace_back(
             a.track,
             Describe(a.track, a.audio, a.source) +
                 (s ? std::string(" is ") + NotARegularFile(s->st_mode) + ", so it was not copied" : " was not found"));
      } else if (const std::size_t winner = last[a.target]; winner != i) {
         if (!PublishGuard::SameFile(*sources[i], *sources[winner]))
            m_warnings.emplace_back(a.track, Describe(a.track, a.audio, a.source) + " was replaced by track " +
                                                 std::to_string(m_copies[winner].track) +
                                                 "'s file of the same name at " + a.target);
      } else if (a.inPlace) {
         ++m_copiesSkipped;
      } else {
         std::string copy = Describe(a.track, a.audio, a.source) + " could not be copied to " + a.target;
         std::string name;
         const int folder = m_output.FolderOf(a.target, name);
         std::string relative;
         m_output.Tree().Relative(a.target, relative);
         const HeldFolder::Written* written = m_output.Tree().WriteAt(relative);
         if (written && !written->result)
            copy += ": " + written->result.Message();
         struct stat target {};
         bool found = false;
         const FileBefore now = LookAt(folder, name, target, found);
         if (!found) {
            errors.emplace_back(a.track, copy);
         } else if (PublishGuard::SameFile(*sources[i], target)) {
            ++m_copiesSkipped; // the source is already where the page names it
         } else if (!StillThere(now, a.before)) {
            // Replaced by this publish: it must hold the source's bytes.
            if (!now.link && written && Vouched(*written, target, sources[i]))
               copied = true;
            else if (SameContent(a.native, folder, name))
               copied = true;
            else
               errors.emplace_back(a.track, copy + ", which holds other content");
         } else if (SameSizeAndTime(*sources[i], target)) {
            ++m_copiesSkipped;
         } else {
            errors.emplace_back(a.track, copy + (written && !written->result ? ", and an older file stays"
                                                                             : ", where an older file stays"));
         }
      }
      if (m_warnings.size() + errors.size() == before && a.audio && copied)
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
