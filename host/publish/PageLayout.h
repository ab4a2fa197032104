// Where the players of a page stand at a given viewport width: the rule the page writer turns
// into the page's style and the design view draws a breakpoint by.
//
// At any viewport at least as wide as the page's design, each player is at its place. Narrower,
// a player moves left to fit and keeps its width; once some player no longer fits, or two
// players beside each other would meet, the page flows in one column in reading order (by top,
// then left), each player as wide as the viewport minus kColumnMargin on either side, separated
// by the designed vertical gaps. Heights here are the places' own: the page itself then pushes a
// player that renders taller down onto nothing (the page writer's script), which a design-time
// view cannot know.
//
// A player may have a place of its own for a page breakpoint. A visitor of a width below a
// breakpoint sees its media block, the narrowest such block winning, so the place in effect at a
// breakpoint is the player's place at the narrowest breakpoint not narrower than it, else its
// base place. All sizes are 64-bit: a stored rectangle may hold any 32-bit values.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstddef>
#include <vector>

namespace layout {

inline constexpr long long kColumnMargin = 8;

struct Box {
   long long left = 0, top = 0, width = 0, height = 0;
   long long Right() const { return left + width; }
   long long Bottom() const { return top + height; }
   bool operator==(const Box&) const = default;
};

Box BoxOf(const RECT& rect);
RECT RectOf(const Box& box);

// A player's own place at one page breakpoint.
struct BreakpointPlace {
   int breakpoint = 0;
   RECT rect{};
};

// The place in effect at breakpoint (-1: the base width): see above.
RECT PlaceAt(const RECT& base, const std::vector<BreakpointPlace>& places, int breakpoint);

// The narrowest viewport at which the players keep their widths and side-by-side players stay
// beside each other; below it they flow in one column. Never more than the page's design width.
long long ColumnBelow(const std::vector<Box>& places);
// The players' indices by top, then left, then index.
std::vector<std::size_t> ReadingOrder(const std::vector<Box>& places);
// The space above each player in the column, in reading order: the first one's designed top,
// then each designed gap to the one before (kColumnMargin where they stood side by side).
std::vector<long long> ColumnGaps(const std::vector<Box>& places, const std::vector<std::size_t>& order);
// A player's left at a viewport width while the page is not in one column.
long long FittedLeft(const Box& place, long long viewport);

// Where each player stands at the viewport width, indexed as places.
std::vector<Box> LayOut(const std::vector<Box>& places, long long viewport);

} // namespace layout
