/*
 * Looks resources up in static tables, where handles are plain pointers: an HINSTANCE points at a
 * table, and an HRSRC or HGLOBAL at one entry in it. FindResourceW yields the entry that
 * LoadResource, LockResource and SizeofResource pass along or read, so nothing is copied or needs
 * freeing. CDynLinkLibrary objects link their modules into g_chain, which AfxFindResourceHandle
 * searches from the newest.
 */
#include "Resources.h"

#include <cwctype>

namespace {

const AFX_RESOURCE_TABLE* TableOf(HINSTANCE module)
{
   return reinterpret_cast<const AFX_RESOURCE_TABLE*>(module);
}

bool SameText(const wchar_t* a, const wchar_t* b)
{
   for (; *a && *b; ++a, ++b)
      if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
         return false;
   return *a == *b;
}

bool Matches(WORD id, const wchar_t* text, LPCWSTR wanted)
{
   // An integer name matches only an entry without a text, so the unused id 0 of a text-named
   // entry is never taken for a number.
   if (IS_INTRESOURCE(wanted))
      return !text && id == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wanted));
   return text && SameText(text, wanted);
}

// The chain of loaded extension modules, newest first, as MFC keeps it.
CDynLinkLibrary* g_chain = nullptr;

} // namespace

HRSRC FindResourceW(HINSTANCE module, LPCWSTR name, LPCWSTR type)
{
   const AFX_RESOURCE_TABLE* table = TableOf(module);
   if (!table || !name || !type)
      return nullptr;
   for (std::size_t i = 0; i < table->count; ++i) {
      const AFX_RESOURCE_ENTRY& e = table->entries[i];
      if (Matches(e.typeId, e.typeName, type) && Matches(e.id, e.name, name))
         return reinterpret_cast<HRSRC>(const_cast<AFX_RESOURCE_ENTRY*>(&e));
   }
   return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
   return reinterpret_cast<HGLOBAL>(resource);
}

const void* LockResource(HGLOBAL loaded)
{
   return loaded ? reinterpret_cast<const AFX_RESOURCE_ENTRY*>(loaded)->data : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource)
{
   return resource ? static_cast<DWORD>(reinterpret_cast<const AFX_RESOURCE_ENTRY*>(resource)->size) : 0;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE module)
{
   if (!module)
      return FALSE;
   state.hModule = module;
   state.hResource = module;
   state.bInitialized = TRUE;
   return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
   state.bInitialized = FALSE;
}

// state must have passed AfxInitExtensionModule first, because its handles are copied here.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemModule)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(systemModule), m_pNextDLL(g_chain)
{
   g_chain = this;
}

// Walking the links rather than the nodes lets an object leave from the head or the middle alike,
// so destruction order is free.
CDynLinkLibrary::~CDynLinkLibrary()
{
   for (CDynLinkLibrary** link = &g_chain; *link; link = &(*link)->m_pNextDLL)
      if (*link == this) {
         *link = m_pNextDLL;
         break;
      }
}

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type)
{
   for (CDynLinkLibrary* dll = g_chain; dll; dll = dll->m_pNextDLL)
      if (FindResourceW(dll->m_hResource, name, type))
         return dll->m_hResource;
   return nullptr;
}
