#include "host/design/PlayerGeometry.h"

#include <algorithm>

namespace design {

namespace {

bool MovesLeft(Handle h)
{
   return h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft;
}
bool MovesRight(Handle h)
{
   return h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight;
}
bool MovesTop(Handle h)
{
   return h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight;
}
bool MovesBottom(Handle h)
{
   return h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight;
}

} // namespace

RECT HandleRect(const RECT& rect, Handle handle)
{
   const int midX = rect.left + (rect.right - rect.left) / 2;
   const int midY = rect.top + (rect.bottom - rect.top) / 2;
   const int x = MovesLeft(handle) ? rect.left : MovesRight(handle) ? rect.right - 1 : midX;
   const int y = MovesTop(handle) ? rect.top : MovesBottom(handle) ? rect.bottom - 1 : midY;
   const int half = kHandleSize / 2;
   return RECT{x - half, y - half, x - half + kHandleSize, y - half + kHandleSize};
}

Handle HandleAt(const RECT& rect, POINT point)
{
   for (Handle handle : kHandles) {
      const RECT square = HandleRect(rect, handle);
      if (PtInRect(&square, point))
         return handle;
   }
   return Handle::None;
}

RECT MovedRect(const RECT& rect, int dx, int dy)
{
   const int left = std::max(0, rect.left + dx);
   const int top = std::max(0, rect.top + dy);
   return RECT{left, top, left + RectWidth(rect), top + RectHeight(rect)};
}

RECT ResizedRect(const RECT& rect, Handle handle, int dx, int dy, SIZE minimum)
{
   RECT r = rect;
   if (MovesLeft(handle))
      r.left = std::clamp(rect.left + dx, 0, std::max(0, rect.right - static_cast<int>(minimum.cx)));
   if (MovesRight(handle))
      r.right = std::max(rect.right + dx, rect.left + static_cast<int>(minimum.cx));
   if (MovesTop(handle))
      r.top = std::clamp(rect.top + dy, 0, std::max(0, rect.bottom - static_cast<int>(minimum.cy)));
   if (MovesBottom(handle))
      r.bottom = std::max(rect.bottom + dy, rect.top + static_cast<int>(minimum.cy));
   return AtLeast(r, minimum);
}

RECT AtLeast(const RECT& rect, SIZE minimum)
{
   RECT r = rect;
   r.right = std::max(r.right, r.left + static_cast<int>(minimum.cx));
   r.bottom = std::max(r.bottom, r.top + static_cast<int>(minimum.cy));
   return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
   return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace design
