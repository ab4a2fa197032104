/*
 * Turns handles and pixel offsets into new rectangles for players. Four predicates reduce a handle
 * to the edges it moves, a corner being one edge on each axis, and the placing, resizing and
 * snapping functions all build on them. The snapping functions return an adjusted offset, not a
 * rectangle, and leave the minimum size and the page's edges to the moving and resizing functions.
 * Right and bottom are exclusive, as usual for a RECT. No state is kept between calls.
 */
#include "host/design/PlayerGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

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

// The right and bottom handles centre on the last pixel inside, hence the - 1. For a rect of (0,
// 0, 100, 50) the Right handle centres on (99, 25) and its square is (96, 22, 103, 29).
// Handle::None moves no edge and so gives a square at the middle.
RECT HandleRect(const RECT& rect, Handle handle)
{
   const int midX = rect.left + (rect.right - rect.left) / 2;
   const int midY = rect.top + (rect.bottom - rect.top) / 2;
   const int x = MovesLeft(handle) ? rect.left : MovesRight(handle) ? rect.right - 1 : midX;
   const int y = MovesTop(handle) ? rect.top : MovesBottom(handle) ? rect.bottom - 1 : midY;
   const int half = kHandleSize / 2;
   return RECT{x - half, y - half, x - half + kHandleSize, y - half + kHandleSize};
}

// On a small rect the squares overlap, and the first match in the order of kHandles wins, so the
// top-left corner comes before all others.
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
   // The corner is clamped first and the size added afterwards, so a move stopped at the page's
   // edge doesn't shrink the rectangle.
   const int left = std::max(0, rect.left + dx);
   const int top = std::max(0, rect.top + dy);
   return RECT{left, top, left + RectWidth(rect), top + RectHeight(rect)};
}

