// Bitmaps: loading them from module resources and owning their handles.
//
// Stands in for LoadBitmap and MFC's CGdiObject/CBitmap. A bitmap resource holds the bytes of
// a BMP file; loading decodes it into a device-independent image of its own.
#pragma once

#include "GdiTypes.h"
#include "platform/afx/Resources.h"

#include <vector>

// A new bitmap decoded from the module's bitmap resource, or null. The caller deletes it.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);

class CDC;

// Owns one GDI object handle and deletes it on destruction (MFC's CGdiObject).
class CGdiObject {
public:
   CGdiObject() = default;
   virtual ~CGdiObject() { DeleteObject(); }
   CGdiObject(const CGdiObject&) = delete;
   CGdiObject& operator=(const CGdiObject&) = delete;

   HGDIOBJ GetSafeHandle() const { return m_hObject; }
   BOOL Attach(HGDIOBJ object);
   template <class Handle> BOOL Attach(Handle object) { return Attach(reinterpret_cast<HGDIOBJ>(object)); }
   HGDIOBJ Detach();
   BOOL DeleteObject();
   int GetObject(int size, void* out) const { return GetObjectW(m_hObject, size, out); }
   operator HGDIOBJ() const { return m_hObject; }

   // A wrapper that does not own the handle (null for a null or dead handle), as MFC's
   // temporary objects: it lives until the object behind the handle is deleted. SelectObject
   // returns these for the objects it puts out of a context.
   template <class Handle> static CGdiObject* FromHandle(Handle handle)
   {
      return FromHandleImpl(reinterpret_cast<HGDIOBJ>(handle));
   }

   HGDIOBJ m_hObject = nullptr;

private:
   static CGdiObject* FromHandleImpl(HGDIOBJ handle);
};

class CBitmap : public CGdiObject {
public:
   // Loads the bitmap resource with this id through the calling module's search chain (inline,
   // so that the chain searched is the caller's own, as MFC's is per module).
   BOOL LoadBitmap(UINT id)
   {
      LPCWSTR name = MAKEINTRESOURCEW(id);
      return Attach(reinterpret_cast<HGDIOBJ>(LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name)));
   }
   BOOL GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out) != 0; }
   BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
   operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
   static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

// Not in GDI: writes a bitmap as a PNG file (how the stand-in host hands out a rendering).
BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path);
// The same PNG in memory, for a caller that writes it itself (the safe write, standard output).
BOOL GdiEncodeBitmapPng(HBITMAP bitmap, std::vector<BYTE>& png);
