#include "host/publish/ProjectSite.h"

#include "host/project/ProjectFile.h"

#include <filesystem>

namespace {

bool IsWindowsForm(const std::string& path)
{
   return path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
}

// A project's relative local asset paths are relative to the project file's folder; the host
// makes them absolute through the asset list before publishing.
void ResolveAssets(CPagelatheExtension& player, const std::filesystem::path& projectFolder)
{
   for (int i = 0; i < player.GetAssetCount(); ++i) {
      const std::string path = player.GetAssetFileName(i).ToUtf8();
      CString lower = CString::FromUtf8(path);
      lower.MakeLower();
      if (path.empty() || path[0] == '/' || IsWindowsForm(path) || lower.Find(L"http:") >= 0 ||
          lower.Find(L"https:") >= 0)
         continue;
      player.SetAssetFileName(i, CString::FromUtf8((projectFolder / path).lexically_normal().string()));
   }
}

} // namespace

Site SiteOfProject(project::Project& p, const std::string& projectPath)
{
   Site site{DefaultPublishSettings(), {}};
   const project::SiteSettings& s = p.site;
   if (!s.publishFolders.IsEmpty()) {
      site.settings.folderMap.clear();
      for (const CString& entry : s.publishFolders)
         site.settings.folderMap.push_back(entry.ToUtf8());
   }
   site.settings.rootFolder = s.rootFolder.ToUtf8();
   site.settings.sharedFolder = s.sharedFolder.ToUtf8();
   if (!s.fontLibraryFolder.IsEmpty())
      site.settings.iconLibraryFolder = s.fontLibraryFolder.ToUtf8();
   if (!s.fontAwesomeFolder.IsEmpty())
      site.settings.fontAwesomeFolder = s.fontAwesomeFolder.ToUtf8();
   const std::filesystem::path folder = std::filesystem::absolute(projectPath).parent_path();
   for (project::Page& page : p.pages) {
      SitePage out{page.fileName.ToUtf8(), page.title.ToUtf8(), page.breakpoints, {}};
      for (const auto& player : page.players) {
         ResolveAssets(*player->object, folder);
         out.players.push_back({player->name.ToUtf8(), player->rect, player->object.get()});
      }
      site.pages.push_back(std::move(out));
   }
   return site;
}
