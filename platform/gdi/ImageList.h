// Image lists: a row of equal-sized images with a mask, as the common controls keep them.
//
// Stands in for CImageList/HIMAGELIST with what the module uses: creating a list, adding a
// bitmap with a transparent colour (which becomes the mask) and drawing an image. The list
// keeps its own copy of every bitmap added.
#pragma once

#include "Bitmap.h"

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds every image of the bitmap (its width divided by the image width); returns the first index or -1.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Draws image index at (x, y); with a mask (ILD_TRANSPARENT or ILD_NORMAL alike, the list
// having no background colour) the masked pixels leave the context's pixels as they were.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

class CImageList {
public:
   CImageList() = default;
   ~CImageList() { DeleteImageList(); }
   CImageList(const CImageList&) = delete;
   CImageList& operator=(const CImageList&) = delete;

   BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
   BOOL DeleteImageList();
   int Add(CBitmap* bitmap, COLORREF mask);
   BOOL Draw(CDC* dc, int index, POINT at, UINT style) const;
   int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
   HIMAGELIST GetSafeHandle() const { return m_hImageList; }
   operator HIMAGELIST() const { return m_hImageList; }

   HIMAGELIST m_hImageList = nullptr;
};
