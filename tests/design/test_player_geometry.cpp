// Resizing by each handle against the minimum size (and keeping the proportions), moves that
// would leave the page, snapping, aligning and distributing.
#include "host/design/PlayerGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using design::Handle;

// RECT is a plain struct with no == of its own, so the edges are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
   return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Spells out a rectangle for failure messages; the align and distribute test also compares results
// through it.
std::string Text(const RECT& r)
{
   return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
          std::to_string(r.bottom);
}

TEST(PlayerGeometry, EachHandleMovesItsOwnEdgesAndStopsAtTheMinimum)
{
   const RECT start{100, 100, 600, 500}; // 500 x 400
   // From 500 x 400 this leaves 180 pixels of width and 40 of height to lose. Right by -400
   // therefore stops at 100 + 320 = 420, and Left by 400 at 600 - 320 = 280.
   const SIZE minimum{320, 360};
   // A side handle ignores the other direction of the drag, hence the 999 in the first row. At the
   // page's corner the top-left handle stops at 0,0 while the bottom-right corner stays, so the
   // player is resized there and not moved.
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
   // The left edge holds, so the right one goes to 10 + 320 = 330. The bottom goes to 10 + 360 =
   // 370 although this handle does not drag it: the minimum applies in both directions. In the
   // Left case above, 100 - 320 would be -220, so the left edge stops at 0 and the right one gives
   // way to 320.
   EXPECT_TRUE(Same(design::ResizedRect({10, 10, 100, 100}, Handle::Right, 5, 0, minimum), {10, 10, 330, 370}));
}

TEST(PlayerGeometry, MovesKeepTheTopLeftCornerOnThePage)
{
   EXPECT_TRUE(Same(design::MovedRect({20, 20, 880, 480}, -1, -1), {19, 19, 879, 479}));
   // The left edge would land on -80, so the move is cut to -20 and the right edge follows to 860,
   // keeping the width. The 5 downwards is applied in full, as the two directions are limited
   // separately.
   EXPECT_TRUE(Same(design::MovedRect({20, 20, 880, 480}, -100, 5), {0, 25, 860, 485}));
}

TEST(PlayerGeometry, HandlesAreFoundAtTheCornersAndEdgeMiddles)
{
   // Right and bottom are exclusive, so the last pixel is 600,500 and the edge middles fall on 350
   // and 300.
   const RECT r{100, 100, 601, 501};
   EXPECT_EQ(design::HandleAt(r, {100, 100}), Handle::TopLeft);
   EXPECT_EQ(design::HandleAt(r, {600, 500}), Handle::BottomRight);
   EXPECT_EQ(design::HandleAt(r, {350, 102}), Handle::Top);
   // A handle reaches past the player's edge: 98 is two pixels outside it.
   EXPECT_EQ(design::HandleAt(r, {98, 300}), Handle::Left);
   EXPECT_EQ(design::HandleAt(r, {350, 300}), Handle::None);
   // On the top edge, but away from both the corner and the middle, so no handle is hit.
   EXPECT_EQ(design::HandleAt(r, {200, 100}), Handle::None);
}

TEST(PlayerGeometry, ShiftResizingKeepsTheProportionsAndTheMinimum)
{
   const RECT start{100, 100, 500, 400}; // 400 x 300, 4:3
   // At 4:3 the width decides: 320 wide needs 240 high, already above 200. Shrinking therefore
   // ends at 320 x 240, not at 320 x 200.
   const SIZE minimum{320, 200};
   // In the first row 80 on a width of 400 is a fifth, so the height also grows by a fifth, from
   // 300 to 360, and the 10 is ignored. In the last row the left edge stops at 0, making the width
   // 500 and the height 375, so the top ends at 400 - 375 = 25.
   const struct {
      const char* name;
      Handle handle;
      int dx, dy;
      RECT expected;
   } cases[] = {
       {"corner follows the larger change (width)", Handle::BottomRight, 80, 10, {100, 100, 580, 460}},
       {"corner follows the larger change (height)", Handle::BottomRight, 0, 60, {100, 100, 580, 460}},
       {"an edge moves the next edge too", Handle::Right, 40, 0, {100, 100, 540, 430}},
       {"bottom edge", Handle::Bottom, 0, -30, {100, 100, 460, 370}},
       {"top-left keeps the bottom-right corner", Handle::TopLeft, -40, 0, {60, 70, 500, 400}},
       {"shrinking stops at the minimum, proportions kept", Handle::BottomRight, -300, -300, {100, 100, 420, 340}},
       {"the page's edge stops it", Handle::TopLeft, -400, -400, {0, 25, 500, 400}},
   };
   for (const auto& c : cases) {
      const RECT got = design::ResizedKeepingAspect(start, c.handle, c.dx, c.dy, minimum);
      EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << Text(got);
   }
}

