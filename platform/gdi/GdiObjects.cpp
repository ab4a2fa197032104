// The registry of live GDI objects: every handle is checked against it, so a stale or foreign
// handle is refused rather than followed, and tests can count what is still alive.
#include "GdiObjects_p.h"

#include <cstring>
#include <unordered_set>

namespace gdi {
namespace {

std::unordered_set<const Object*>& Live()
{
   static std::unordered_set<const Object*> live;
   return live;
}

} // namespace

Object::Object(Kind k) : kind(k) { Live().insert(this); }
Object::~Object() { Live().erase(this); }

Object* Lookup(const void* handle)
{
   auto* object = static_cast<const Object*>(handle);
   return handle && Live().count(object) ? const_cast<Object*>(object) : nullptr;
}

} // namespace gdi

BOOL DeleteObject(HGDIOBJ object)
{
   gdi::Object* o = gdi::Lookup(object);
   if (!o || o->kind == gdi::Kind::ImageList)
      return FALSE;
   delete o;
   return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, void* out)
{
   if (auto* bmp = gdi::As<gdi::Bitmap>(object, gdi::Kind::Bitmap)) {
      if (!out || size < static_cast<int>(sizeof(BITMAP)))
         return 0;
      BITMAP info{};
      info.bmWidth = bmp->image.width();
      info.bmHeight = bmp->image.height();
      info.bmBitsPixel = static_cast<WORD>(bmp->bitsPerPixel);
      info.bmPlanes = 1;
      info.bmWidthBytes = ((info.bmWidth * info.bmBitsPixel + 15) / 16) * 2;
      std::memcpy(out, &info, sizeof info);
      return sizeof info;
   }
   return 0;
}

int GdiLiveObjectCount()
{
   return static_cast<int>(gdi::Live().size());
}
