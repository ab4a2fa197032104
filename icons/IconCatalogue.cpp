// The icon catalogue: icon names to glyphs, font files and family names.
#include "PagelatheExtension.h"

// Not built yet: every lookup is empty.
void CPagelatheExtension::SetFontLibraryFolder(const wchar_t*, const wchar_t*) {}
CString CPagelatheExtension::GetFontLibrary() { return CString(); }
CString CPagelatheExtension::GetFamilyName(const wchar_t*) { return CString(); }
CString CPagelatheExtension::GetIconFontFileName(const wchar_t*) { return CString(); }
CString CPagelatheExtension::GetFontAwesomeFileName() { return CString(); }
void CPagelatheExtension::GetIconFontMap(const wchar_t*, CStringArray&) {}
CString CPagelatheExtension::GetIconFontGlyph(const wchar_t*, const wchar_t*) { return CString(); }
