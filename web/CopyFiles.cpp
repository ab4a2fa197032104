// Copying the player's files into the published site.
#include "PagelatheExtension.h"

// Not built yet: copies nothing.
int CPagelatheExtension::CopyFiles(const wchar_t*, const wchar_t*) { return 1; }
