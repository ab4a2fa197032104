// Where a player may stand and how big it may be on the design canvas: the selection handles,
// hit-testing them, and the rectangles a drag, a resize or a nudge leads to. Plain geometry in
// page pixels; the minimum size is the module's, asked for by the caller.
#pragma once

#include "platform/afx/WinTypes.h"

#include <array>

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

} // namespace design