TEST(PlayerGeometry, MovesSnapToOtherPlayersEdgesAndCentresElseToTheGrid)
{
   const std::vector<RECT> others{{400, 300, 800, 700}}; // centre 600, 500
   // The wanted dx and dy are the corrected drag, not positions. In the first row the left edge
   // would reach 397 and is pulled 3 further to 400, while the top, with no edge near, goes from
   // 101 to the grid line at 104. The grid lines here are multiples of 8, and 100, halfway between
   // 96 and 104, goes up.
   const struct {
      const char* name;
      RECT bounds;
      int dx, dy;
      int wantDx, wantDy;
      std::optional<int> guideX, guideY;
   } cases[] = {
       {"left edge meets the other's left edge", {100, 100, 300, 200}, 297, 1, 300, 4, 400, std::nullopt},
       {"right edge meets the other's left edge", {100, 100, 300, 200}, 103, 0, 100, 4, 400, std::nullopt},
       {"centre meets the other's centre", {0, 0, 200, 100}, 502, 447, 500, 450, 600, 500},
       {"too far for an edge: the grid", {100, 100, 300, 200}, 13, 13, 12, 12, std::nullopt, std::nullopt},
       {"the grid rounds to the nearer line", {3, 3, 103, 103}, 0, 2, -3, 5, std::nullopt, std::nullopt},
   };
   for (const auto& c : cases) {
      // Each direction snaps by itself, so one can meet a player and have a guide while the other
      // falls back to the grid and has none.
      const design::Snap snap = design::SnapMove(c.bounds, c.dx, c.dy, others);
      EXPECT_EQ(snap.dx, c.wantDx) << c.name;
      EXPECT_EQ(snap.dy, c.wantDy) << c.name;
      EXPECT_EQ(snap.guideX, c.guideX) << c.name;
      EXPECT_EQ(snap.guideY, c.guideY) << c.name;
   }
   // Resizing snaps only the edges its handle moves.
   const design::Snap right = design::SnapResize({100, 100, 300, 200}, Handle::Right, 97, 55, others);
   // The right edge would reach 397 and snaps to 400. The 55 comes back unchanged because this
   // handle moves neither the top nor the bottom.
   EXPECT_EQ(right.dx, 100);
   EXPECT_EQ(right.dy, 55);
   EXPECT_EQ(right.guideX, 400);
   const design::Snap corner = design::SnapResize({100, 100, 300, 200}, Handle::TopLeft, 3, 2, others);
   EXPECT_EQ(corner.dx, 4); // 103 to the grid's 104
   EXPECT_EQ(corner.dy, 4);
   EXPECT_EQ(corner.guideX, std::nullopt);
   // A group stops together at the page's edge, keeping its shape.
   const POINT d = design::GroupDelta({{30, 50, 100, 100}, {10, 80, 60, 120}}, -25, -60);
   // The limits come from different players: the second is 10 from the left edge, the first 50
   // from the top.
   EXPECT_EQ(d.x, -10);
   EXPECT_EQ(d.y, -50);
}

TEST(PlayerGeometry, AlignAndDistributeUseTheSelectionsBounds)
{
   // Together these span 100,10 to 450,300, so the shared centre is 275 across and 155 down.
   // Aligning changes positions and never sizes.
   const std::vector<RECT> rects{{100, 10, 200, 60}, {400, 100, 450, 300}, {250, 50, 300, 80}};
   // Joins the rectangles in the order returned, so the comparisons also check that results keep
   // the order of the input, even where distributing sorts by position.
   const auto texts = [](const std::vector<RECT>& rs) {
      std::string t;
      for (const RECT& r : rs)
         t += Text(r) + " ";
      return t;
   };
   using design::Alignment;
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Left)), "100,10,200,60 100,100,150,300 100,50,150,80 ");
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Right)), "350,10,450,60 400,100,450,300 400,50,450,80 ");
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Centre)), "225,10,325,60 250,100,300,300 250,50,300,80 ");
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Top)), "100,10,200,60 400,10,450,210 250,10,300,40 ");
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Middle)), "100,130,200,180 400,55,450,255 250,140,300,170 ");
   EXPECT_EQ(texts(design::Aligned(rects, Alignment::Bottom)), "100,250,200,300 400,100,450,300 250,270,300,300 ");
   // Across: 100..450 holds 200 pixels of players, so the two gaps are 75 each; the first and
   // the last stay where they are, whatever order they were selected in.
   EXPECT_EQ(texts(design::Distributed(rects, true)), "100,10,200,60 400,100,450,300 275,50,325,80 ");
   // Down, in the order of their tops: 10..300 holds 280 pixels of players, gaps of 5.
   EXPECT_EQ(texts(design::Distributed(rects, false)), "100,10,200,60 400,100,450,300 250,65,300,95 ");
   // With two players there is none between the first and the last, so both come back unchanged.
   EXPECT_EQ(texts(design::Distributed({rects[0], rects[1]}, true)), texts({rects[0], rects[1]}));
}

} // namespace
