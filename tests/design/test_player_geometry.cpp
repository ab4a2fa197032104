// Resizing by each handle against the minimum size, and moves that would leave the page.
#include "host/design/PlayerGeometry.h"

#include <gtest/gtest.h>

namespace {

using design::Handle;

bool Same(const RECT& a, const RECT& b)
{
   return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r)
{
   return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
          std::to_string(r.bottom);
}

TEST(PlayerGeometry, EachHandleMovesItsOwnEdgesAndStopsAtTheMinimum)
{
   const RECT start{100, 100, 600, 500}; // 500 x 400
   const SIZE minimum{320, 360};
   const struct {
      const char* name;
      Handle handle;
      int dx, dy;
      RECT expected;
   } cases[] = {
       {"right grows", Handle::Right, 50, 999, {100, 100, 650, 500}},
       {"right shrinks to the minimum", Handle::Right, -400, 0, {100, 100, 420, 500}},
       {"bottom shrinks to the minimum", Handle::Bottom, 0, -400, {100, 100, 600, 460}},
       {"left shrinks, right edge stays", Handle::Left, 400, 0, {280, 100, 600, 500}},
       {"top shrinks, bottom edge stays", Handle::Top, 0, 400, {100, 140, 600, 500}},
       {"top-left grows", Handle::TopLeft, -50, -60, {50, 40, 600, 500}},
       {"top-left stops at the page's corner", Handle::TopLeft, -500, -500, {0, 0, 600, 500}},
       {"bottom-right past the opposite corner", Handle::BottomRight, -900, -900, {100, 100, 420, 460}},
       {"top-right", Handle::TopRight, -300, 300, {100, 140, 420, 500}},
       {"bottom-left", Handle::BottomLeft, 300, -300, {280, 100, 600, 460}},
   };
   for (const auto& c : cases) {
      const RECT got = design::ResizedRect(start, c.handle, c.dx, c.dy, minimum);
      EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << Text(got);
   }
   // A player already smaller than its minimum (a file from elsewhere) grows on the first touch,
   // and never past the page's left edge.
   EXPECT_TRUE(Same(design::ResizedRect({10, 10, 100, 100}, Handle::Left, 5, 0, minimum), {0, 10, 320, 370}));
   EXPECT_TRUE(Same(design::ResizedRect({10, 10, 100, 100}, Handle::Right, 5, 0, minimum), {10, 10, 330, 370}));
}

TEST(PlayerGeometry, MovesKeepTheTopLeftCornerOnThePage)
{
   EXPECT_TRUE(Same(design::MovedRect({20, 20, 880, 480}, -1, -1), {19, 19, 879, 479}));
   EXPECT_TRUE(Same(design::MovedRect({20, 20, 880, 480}, -100, 5), {0, 25, 860, 485}));
}

TEST(PlayerGeometry, HandlesAreFoundAtTheCornersAndEdgeMiddles)
{
   const RECT r{100, 100, 601, 501};
   EXPECT_EQ(design::HandleAt(r, {100, 100}), Handle::TopLeft);
   EXPECT_EQ(design::HandleAt(r, {600, 500}), Handle::BottomRight);
   EXPECT_EQ(design::HandleAt(r, {350, 102}), Handle::Top);
   EXPECT_EQ(design::HandleAt(r, {98, 300}), Handle::Left);
   EXPECT_EQ(design::HandleAt(r, {350, 300}), Handle::None);
   EXPECT_EQ(design::HandleAt(r, {200, 100}), Handle::None);
}

} // namespace
