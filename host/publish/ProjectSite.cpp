/*
 * Turns a loaded project into the Site that PublishSite takes. SiteOfProject settles the project
 * file's path, converts the settings through PublishSettingsOf, then walks the pages in order,
 * resolving each player's assets before listing it. The Site holds plain pointers to the project's
 * player objects, so the project must outlive it. StoredPublishSettings skips the defaults, and
 * PublishSettingsJson writes either form.
 */
#include "host/publish/ProjectSite.h"

#include "host/Command.h"
#include "host/project/ProjectFile.h"
#include "host/project/ProjectPaths.h"

#include <filesystem>
#include <system_error>

namespace {

// The host makes the players' local asset paths usable from here through the asset list.
void ResolveAssets(CPagelatheExtension& player, const std::string& projectPath)
{
   for (int i = 0; i < player.GetAssetCount(); ++i) {
      const CString stored = player.GetAssetFileName(i);
      const std::string path = project::PathToOpen(stored, projectPath);
      // Only a path that resolving changed is written back, so the other slots are left untouched.
      if (path != stored.ToUtf8())
         player.SetAssetFileName(i, CString::FromUtf8(path));
   }
}

} // namespace

PublishSettings PublishSettingsOf(const project::SiteSettings& s)
{
   PublishSettings settings = DefaultPublishSettings();
   // A project's own list replaces the default map as a whole: with just "mp3|audio" stored,
   // images no longer have a sub-folder entry.
   if (!s.publishFolders.IsEmpty()) {
      settings.folderMap.clear();
      for (const CString& entry : s.publishFolders)
         settings.folderMap.push_back(entry.ToUtf8());
   }
   // These two are copied even when empty, because empty has a meaning of its own: assets go
   // beside the pages, with no prefix. An empty font folder instead keeps the default.
   settings.rootFolder = s.rootFolder.ToUtf8();
   settings.sharedFolder = s.sharedFolder.ToUtf8();
   if (!s.fontLibraryFolder.IsEmpty())
      settings.iconLibraryFolder = s.fontLibraryFolder.ToUtf8();
   if (!s.fontAwesomeFolder.IsEmpty())
      settings.fontAwesomeFolder = s.fontAwesomeFolder.ToUtf8();
   return settings;
}

PublishSettings StoredPublishSettings(const project::SiteSettings& s)
{
   // Starts from empty settings, so a field the project leaves empty stays empty here.
   PublishSettings stored;
   for (const CString& entry : s.publishFolders)
      stored.folderMap.push_back(entry.ToUtf8());
   stored.rootFolder = s.rootFolder.ToUtf8();
   stored.sharedFolder = s.sharedFolder.ToUtf8();
   stored.iconLibraryFolder = s.fontLibraryFolder.ToUtf8();
   stored.fontAwesomeFolder = s.fontAwesomeFolder.ToUtf8();
   return stored;
}

std::string PublishSettingsJson(const PublishSettings& s)
{
   std::string json = "{\"publishFolders\":[";
   for (std::size_t i = 0; i < s.folderMap.size(); ++i)
      json += (i ? "," : "") + JsonString(s.folderMap[i]);
   // The key fontLibraryFolder carries iconLibraryFolder, matching the name in the project's site
   // settings.
   return json + "],\"rootFolder\":" + JsonString(s.rootFolder) + ",\"sharedFolder\":" + JsonString(s.sharedFolder) +
          ",\"fontLibraryFolder\":" + JsonString(s.iconLibraryFolder) +
          ",\"fontAwesomeFolder\":" + JsonString(s.fontAwesomeFolder) + "}";
}

Site SiteOfProject(project::Project& p, const std::string& projectPath)
{
   // Made absolute once here rather than from the current folder again for every track.
   std::error_code error;
   const std::filesystem::path absolute =
       projectPath.empty() ? std::filesystem::path() : std::filesystem::absolute(projectPath, error);
   // If the path is empty or cannot be made absolute, it is used as given; the error code keeps
   // that failure from throwing.
   const std::string projectFile = error || absolute.empty() ? projectPath : absolute.string();
   Site site{PublishSettingsOf(p.site), {}};
   for (project::Page& page : p.pages) {
      SitePage out{page.fileName.ToUtf8(), page.title.ToUtf8(), page.breakpoints, {}};
      for (const auto& player : page.players) {
         // This changes the project's own object, the same one the Site then points to, so
         // publishing reads the resolved paths.
         ResolveAssets(*player->object, projectFile);
         out.players.push_back({player->name.ToUtf8(), player->rect, player->object.get(), player->places});
      }
      site.pages.push_back(std::move(out));
   }
   return site;
}
