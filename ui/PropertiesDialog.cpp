// The properties dialog.
#include "PagelatheExtension.h"

// Not built yet: shows nothing and changes nothing.
void CPagelatheExtension::Properties(HWND) {}
