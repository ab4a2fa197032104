// The CSS block of one page breakpoint.
#include "PagelatheExtension.h"

// Not built yet: empty.
CString CPagelatheExtension::GetBreakPointCSS(int, int, int, int) { return CString(); }
