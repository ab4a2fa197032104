// The library's load and unload hooks, the counterpart of DllMain on process attach and detach.
// A shared object cannot refuse its own load from here, so a failed attach leaves the module
// loaded without its resources: the toolbar bitmap and the logo are then missing.
#include "extension/ModuleStartup.h"

__attribute__((constructor)) static void PluraModuleLoaded()
{
   static_cast<void>(PluraModuleAttach()); // see above: nothing here can refuse the load
}

__attribute__((destructor)) static void PluraModuleUnloaded()
{
   PluraModuleDetach();
}
