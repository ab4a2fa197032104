// The host's publish folders, the folder lookup by extension and the asset list through which
// the host reads and rewrites a player's local files.
#include "web/PublishFolders.h"
#include "PagelatheExtension.h"
#include "platform/afx/StringFunctions.h"
#include "platform/kernel/FileSystem.h"
#include "rules/SubFolderTable.h"
#include "rules/TrackRecord.h"

using namespace web;

void web::CreateFolderPath(const CString& path)
{
   for (int i = path.Find(L'/', 1); i >= 0; i = path.Find(L'/', i + 1))
      CreateDirectoryW(path.Left(i));
   CreateDirectoryW(path);
}

void CPagelatheExtension::SetPublishFolders(CStringArray& folders)
{
   m_PublishFolders.Copy(folders);
}
void CPagelatheExtension::SetRootFolder(const wchar_t* folder)
{
   m_RootFolder = folder;
}
void CPagelatheExtension::SetSharedFolder(const wchar_t* folder)
{
   m_SharedFolder = folder;
}
CString CPagelatheExtension::GetSharedFolder()
{
   return m_SharedFolder;
}

CString CPagelatheExtension::GetPublishRoot(const wchar_t* folder)
{
   return m_RootFolder.IsEmpty() ? CString(folder) : m_RootFolder;
}

// The table lower-cases the stored list in place; callers see that side effect.
CString CPagelatheExtension::GetPublishSubFolder(const wchar_t* path)
{
   return CString(std::wstring(SubFolderTable(m_PublishFolders).Find(path)));
}

CString web::PrepareSubFolder(const CString& root, std::wstring_view subFolder)
{
   if (subFolder.empty())
      return CString();
   const CString folder{std::wstring(subFolder)};
   CreateFolderPath(root + folder);
   return folder + L'/';
}

CString CPagelatheExtension::PrepareImagesFolder(const wchar_t* root, const wchar_t* path)
{
   return PrepareSubFolder(root, GetPublishSubFolder(path).str());
}

int CPagelatheExtension::GetAssetCount()
{
   return 2 * m_Tracks.GetSize();
}

// An index outside 0 to GetAssetCount() - 1 reads as an empty text and rewrites nothing.
CString CPagelatheExtension::GetAssetFileName(int index)
{
   const int n = m_Tracks.GetSize();
   if (index < 0 || index >= 2 * n)
      return CString();
   return TrackRecord(m_Tracks[index % n].str()).Text(index < n ? TrackRecord::kFile : TrackRecord::kImage);
}

void CPagelatheExtension::SetAssetFileName(int index, const wchar_t* fileName)
{
   const int n = m_Tracks.GetSize();
   if (index < 0 || index >= 2 * n)
      return;
   CString& track = m_Tracks.ElementAt(index % n);
   track = TrackRecord::Replaced(track.str(), index < n ? TrackRecord::kFile : TrackRecord::kImage,
                                 fileName ? fileName : L"");
}
