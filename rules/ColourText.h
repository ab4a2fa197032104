// A colour as CSS, the host's show and set, and the project's JSON write it: "#RRGGBB".
#pragma once

#include "platform/afx/CString.h"

#include <optional>
#include <string_view>

// "#RRGGBB", upper case; the top byte of the COLORREF is ignored.
CString ColorToHex(COLORREF color);
// "#RRGGBB" or "RRGGBB", either case, as a COLORREF; nothing for any other text.
[[nodiscard]] std::optional<COLORREF> ParseHexColor(std::string_view text);
