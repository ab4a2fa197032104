// Loads the player module the way the host does: dlopen, then the five plain functions by name.
#pragma once

#include "PagelatheExtension.h"

#include <memory>
#include <stdexcept>
#include <string>

// Raised when the module cannot be loaded or lacks an entry point; what() names the path and
// the loader's reason.
class ModuleLoadError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

class ExtensionModule {
public:
   // The module beside the running executable.
   static std::string DefaultPath();

   explicit ExtensionModule(const std::string& path);
   ~ExtensionModule();
   ExtensionModule(const ExtensionModule&) = delete;
   ExtensionModule& operator=(const ExtensionModule&) = delete;

   const std::string& Path() const { return m_path; }
   // Any exported symbol, such as an exported member by its mangled name; null when absent.
   void* Symbol(const char* name) const;

   CreateExtensionObjectFn Create = nullptr;
   DeleteExtensionObjectFn Delete = nullptr;
   GetDescriptionFn Description = nullptr;
   GetToolbarBitmapFn ToolbarBitmap = nullptr;
   GetToolbarTextFn ToolbarText = nullptr;

private:
   std::string m_path;
   void* m_handle = nullptr;
};

// A non-virtual member the module exports, by its mangled name, as a host linking the module's
// import library would call it: Fn takes the object as its first argument. ModuleLoadError when
// the module lacks it.
template <typename Fn> Fn ExportedMember(const ExtensionModule& module, const char* mangled)
{
   void* symbol = module.Symbol(mangled);
   if (!symbol)
      throw ModuleLoadError(module.Path() + ": no exported member " + mangled);
   return reinterpret_cast<Fn>(symbol);
}

// An extension object owned by the host: created and deleted through the module's functions.
class ExtensionObject {
public:
   explicit ExtensionObject(const ExtensionModule& module);
   ~ExtensionObject();
   ExtensionObject(const ExtensionObject&) = delete;
   ExtensionObject& operator=(const ExtensionObject&) = delete;

   CPagelatheExtension* operator->() const { return m_object; }
   CPagelatheExtension& operator*() const { return *m_object; }
   CPagelatheExtension* get() const { return m_object; }

private:
   const ExtensionModule& m_module;
   CPagelatheExtension* m_object;
};
