// Saving and loading a player inside the host's project file.
#include "PagelatheExtension.h"

// Not built yet: stores and loads nothing.
void CPagelatheExtension::Serialize(CArchive&) {}
