// The design-time preview.
#include "PagelatheExtension.h"

// Not built yet: draws nothing.
void CPagelatheExtension::Draw(HDC, const RECT*) {}
