// The small formatters every generated text uses.
#pragma once

#include "platform/afx/CString.h"
#include "rules/ColourText.h" // ColorToHex, which the host writes colours by too

namespace web {

CString IntToString(int value);
// "rgba(r,g,b,a)" with a = alpha / 255 to two decimals; alpha is not clamped.
CString ColorToRgba(COLORREF color, int alpha);
// The CSS pixel size, without unit, of a font size in points.
CString FontSizeToPixels(int points);

} // namespace web
