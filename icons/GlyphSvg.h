// Glyph outlines written as SVG path data in a 1024 x 1024 box.
#pragma once

#include "platform/afx/CString.h"

#include <cstdint>
#include <vector>

namespace icons {

struct GlyphPoint {
   double x;
   double y;
};

// Places an outline in the box and writes its path data: points rounded to integers and moved
// so that the least coordinates are 0 (but no more than 1000 is taken off), then centred when
// narrower than the box, and written as M, L, C and Z commands by the points' GDI+ type bytes.
// types holds one byte per point.
CString WriteGlyphPathData(const std::vector<GlyphPoint>& points, const std::vector<std::uint8_t>& types);

} // namespace icons
