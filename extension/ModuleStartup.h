// Module start-up and shut-down: what the library's load and unload hooks do.
#pragma once

#include "platform/afx/Resources.h"

// Registers the module and puts its resources into the search chain. FALSE: the load must fail.
[[nodiscard]] BOOL PluraModuleAttach();
void PluraModuleDetach();
// The module's own instance handle (its resource table).
HINSTANCE PluraModuleInstance();