RECT ResizedRect(const RECT& rect, Handle handle, int dx, int dy, SIZE minimum)
{
   RECT r = rect;
   // The inner max keeps the upper limit from falling below 0, since std::clamp requires its
   // limits in order. With left 50, right 100 and a minimum width of 30, a dx of 40 asks for 90
   // and gets 70. Where right is itself below the minimum, left becomes 0 and AtLeast then pushes
   // right outwards.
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

RECT ResizedKeepingAspect(const RECT& rect, Handle handle, int dx, int dy, SIZE minimum)
{
   const int width = RectWidth(rect), height = RectHeight(rect);
   // Without a positive width and height there is no ratio to keep, and the division below could
   // be by zero.
   if (width <= 0 || height <= 0)
      return ResizedRect(rect, handle, dx, dy, minimum);
   // The change in width and height each handle asks for, growing outwards.
   const int growX = MovesLeft(handle) ? -dx : MovesRight(handle) ? dx : 0;
   const int growY = MovesTop(handle) ? -dy : MovesBottom(handle) ? dy : 0;
   // A corner compares growX / width with growY / height, cross-multiplied to stay in integers.
   // For 200 by 100 with growX 10 and growY 8, 1000 is less than 1600, so the height leads and the
   // new size is 216 by 108.
   const bool byWidth =
       (MovesLeft(handle) || MovesRight(handle)) &&
       (!(MovesTop(handle) || MovesBottom(handle)) || std::abs(growX) * height >= std::abs(growY) * width);
   // At least the minimum on both sides, and never past the page's top or left edge, at the
   // same ratio (the minimum wins where both cannot be had).
   const double ratio = static_cast<double>(width) / height;
   double newWidth = byWidth ? width + growX : (height + growY) * ratio;
   // Dragging left or top holds the right or bottom edge, so the distance from that edge to the
   // page's edge is the most the side can grow. The height's limit is converted to a width, as
   // only newWidth is carried on.
   if (MovesLeft(handle))
      newWidth = std::min<double>(newWidth, rect.right);
   if (MovesTop(handle))
      newWidth = std::min(newWidth, rect.bottom * ratio);
   // Applied after the page limits, because the last one applied prevails.
   newWidth = std::max({newWidth, static_cast<double>(minimum.cx), minimum.cy * ratio});
   const int w = static_cast<int>(newWidth + 0.5);
   // Taken from the unrounded width, so that the rounding of w doesn't carry over into the height.
   const int h = static_cast<int>(newWidth / ratio + 0.5);
   RECT r = rect;
   if (MovesLeft(handle))
      r.left = rect.right - w;
   else
      r.right = rect.left + w;
   if (MovesTop(handle))
      r.top = rect.bottom - h;
   else
      r.bottom = rect.top + h;
   return AtLeast(r, minimum);
}

RECT Bounds(const std::vector<RECT>& rects)
{
   if (rects.empty())
      return RECT{};
   // Starts from a real rectangle; starting from zeros would pull the page's origin into the
   // bounds.
   RECT b = rects.front();
   for (const RECT& r : rects) {
      b.left = std::min(b.left, r.left);
      b.top = std::min(b.top, r.top);
      b.right = std::max(b.right, r.right);
      b.bottom = std::max(b.bottom, r.bottom);
   }
   return b;
}

// Only the lower side is limited: with the leftmost edge at 5, a dx of -20 becomes -5, while a
// move right or down passes unchanged.
POINT GroupDelta(const std::vector<RECT>& rects, int dx, int dy)
{
   const RECT b = Bounds(rects);
   return POINT{std::max<LONG>(dx, -b.left), std::max<LONG>(dy, -b.top)};
}

namespace {

// The nearest of targets to any of lines within reach: how far to move, and the target met.
std::optional<std::pair<int, int>> Nearest(const std::array<int, 3>& lines, const std::vector<int>& targets, int reach)
{
   std::optional<std::pair<int, int>> best;
   for (int line : lines)
      for (int target : targets) {
         const int move = target - line;
         // A distance equal to reach still counts. The strict comparison keeps the first of two
         // equally near matches, so the order of lines and then of targets decides ties.
         if (std::abs(move) <= reach && (!best || std::abs(move) < std::abs(best->first)))
            best = std::pair{move, target};
      }
   return best;
}

// The nearest multiple of kGrid, with halfway values going up: 12 gives 16. The double remainder
// makes negative values round down too: -3 has remainder 5, so down is -8 and the result is 0.
int OnGrid(int value)
{
   const int down = value - ((value % kGrid) + kGrid) % kGrid;
   return value - down < kGrid / 2 ? down : down + kGrid;
}

} // namespace

// The axes snap independently, so one may meet a player while the other falls to the grid. With
// bounds from 10 to 50, a dx of 7 and another player's left edge at 60, the right edge at 57 is 3
// away: dx becomes 10 and guideX 60. With no others, the left edge at 17 goes to 16 and dx becomes
// 6.
Snap SnapMove(const RECT& bounds, int dx, int dy, const std::vector<RECT>& others, int reach)
{
   const RECT moved{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
   std::vector<int> xs, ys;
   for (const RECT& r : others) {
      xs.insert(xs.end(),
                {static_cast<int>(r.left), static_cast<int>((r.left + r.right) / 2), static_cast<int>(r.right)});
      ys.insert(ys.end(),
                {static_cast<int>(r.top), static_cast<int>((r.top + r.bottom) / 2), static_cast<int>(r.bottom)});
   }
   Snap snap{dx, dy, std::nullopt, std::nullopt};
   const std::array<int, 3> columns{static_cast<int>(moved.left), static_cast<int>((moved.left + moved.right) / 2),
                                    static_cast<int>(moved.right)};
   const std::array<int, 3> rows{static_cast<int>(moved.top), static_cast<int>((moved.top + moved.bottom) / 2),
                                 static_cast<int>(moved.bottom)};
   // Another player within reach takes precedence even where a grid line is nearer.
   if (const auto x = Nearest(columns, xs, reach)) {
      snap.dx += x->first;
      snap.guideX = x->second;
   } else {
      snap.dx += OnGrid(moved.left) - moved.left;
   }
   if (const auto y = Nearest(rows, ys, reach)) {
      snap.dy += y->first;
      snap.guideY = y->second;
   } else {
      snap.dy += OnGrid(moved.top) - moved.top;
   }
   return snap;
}

Snap SnapResize(const RECT& rect, Handle handle, int dx, int dy, const std::vector<RECT>& others, int reach)
{
   std::vector<int> xs, ys;
   for (const RECT& r : others) {
      xs.insert(xs.end(),
                {static_cast<int>(r.left), static_cast<int>((r.left + r.right) / 2), static_cast<int>(r.right)});
      ys.insert(ys.end(),
                {static_cast<int>(r.top), static_cast<int>((r.top + r.bottom) / 2), static_cast<int>(r.bottom)});
   }
   Snap snap{dx, dy, std::nullopt, std::nullopt};
   const auto edge = [reach](int at, const std::vector<int>& targets, int& delta, std::optional<int>& guide) {
      // Nearest expects three lines, so the single moving edge is given three times.
      const std::array<int, 3> line{at, at, at};
      if (const auto hit = Nearest(line, targets, reach)) {
         delta += hit->first;
         guide = hit->second;
      } else {
         delta += OnGrid(at) - at;
      }
   };
   // An axis the handle doesn't move keeps its offset as passed and gets no guide.
   if (MovesLeft(handle) || MovesRight(handle))
      edge(static_cast<int>(MovesLeft(handle) ? rect.left : rect.right) + dx, xs, snap.dx, snap.guideX);
   if (MovesTop(handle) || MovesBottom(handle))
      edge(static_cast<int>(MovesTop(handle) ? rect.top : rect.bottom) + dy, ys, snap.dy, snap.guideY);
   return snap;
}

std::vector<RECT> Aligned(const std::vector<RECT>& rects, Alignment alignment)
{
   const RECT b = Bounds(rects);
   std::vector<RECT> out;
   for (const RECT& r : rects) {
      int dx = 0, dy = 0;
      switch (alignment) {
      case Alignment::Left:
         dx = b.left - r.left;
         break;
      case Alignment::Centre:
         // Midpoints are compared, not edges: in bounds from 0 to 100, a player from 10 to 31 has
         // its middle at 20 and moves by 30.
         dx = (b.left + b.right) / 2 - (r.left + r.right) / 2;
         break;
      case Alignment::Right:
         dx = b.right - r.right;
         break;
      case Alignment::Top:
         dy = b.top - r.top;
         break;
      case Alignment::Middle:
         dy = (b.top + b.bottom) / 2 - (r.top + r.bottom) / 2;
         break;
      case Alignment::Bottom:
         dy = b.bottom - r.bottom;
         break;
      }
      out.push_back(RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
   }
   return out;
}

// Works along one axis: the rectangles are visited by their start, each placed after the one
// before it plus a gap, and written back at its original index, so the result matches rects entry
// by entry.
std::vector<RECT> Distributed(const std::vector<RECT>& rects, bool horizontal)
{
   if (rects.size() < 3)
      return rects;
   const auto start = [horizontal](const RECT& r) { return horizontal ? r.left : r.top; };
   const auto extent = [horizontal](const RECT& r) { return horizontal ? RectWidth(r) : RectHeight(r); };
   std::vector<std::size_t> order(rects.size());
   std::iota(order.begin(), order.end(), 0);
   // Stable, so rectangles with equal starts keep the order they were given in.
   std::stable_sort(order.begin(), order.end(),
                    [&](std::size_t a, std::size_t b) { return start(rects[a]) < start(rects[b]); });
   const RECT b = Bounds(rects);
   long used = 0;
   for (const RECT& r : rects)
      used += extent(r);
   const long span = horizontal ? RectWidth(b) : RectHeight(b);
   const long gaps = static_cast<long>(rects.size()) - 1;
   // Rounded down even when the rectangles overlap (less room than they need), so that the
   // remainder shared out below is never negative and the last one stays put.
   const long free = span - used;
   // Division in C++ truncates towards zero, so a negative free needs its own rounding down. With
   // free -5 and 2 gaps, base is -3 and extra 1, giving gaps of -2 and -3.
   const long base = free >= 0 ? free / gaps : -((-free + gaps - 1) / gaps);
   const long extra = free - base * gaps;
   std::vector<RECT> out = rects;
   long at = start(rects[order.front()]);
   for (std::size_t k = 0; k < order.size(); ++k) {
      RECT& r = out[order[k]];
      // The remainder of an uneven split goes to the first gaps, so the last one stays put.
      const long gap = base + (static_cast<long>(k) < extra ? 1 : 0);
      // Each index occurs once in order, so r still has its original position here.
      const int move = static_cast<int>(at - start(r));
      if (horizontal) {
         r.left += move;
         r.right += move;
      } else {
         r.top += move;
         r.bottom += move;
      }
      at += extent(r) + gap;
   }
   return out;
}

} // namespace design
