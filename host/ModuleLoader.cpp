/*
 * Opens the module as a shared library and resolves its entry points into typed function pointers,
 * failing at load time if one is missing. ExtensionObject then creates and deletes its object
 * through those pointers. It keeps only a reference to the module, so the module must outlive each
 * object made from it.
 */
#include "host/ModuleLoader.h"

#include "host/InstallLayout.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string ExtensionModule::DefaultPath()
{
   return DefaultModulePath();
}

ExtensionModule::ExtensionModule(const std::string& path) : m_path(path)
{
   // A bare file name would be searched on the library path; the host means this file.
   const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
   m_handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
   if (!m_handle) {
      const char* why = dlerror();
      throw ModuleLoadError("cannot load module " + path + ": " + (why ? why : "unknown reason"));
   }
   auto need = [this](const char* name) {
      void* symbol = dlsym(m_handle, name);
      if (!symbol) {
         // The destructor does not run when the constructor throws, so the library has to be
         // closed here.
         dlclose(m_handle);
         m_handle = nullptr;
         throw ModuleLoadError("module " + m_path + " has no entry point " + name);
      }
      return symbol;
   };
   Create = reinterpret_cast<CreateExtensionObjectFn>(need("CreateExtensionObject"));
   Delete = reinterpret_cast<DeleteExtensionObjectFn>(need("DeleteExtensionObject"));
   Description = reinterpret_cast<GetDescriptionFn>(need("GetDescription"));
   ToolbarBitmap = reinterpret_cast<GetToolbarBitmapFn>(need("GetToolbarBitmap"));
   ToolbarText = reinterpret_cast<GetToolbarTextFn>(need("GetToolbarText"));
}

ExtensionModule::~ExtensionModule()
{
   if (m_handle)
      dlclose(m_handle);
}

void* ExtensionModule::Symbol(const char* name) const
{
   return dlsym(m_handle, name);
}

ExtensionObject::ExtensionObject(const ExtensionModule& module) : m_module(module), m_object(module.Create())
{
   // Throwing here skips the destructor, so Delete is never called with null.
   if (!m_object)
      throw std::bad_alloc();
}

ExtensionObject::~ExtensionObject()
{
   m_module.Delete(m_object);
}
