// Module resources: binary data compiled into a module, found by id or by type and name.
//
// Stands in for the Win32 resource functions (FindResource, LoadResource, LockResource,
// SizeofResource) and MFC's resource search chain (AFX_EXTENSION_MODULE, CDynLinkLibrary,
// AfxFindResourceHandle). A module's resources are a table that the build generates from
// the files under resources/; its HINSTANCE points at that table. Names and types are
// Win32-style: either an integer made with MAKEINTRESOURCEW or a text, and texts are
// compared ignoring case. Left out: languages, resource updating, string tables.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_RCDATA MAKEINTRESOURCEW(10)

// One resource as the build lays it out: a numeric type or a type name, a numeric id or a name.
struct AFX_RESOURCE_ENTRY {
   WORD typeId; // 0 when typeName is used
   const wchar_t* typeName;
   WORD id; // 0 when name is used
   const wchar_t* name;
   const unsigned char* data;
   std::size_t size;
};

struct AFX_RESOURCE_TABLE {
   const AFX_RESOURCE_ENTRY* entries;
   std::size_t count;
};

// The instance handle of a module whose resources are the given table.
inline HINSTANCE AfxInstanceOf(const AFX_RESOURCE_TABLE& table)
{
   return reinterpret_cast<HINSTANCE>(const_cast<AFX_RESOURCE_TABLE*>(&table));
}

HRSRC FindResourceW(HINSTANCE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
const void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);

struct AFX_EXTENSION_MODULE {
   BOOL bInitialized = FALSE;
   HINSTANCE hModule = nullptr;
   HINSTANCE hResource = nullptr;
};

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE module);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// Puts a module's resources into the search chain for as long as it lives.
class CDynLinkLibrary {
public:
   explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemModule = FALSE);
   ~CDynLinkLibrary();
   CDynLinkLibrary(const CDynLinkLibrary&) = delete;
   CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

   HINSTANCE m_hModule;
   HINSTANCE m_hResource;
   BOOL m_bSystem;
   CDynLinkLibrary* m_pNextDLL = nullptr;
};

// The first module in the chain that has the resource, or null.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
