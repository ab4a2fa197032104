// Icon glyph outlines as SVG.
#include "PagelatheExtension.h"

// Not built yet: empty.
CString CPagelatheExtension::GetIconSVG(const wchar_t*) { return CString(); }
CString CPagelatheExtension::GetIconSVGElement(const wchar_t*, const wchar_t*) { return CString(); }
