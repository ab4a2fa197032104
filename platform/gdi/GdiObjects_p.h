// Inside the drawing stand-in: what a GDI handle points at. Includes Qt; only the files of
// platform/gdi include it.
#pragma once

#include "GdiTypes.h"

#include <QImage>

namespace gdi {

enum class Kind { Pen, Brush, Font, Bitmap, ImageList, Palette };

struct Object {
   explicit Object(Kind k);
   virtual ~Object();
   Object(const Object&) = delete;
   Object& operator=(const Object&) = delete;
   const Kind kind;
};

struct Bitmap : Object {
   Bitmap() : Object(Kind::Bitmap) {}
   QImage image;   // Format_RGB32 or Format_ARGB32_Premultiplied
   int bitsPerPixel = 32;
};

struct ImageList : Object {
   ImageList() : Object(Kind::ImageList) {}
   int cx = 0;
   int cy = 0;
   UINT flags = 0;
   std::vector<QImage> images;   // ARGB32: transparent where the mask colour was
};

// The live object behind a handle of the given kind, or null for a null, deleted or foreign one.
Object* Lookup(const void* handle);
template <class T>
T* As(const void* handle, Kind kind)
{
   Object* o = Lookup(handle);
   return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

template <class Handle>
Handle HandleOf(Object* object)
{
   return reinterpret_cast<Handle>(object);
}

} // namespace gdi
