// The host's publish folders, the folder lookup by extension, the shared path rules and the
// asset list through which the host reads and rewrites a player's local files.
#include "PagelatheExtension.h"
#include "platform/afx/StringFunctions.h"
#include "platform/kernel/FileSystem.h"
#include "web/PathRules.h"

namespace {

constexpr int kTrackFields = 5;
constexpr int kAudioField = 0;
constexpr int kCoverField = 3;

} // namespace

// Only the ASCII letters fold to "h", "t", "p" and "s", so comparing ASCII-folded characters
// finds exactly what a search of the lower-cased text finds, without making that copy.
bool IsUrl(const CString& text)
{
   const std::wstring& t = text.str();
   auto fold = [](wchar_t ch) { return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 32) : ch; };
   for (std::size_t i = 0; i + 5 <= t.size(); ++i) {
      if (fold(t[i]) != L'h' || fold(t[i + 1]) != L't' || fold(t[i + 2]) != L't' || fold(t[i + 3]) != L'p')
         continue;
      if (t[i + 4] == L':' || (i + 6 <= t.size() && fold(t[i + 4]) == L's' && t[i + 5] == L':'))
         return true;
   }
   return false;
}

CString ExtractFileName(const CString& path)
{
   const std::size_t last = path.str().find_last_of(L"\\/");
   return last == std::wstring::npos ? path : CString(path.str().substr(last + 1));
}

void CreateFolderPath(const CString& path)
{
   for (int i = path.Find(L'/', 1); i >= 0; i = path.Find(L'/', i + 1))
      CreateDirectoryW(path.Left(i));
   CreateDirectoryW(path);
}

bool IsPlainFileName(const CString& name)
{
   return !name.IsEmpty() && name != L"." && name != L"..";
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

CString CPagelatheExtension::GetPublishSubFolder(const wchar_t* path)
{
   CString ext;
   _wsplitpath(path, nullptr, nullptr, nullptr, &ext);
   if (ext.IsEmpty())
      return CString();
   ext.MakeLower();
   ext.Remove(L'.');
   CString result;
   for (int i = 0; i < m_PublishFolders.GetSize(); ++i) {
      // The lookup leaves the stored list lower case; callers see that side effect.
      CString& entry = m_PublishFolders.ElementAt(i);
      entry.MakeLower();
      CString key;
      AfxExtractSubString(key, entry, 0, L'|');
      if (key == ext)
         AfxExtractSubString(result, entry, 1, L'|');
   }
   return result;
}

CString CPagelatheExtension::PrepareImagesFolder(const wchar_t* root, const wchar_t* path)
{
   const CString subFolder = GetPublishSubFolder(path);
   if (subFolder.IsEmpty())
      return CString();
   CreateFolderPath(CString(root) + subFolder);
   return subFolder + L'/';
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
   CString field;
   AfxExtractSubString(field, m_Tracks[index % n], index < n ? kAudioField : kCoverField, L'|');
   return field;
}

void CPagelatheExtension::SetAssetFileName(int index, const wchar_t* fileName)
{
   const int n = m_Tracks.GetSize();
   if (index < 0 || index >= 2 * n)
      return;
   CString& track = m_Tracks.ElementAt(index % n);
   CString fields[kTrackFields];
   for (int f = 0; f < kTrackFields; ++f)
      AfxExtractSubString(fields[f], track, f, L'|');
   fields[index < n ? kAudioField : kCoverField] = fileName;
   track = fields[0] + L'|' + fields[1] + L'|' + fields[2] + L'|' + fields[3] + L'|' + fields[4];
}
