// A memory device context holding a white bitmap of a given size, as the host's design view
// draws into one: the surface of the drawing and preview tests and of the preview benchmark.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

class MemoryCanvas {
public:
   MemoryCanvas(int width, int height)
   {
      dc.CreateCompatibleDC(nullptr);
      bitmap.CreateCompatibleBitmap(&dc, width, height);
      old = dc.SelectObject(&bitmap);
      dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
   }
   // The bitmap leaves the context before either is deleted, as GDI requires.
   ~MemoryCanvas() { dc.SelectObject(old); }
   MemoryCanvas(const MemoryCanvas&) = delete;
   MemoryCanvas& operator=(const MemoryCanvas&) = delete;

   CDC dc;
   CBitmap bitmap;
   CBitmap* old = nullptr;
};
