// The page layout rule: where players stand at a viewport width, when the page flows in one
// column, and which place is in effect at a breakpoint.
#include "host/publish/PageLayout.h"

#include <gtest/gtest.h>

using layout::Box;

namespace {

Box B(long long left, long long top, long long width, long long height)
{
   return {left, top, width, height};
}

TEST(PageLayout, TheColumnStartsWhereAPlayerNoLongerFitsOrPlayersBesideWouldMeet)
{
   struct Case {
      const char* name;
      std::vector<Box> places;
      long long below;
   } const cases[] = {
       {"none", {}, 0},
       {"one at the left", {B(20, 20, 860, 460)}, 860},
       {"one under another", {B(20, 20, 860, 460), B(20, 524, 300, 460)}, 860},
       {"beside: the right one meets the left one's edge", {B(20, 20, 600, 500), B(640, 20, 600, 500)}, 1220},
       {"beside on a few rows only", {B(20, 20, 600, 500), B(640, 519, 300, 100)}, 920},
       {"not beside when the rows only touch", {B(20, 20, 600, 500), B(640, 520, 300, 100)}, 600},
       {"designed overlapping: not beside", {B(20, 20, 600, 500), B(300, 20, 600, 500)}, 600},
       {"a left edge off the page counts from 0", {B(-50, 20, 300, 100), B(400, 20, 200, 100)}, 500},
       {"an inverted rectangle is no width", {B(20, 20, -100, 100)}, 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(layout::ColumnBelow(c.places), c.below) << c.name;
}

TEST(PageLayout, PlayersKeepTheirPlacesMoveLeftToFitThenFlowInReadingOrder)
{
   const std::vector<Box> places{B(446, 660, 910, 460), B(1580, 20, 320, 600), B(20, 660, 100, 40)};
   struct Case {
      long long viewport;
      std::vector<Box> at;
   } const cases[] = {
       {1920, places},
       {1900, places},
       {1280, {B(370, 660, 910, 460), B(960, 20, 320, 600), B(20, 660, 100, 40)}},
       // The small one beside the wide one holds it at its right edge.
       {1030, {B(120, 660, 910, 460), B(710, 20, 320, 600), B(20, 660, 100, 40)}},
       // Reading order: the top one, then by left; the first keeps its top, one under the one
       // before keeps the designed gap, one beside it comes kColumnMargin below it.
       {1029, {B(8, 708, 1013, 460), B(8, 20, 1013, 600), B(8, 660, 1013, 40)}},
       {320, {B(8, 708, 304, 460), B(8, 20, 304, 600), B(8, 660, 304, 40)}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(layout::LayOut(places, c.viewport), c.at) << c.viewport;
   EXPECT_EQ(layout::ReadingOrder(places), (std::vector<std::size_t>{1, 2, 0}));
   EXPECT_EQ(layout::ColumnGaps(places, layout::ReadingOrder(places)), (std::vector<long long>{20, 40, 8}));
}

TEST(PageLayout, ThePlaceInEffectIsTheNarrowestBreakpointNotNarrowerThanTheOneShown)
{
   const RECT base{20, 20, 880, 480};
   const std::vector<layout::BreakpointPlace> places{{768, {1, 1, 2, 2}}, {480, {3, 3, 4, 4}}};
   struct Case {
      int breakpoint;
      LONG left;
   } const cases[] = {{-1, 20}, {1024, 20}, {768, 1}, {600, 1}, {480, 3}, {479, 3}, {320, 3}};
   for (const Case& c : cases)
      EXPECT_EQ(layout::PlaceAt(base, places, c.breakpoint).left, c.left) << c.breakpoint;
}

} // namespace
