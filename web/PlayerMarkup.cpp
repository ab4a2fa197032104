// The player's markup.
#include "PagelatheExtension.h"

// Not built yet: empty.
CString CPagelatheExtension::GetHtml(const wchar_t*) { return CString(); }
