// Copying the player's files into the published site: every local audio and cover file under
// the sub-folder and file name its URL in the markup names, and the two runtime files the
// page head refers to. Failures are not reported; the host checks what arrived.
#include "PagelatheExtension.h"
#include "platform/afx/Resources.h"
#include "platform/afx/StringFunctions.h"
#include "platform/kernel/FileSystem.h"
#include "rules/PathRules.h"
#include "rules/SubFolderTable.h"
#include "rules/TrackRecord.h"
#include "web/PublishFolders.h"

#include <map>
#include <string>

using namespace web;

namespace {

// Writes a module resource into the folder. Only the file name is lower-cased: on a
// case-sensitive file system a lower-cased folder would be another folder.
void WriteResourceFile(const wchar_t* name, const wchar_t* type, const CString& folder)
{
   const HINSTANCE module = AfxFindResourceHandle(name, type);
   const HRSRC found = module ? FindResourceW(module, name, type) : nullptr;
   const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
   const void* data = loaded ? LockResource(loaded) : nullptr;
   if (!data)
      return;
   CString fileName(name);
   fileName.MakeLower();
   CString target(folder);
   target.TrimRight(L'/');
   target += L'/' + fileName;
   WriteNewFile(target, data, SizeofResource(module, found));
}

// Publishing again copies only what changed: a destination that already holds the same file as
// the source (the same size and last write time, which a copy keeps) is left as it is.
bool HoldsSameFile(const CString& source, const CString& destination)
{
   // The destination first: on a first publish it is not there, and the source need not be looked at.
   WIN32_FILE_ATTRIBUTE_DATA from{}, to{};
   return GetFileAttributesExW(destination, GetFileExInfoStandard, &to) &&
          GetFileAttributesExW(source, GetFileExInfoStandard, &from) &&
          !((from.dwFileAttributes | to.dwFileAttributes) & FILE_ATTRIBUTE_DIRECTORY) &&
          from.nFileSizeHigh == to.nFileSizeHigh && from.nFileSizeLow == to.nFileSizeLow &&
          CompareFileTime(&from.ftLastWriteTime, &to.ftLastWriteTime) == 0;
}

} // namespace

int CPagelatheExtension::CopyFiles(const wchar_t* folder, const wchar_t*)
{
   const CString root = GetPublishRoot(folder);
   // The folder map is read once for every file. Each sub-folder is made once, by the first file
   // bound for it, rather than once per file: a thousand tracks would otherwise make the same
   // folders a thousand times over.
   const SubFolderTable folders(m_PublishFolders);
   std::map<std::wstring_view, CString> prepared; // sub-folder, the prefix of its files
   auto copyAsset = [&](const CString& path) {
      const CString fileName = ExtractFileName(path);
      // A name such as ".." would land outside the sub-folder, so it is never copied.
      if (IsUrl(path) || !IsPlainFileName(fileName.str()))
         return;
      const auto [place, fresh] = prepared.try_emplace(folders.Find(path.str()));
      if (fresh)
         place->second = PrepareSubFolder(root, place->first);
      const CString destination = root + place->second + fileName;
      if (!HoldsSameFile(path, destination))
         CopyFileW(path, destination);
   };
   for (const CString& track : m_Tracks) {
      const TrackRecord record(track.str());
      const CString audio = record.Text(TrackRecord::kFile), cover = record.Text(TrackRecord::kImage);
      copyAsset(audio);
      if (!cover.IsEmpty())
         copyAsset(cover);
   }
   const CString page(folder);
   WriteResourceFile(L"plura-music-player.min.js", L"JS", page + PrepareSubFolder(page, folders.Find(L"x.js")));
   WriteResourceFile(L"plura-music-player.css", L"CSS", page + PrepareSubFolder(page, folders.Find(L"x.css")));
   return 1;
}
