#include "extension/ModuleStartup.h"

extern const AFX_RESOURCE_TABLE g_pluraModuleResources;

namespace {

AFX_EXTENSION_MODULE g_moduleRecord;
CDynLinkLibrary* g_library = nullptr;

} // namespace

HINSTANCE PluraModuleInstance()
{
   return AfxInstanceOf(g_pluraModuleResources);
}

BOOL PluraModuleAttach()
{
   if (g_library)
      return TRUE;
   if (!AfxInitExtensionModule(g_moduleRecord, PluraModuleInstance()))
      return FALSE;
   g_library = new CDynLinkLibrary(g_moduleRecord);
   return TRUE;
}

void PluraModuleDetach()
{
   delete g_library;
   g_library = nullptr;
   AfxTermExtensionModule(g_moduleRecord);
}
