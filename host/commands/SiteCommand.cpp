// pagelathe site: shows and changes a project's publish settings (the folder map by extension,
// the root and shared folders, the icon font folders), checked as publish checks them.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/publish/ProjectSite.h"
#include "host/publish/SiteWriter.h"
#include "rules/PathRules.h"
#include "rules/SubFolderTable.h"

#include <cstdio>
#include <string>

namespace {

using namespace project;

constexpr const char* kFolderPrefix = "Folder.";

// The prefixes a page writes file names after, and the folders the module appends font file
// names to, are folders with their "/".
CString FolderSetting(const std::string& text)
{
   return CString::FromUtf8(WithTrailingSlash(text));
}

// The stored folder map, or the host's defaults when the project leaves it empty, so that one
// changed entry keeps the others that apply.
CStringArray FolderMapToChange(const SiteSettings& site)
{
   CStringArray map;
   if (!site.publishFolders.IsEmpty())
      map.Copy(site.publishFolders);
   else
      for (const std::string& entry : DefaultPublishSettings().folderMap)
         map.Add(CString::FromUtf8(entry));
   return map;
}

// Changes the entry of the extension where it stands (dropping any later entry of the same
// key, which would win), adds it at the end when there is none, or removes it for an empty SUB.
void SetFolderEntry(CStringArray& map, const std::string& extension, const std::string& subFolder)
{
   CString key = CString::FromUtf8(extension);
   key.MakeLower();
   const CString entry = key + L'|' + CString::FromUtf8(subFolder);
   bool placed = subFolder.empty();
   for (int i = 0; i < map.GetSize();) {
      CString entryKey(std::wstring(SubFolderTable::EntryKey(map[i].str())));
      entryKey.MakeLower();
      if (entryKey != key) {
         ++i;
      } else if (!placed) {
         map[i++] = entry;
         placed = true;
      } else {
         map.RemoveAt(i);
      }
   }
   if (!placed)
      map.Add(entry);
}

void Apply(SiteSettings& site, const std::string& assignment)
{
   const std::size_t eq = assignment.find('=');
   if (eq == std::string::npos || eq == 0)
      throw UsageError("\"" + assignment + "\" is not NAME=VALUE");
   const std::string name = assignment.substr(0, eq);
   const std::string value = assignment.substr(eq + 1);
   RequireUtf8(name, "the site setting's name");
   RequireUtf8(value, name);
   if (name == "RootFolder")
      site.rootFolder = CString::FromUtf8(value);
   else if (name == "SharedFolder")
      site.sharedFolder = FolderSetting(value);
   else if (name == "FontLibraryFolder")
      site.fontLibraryFolder = FolderSetting(value);
   else if (name == "FontAwesomeFolder")
      site.fontAwesomeFolder = FolderSetting(value);
   else if (name == "Folders") {
      if (!value.empty())
         throw UsageError("Folders takes only an empty value (the host's default folder map); "
                          "change one entry with Folder.EXT=SUBFOLDER");
      site.publishFolders.RemoveAll();
   } else if (name.rfind(kFolderPrefix, 0) == 0) {
      const std::string extension = name.substr(std::string(kFolderPrefix).size());
      if (extension.empty() || extension.find_first_of("|.") != std::string::npos ||
          value.find('|') != std::string::npos)
         throw UsageError("\"" + assignment + "\" is not Folder.EXT=SUBFOLDER (an extension without \".\", no \"|\")");
      CStringArray map = FolderMapToChange(site);
      SetFolderEntry(map, extension, value);
      site.publishFolders.Copy(map);
   } else {
      throw UsageError("unknown site setting \"" + name + "\" (see 'pagelathe site --help' for the names)");
   }
}

std::string Stored(const CString& folder, const std::string& effective)
{
   return folder.IsEmpty() ? (effective.empty() ? "(none)" : effective + " (the host's default)") : folder.ToUtf8();
}

void PrintSettings(const SiteSettings& site)
{
   const PublishSettings effective = PublishSettingsOf(site);
   std::printf("%-20s %s\n", "RootFolder",
               site.rootFolder.IsEmpty() ? "(none: assets beside the pages)" : site.rootFolder.ToUtf8().c_str());
   std::printf("%-20s %s\n", "SharedFolder", Stored(site.sharedFolder, "").c_str());
   std::printf("%-20s %s\n", "FontLibraryFolder", Stored(site.fontLibraryFolder, effective.iconLibraryFolder).c_str());
   std::printf("%-20s %s\n", "FontAwesomeFolder", Stored(site.fontAwesomeFolder, effective.fontAwesomeFolder).c_str());
   const char* origin = site.publishFolders.IsEmpty() ? " (the host's default)" : "";
   for (const std::string& entry : effective.folderMap) {
      const CString wide = CString::FromUtf8(entry);
      const std::string key = CString(std::wstring(SubFolderTable::EntryKey(wide.str()))).ToUtf8();
      const std::string sub = CString(std::wstring(SubFolderTable::EntrySubFolder(wide.str()))).ToUtf8();
      std::printf("%-20s %s%s\n", (kFolderPrefix + key).c_str(), sub.c_str(), origin);
   }
}

// The stored settings, as show gives them, and what publish uses, with the host's defaults.
std::string Json(const std::string& file, const SiteSettings& site)
{
   return "{\"file\":" + JsonString(file) + ",\"site\":" + PublishSettingsJson(StoredPublishSettings(site)) +
          ",\"published\":" + PublishSettingsJson(PublishSettingsOf(site)) + "}\n";
}

int RunSite(CommandContext& context)
{
   const bool json = context.Flag("--json");
   const std::string file = TakeFileOperand(context.operands);
   const std::vector<std::string>& assignments = context.operands;

   // Showing only reads; assignments change the project.
   SiteSettings shown;
   if (assignments.empty()) {
      shown = Project::Load(context.Module(), file).site;
   } else {
      ProjectChange change(context, file);
      Project& p = change.project();
      // Every assignment is checked, and the result checked as publish checks it, before
      // anything is saved.
      SiteSettings changed = p.site;
      for (const std::string& a : assignments)
         Apply(changed, a);
      try {
         CheckPublishFolders(PublishSettingsOf(changed));
      } catch (const PublishError& e) {
         throw UsageError(e.what());
      }
      p.site = changed;
      change.Save();
      shown = p.site;
   }
   if (json)
      std::fputs(Json(file, shown).c_str(), stdout);
   else
      PrintSettings(shown);
   return 0;
}

const CommandRegistrar kSite{{
    "site",
    "show or change the site's publish settings (NAME=VALUE)",
    {"FILE [NAME=VALUE...]"},
    {{"--json", 0, OptionValue::None, nullptr,
      "print the stored settings and those a publish uses as one JSON object"}},
    "Shows the publish settings of the project FILE, after changing the ones given. Names:\n"
    "  Folder.EXT=SUB      files with the extension EXT are published under the sub-folder SUB;\n"
    "                      an empty SUB removes the entry (one changed entry keeps the others)\n"
    "  Folders=            the host's default folder map (media, images, scripts, styles)\n"
    "  RootFolder=DIR      the folder the audio and cover files are copied to, relative to the\n"
    "                      output folder; empty: beside the pages\n"
    "  SharedFolder=URL    the prefix a page writes before each local file's sub-folder and name;\n"
    "                      it must lead from the pages to the root folder (\"assets/\" for the\n"
    "                      root folder \"assets\")\n"
    "  FontLibraryFolder=DIR, FontAwesomeFolder=DIR\n"
    "                      the icon font folders; empty: the fonts installed on this machine\n"
    "Folders typed without a trailing \"/\" get one (not RootFolder). Sub-folders and the root\n"
    "folder are checked as publish checks them: no absolute paths, no \"..\". A bad name or value\n"
    "changes nothing. The JSON holds the stored settings (\"site\", as 'pagelathe show --json')\n"
    "and those a publish uses, with the host's defaults (\"published\").\n",
    RunSite,
}};

} // namespace
