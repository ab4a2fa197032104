// Bitmaps decoded from module resources, and the CGdiObject ownership calls.
#include "Bitmap.h"

#include "GdiObjects_p.h"
#include "platform/afx/Resources.h"

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name)
{
   HRSRC found = FindResourceW(module, name, RT_BITMAP);
   if (!found)
      return nullptr;
   const auto* bytes = static_cast<const uchar*>(LockResource(LoadResource(module, found)));
   QImage decoded;
   if (!decoded.loadFromData(bytes, static_cast<int>(SizeofResource(module, found)), "BMP"))
      return nullptr;
   auto* bmp = new gdi::Bitmap;
   // The depth the file was drawn in (biBitCount, after the 14-byte file header), which
   // GetObject reports; the pixels themselves are kept at 32 bits.
   const DWORD size = SizeofResource(module, found);
   bmp->bitsPerPixel = size >= 30 ? bytes[28] | (bytes[29] << 8) : 32;
   bmp->image = decoded.convertToFormat(QImage::Format_RGB32);
   return gdi::HandleOf<HBITMAP>(bmp);
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
   if (m_hObject || !object)
      return FALSE;
   m_hObject = object;
   return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
   HGDIOBJ object = m_hObject;
   m_hObject = nullptr;
   return object;
}

BOOL CGdiObject::DeleteObject()
{
   if (!m_hObject)
      return FALSE;
   return ::DeleteObject(Detach());
}
