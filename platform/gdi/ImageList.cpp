// Image lists: masked copies of bitmaps, kept as ARGB images; drawing them is in DeviceContext.cpp.
#include "ImageList.h"

#include "GdiObjects_p.h"

// Cuts bitmaps into equal cells and keeps each as its own ARGB image, turning pixels of the mask
// colour transparent on the way in. Handles are resolved through gdi::As, so a null handle or one
// of another kind yields a failure value. CImageList owns one such handle and forwards to these
// functions.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
   if (cx <= 0 || cy <= 0)
      return nullptr;
   auto* list = new gdi::ImageList;
   list->cx = cx;
   list->cy = cy;
   list->flags = flags;
   return gdi::HandleOf<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
   auto* list = gdi::As<gdi::ImageList>(handle, gdi::Kind::ImageList);
   if (!list)
      return FALSE;
   delete list;
   return TRUE;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP bitmap, COLORREF mask)
{
   auto* list = gdi::As<gdi::ImageList>(handle, gdi::Kind::ImageList);
   auto* bmp = gdi::As<gdi::Bitmap>(bitmap, gdi::Kind::Bitmap);
   if (!list || !bmp || bmp->image.height() < list->cy)
      return -1;
   // COLORREF holds red in its low byte, QRgb blue: RGB(255, 0, 128) is 0x008000FF, its key
   // 0xFFFF0080.
   const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
   const int first = static_cast<int>(list->images.size());
   // Only whole cells count: width 70 with cx 16 gives four images, and the last 6 columns are
   // dropped.
   for (int x = 0; x + list->cx <= bmp->image.width(); x += list->cx) {
      QImage image = bmp->image.copy(x, 0, list->cx, list->cy).convertToFormat(QImage::Format_ARGB32);
      if (list->flags & ILC_MASK)
         for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Alpha is left out of the comparison, so a match depends on colour alone.
            for (int i = 0; i < image.width(); ++i)
               if ((row[i] & 0xFFFFFF) == (key & 0xFFFFFF))
                  row[i] = 0;
         }
      list->images.push_back(std::move(image));
   }
   // A bitmap narrower than one cell adds nothing and gives -1.
   return static_cast<int>(list->images.size()) > first ? first : -1;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
   auto* list = gdi::As<gdi::ImageList>(handle, gdi::Kind::ImageList);
   return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
   auto* list = gdi::As<gdi::ImageList>(handle, gdi::Kind::ImageList);
   if (!list)
      return FALSE;
   if (cx)
      *cx = list->cx;
   if (cy)
      *cy = list->cy;
   return TRUE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
   // Frees the list already held, which the assignment below would otherwise leak.
   DeleteImageList();
   m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
   return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
   if (!m_hImageList)
      return FALSE;
   ImageList_Destroy(m_hImageList);
   m_hImageList = nullptr;
   return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
   return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, mask) : -1;
}
