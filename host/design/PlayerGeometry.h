// Where a player may stand and how big it may be on the design canvas: the selection handles,
// hit-testing them, and the rectangles a drag, a resize or a nudge leads to. Plain geometry in
// page pixels; the minimum size is the module's, asked for by the caller.
#pragma once

#include "platform/afx/WinTypes.h"

#include <array>
#include <optional>
#include <vector>

namespace design {

// The eight handles of a selected player, clockwise from the top-left corner.
enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

inline constexpr int kHandleSize = 7; // side of a handle's square, in pixels

inline constexpr std::array<Handle, 8> kHandles{Handle::TopLeft,     Handle::Top,    Handle::TopRight,   Handle::Right,
                                                Handle::BottomRight, Handle::Bottom, Handle::BottomLeft, Handle::Left};

// The square of a handle, centred on the corner or edge of rect it belongs to.
RECT HandleRect(const RECT& rect, Handle handle);
// The handle of rect under point, or None.
Handle HandleAt(const RECT& rect, POINT point);

// rect moved by (dx, dy), its top-left corner kept on the page (never at negative coordinates).
RECT MovedRect(const RECT& rect, int dx, int dy);
// rect with the edges that handle drags moved by (dx, dy). The opposite edges stay where they
// are; no side becomes smaller than minimum, nor leaves the page's top or left.
RECT ResizedRect(const RECT& rect, Handle handle, int dx, int dy, SIZE minimum);
// rect grown to the right and down until it is at least minimum.
RECT AtLeast(const RECT& rect, SIZE minimum);
// Whether a and b have the same four edges.
bool SameRect(const RECT& a, const RECT& b);

// rect resized by a handle as ResizedRect does, keeping the width-to-height ratio it had: a
// corner follows whichever of dx and dy asks for the larger change, an edge handle also moves
// the edge after it (right for Top and Bottom, bottom for Left and Right).
RECT ResizedKeepingAspect(const RECT& rect, Handle handle, int dx, int dy, SIZE minimum);

// The smallest rectangle holding all of rects (empty for none).
RECT Bounds(const std::vector<RECT>& rects);
// (dx, dy) made no further up or left than keeps every one of rects on the page, so that a
// group moved together keeps its shape at the page's edge.
POINT GroupDelta(const std::vector<RECT>& rects, int dx, int dy);

// Where snapping puts a group being moved: the adjusted move and the guide lines that show
// which other player's edge or centre it lines up with (none when it snapped to the grid).
struct Snap {
   int dx = 0, dy = 0;
   std::optional<int> guideX; // a vertical line at this x
   std::optional<int> guideY; // a horizontal line at this y
};
inline constexpr int kGrid = 8;      // the grid's spacing, in pixels
inline constexpr int kSnapReach = 6; // how near an edge or centre must come to snap, in pixels

// Snaps bounds moved by (dx, dy): each axis lines one of its edges or its centre up with the
// nearest edge or centre of others within reach, or else puts its left and top edges on the grid.
Snap SnapMove(const RECT& bounds, int dx, int dy, const std::vector<RECT>& others, int reach = kSnapReach);
// Snaps the edges a resize handle moves as SnapMove snaps a group's: each moving edge of rect,
// moved by (dx, dy), to the nearest edge or centre of others within reach, or else to the grid.
Snap SnapResize(const RECT& rect, Handle handle, int dx, int dy, const std::vector<RECT>& others,
                int reach = kSnapReach);

enum class Alignment { Left, Centre, Right, Top, Middle, Bottom };
// rects lined up on the edge or centre line of their bounds.
std::vector<RECT> Aligned(const std::vector<RECT>& rects, Alignment alignment);
// rects spaced evenly across (horizontal) or down their bounds: the first and last stay, the
// gaps between neighbours become equal. Fewer than three are left as they are.
std::vector<RECT> Distributed(const std::vector<RECT>& rects, bool horizontal);

} // namespace design
