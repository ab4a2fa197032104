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

class CImageList {
public:
   CImageList() = default;
   ~CImageList() { DeleteImageList(); }
   CImageList(const CImageList&) = delete;
   CImageList& operator=(const CImageList&) = delete;

   BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
   BOOL DeleteImageList();
   int Add(CBitmap* bitmap, COLORREF mask);
   int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
   HIMAGELIST GetSafeHandle() const { return m_hImageList; }
   operator HIMAGELIST() const { return m_hImageList; }

   HIMAGELIST m_hImageList = nullptr;
};
