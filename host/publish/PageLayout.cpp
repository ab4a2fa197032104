/*
 * Places a page's players for one viewport width, in 64-bit arithmetic so that extreme 32-bit
 * rectangles do not overflow. LayOut compares the viewport with ColumnBelow: from that width up
 * FittedLeft only shifts players left, and below it ReadingOrder and ColumnGaps give the order and
 * spacing of one column. The order passed to ColumnGaps must come from the same places, since it
 * is used to index them. No state is kept between calls.
 */
#include "host/publish/PageLayout.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace layout {

Box BoxOf(const RECT& rect)
{
   return {rect.left, rect.top, static_cast<long long>(rect.right) - rect.left,
           static_cast<long long>(rect.bottom) - rect.top};
}

RECT RectOf(const Box& box)
{
   // A box can reach past 32 bits, so each edge is clamped by itself; a box cut off this way comes
   // back smaller.
   auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
   return {clamp(box.left), clamp(box.top), clamp(box.Right()), clamp(box.Bottom())};
}

RECT PlaceAt(const RECT& base, const std::vector<BreakpointPlace>& places, int breakpoint)
{
   if (breakpoint < 0)
      return base;
   const BreakpointPlace* best = nullptr;
   // With places at 480 and 768, breakpoint 600 takes the one at 768 and 800 falls back to the
   // base. The strict < keeps the first of two places for the same breakpoint, the one ComposePage
   // writes too.
   for (const BreakpointPlace& place : places)
      if (place.breakpoint >= breakpoint && (!best || place.breakpoint < best->breakpoint))
         best = &place;
   return best ? best->rect : base;
}

namespace {

long long Width(const Box& box)
{
   // A rectangle whose right edge is left of its left edge counts as having no width.
   return std::max<long long>(box.width, 0);
}

bool Beside(const Box& a, const Box& b)
{
   // Bottom edges are exclusive: a box ending at 100 is not beside one that starts at 100.
   return a.top < b.Bottom() && b.top < a.Bottom();
}

} // namespace

long long ColumnBelow(const std::vector<Box>& places)
{
   long long below = 0;
   for (const Box& p : places)
      below = std::max(below, Width(p));
   // A player right of another on the same rows moves left to fit until it meets the other's
   // right edge, which its own left edge reaches at that edge's place plus its width.
   for (const Box& a : places)
      for (const Box& b : places) {
         // For a at 0 with width 300 and b at 320 with width 200, the column starts below 500:
         // there b has moved left to 300 and touches a. Pairs that already overlap by design are
         // skipped.
         const long long aRight = std::max<long long>(a.left, 0) + Width(a);
         if (&a != &b && Beside(a, b) && aRight <= b.left)
            below = std::max(below, aRight + Width(b));
      }
   return below;
}

std::vector<std::size_t> ReadingOrder(const std::vector<Box>& places)
{
   std::vector<std::size_t> order(places.size());
   // Ascending indices and a stable sort leave players at the same top and left in index order.
   std::iota(order.begin(), order.end(), std::size_t{0});
   std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const Box &x = places[a], &y = places[b];
      return x.top != y.top ? x.top < y.top : x.left < y.left;
   });
   return order;
}

std::vector<long long> ColumnGaps(const std::vector<Box>& places, const std::vector<std::size_t>& order)
{
   std::vector<long long> gaps;
   for (std::size_t i = 0; i < order.size(); ++i) {
      const Box& p = places[order[i]];
      if (i == 0) {
         gaps.push_back(std::max<long long>(p.top, 0));
         continue;
      }
      // After a player spanning 0 to 100, one at top 130 gets 30, while one at top 40 would get
      // -60 and takes the margin instead.
      const long long gap = p.top - places[order[i - 1]].Bottom();
      gaps.push_back(gap >= 0 ? gap : kColumnMargin);
   }
   return gaps;
}

long long FittedLeft(const Box& place, long long viewport)
{
   // The outer max wins, so a player wider than the viewport stands at 0 rather than at a negative
   // left.
   return std::max<long long>(0, std::min(place.left, viewport - Width(place)));
}

std::vector<Box> LayOut(const std::vector<Box>& places, long long viewport)
{
   std::vector<Box> at = places;
   if (viewport >= ColumnBelow(places)) {
      for (Box& box : at)
         box.left = FittedLeft(box, viewport);
      return at;
   }
   const std::vector<std::size_t> order = ReadingOrder(places);
   const std::vector<long long> gaps = ColumnGaps(places, order);
   long long top = 0;
   for (std::size_t i = 0; i < order.size(); ++i) {
      Box& box = at[order[i]];
      box.left = kColumnMargin;
      box.width = std::max<long long>(viewport - 2 * kColumnMargin, 0);
      // Gaps are indexed by reading position but boxes by player. The top must be set before
      // Bottom() is read, as that gives the next player's starting point.
      box.top = top + gaps[i];
      top = box.Bottom();
   }
   return at;
}

} // namespace layout
