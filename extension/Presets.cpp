// The eleven colour presets.
#include "PagelatheExtension.h"

// Not built yet: changes nothing.
void CPagelatheExtension::ApplyPreset(int) {}
