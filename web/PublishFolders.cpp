// The host's publish folders, the folder lookup by extension and the asset list.
#include "PagelatheExtension.h"

// Not built yet: nothing is kept, every lookup is empty.
void CPagelatheExtension::SetPublishFolders(CStringArray&) {}
void CPagelatheExtension::SetRootFolder(const wchar_t*) {}
void CPagelatheExtension::SetSharedFolder(const wchar_t*) {}
int CPagelatheExtension::GetAssetCount() { return 0; }
CString CPagelatheExtension::GetAssetFileName(int) { return CString(); }
void CPagelatheExtension::SetAssetFileName(int, const wchar_t*) {}
CString CPagelatheExtension::GetPublishRoot(const wchar_t*) { return CString(); }
CString CPagelatheExtension::GetPublishSubFolder(const wchar_t*) { return CString(); }
CString CPagelatheExtension::GetSharedFolder() { return CString(); }
CString CPagelatheExtension::PrepareImagesFolder(const wchar_t*, const wchar_t*) { return CString(); }
