// The icon catalogue's built-in data: the three known icon fonts, the family names of the
// icon fonts the host ships, and the fallback characters of a font without a map.
#pragma once

#include <cstddef>
#include <cstdint>

namespace icons {

struct IconTableRow {
   const wchar_t* name;
   std::uint16_t code;
};

extern const IconTableRow kFontAwesomeTable[];
extern const std::size_t kFontAwesomeTableSize;
extern const IconTableRow kMaterialIconsTable[];
extern const std::size_t kMaterialIconsTableSize;
extern const std::uint16_t kGlyphiconsList[];
extern const std::size_t kGlyphiconsListSize;

} // namespace icons
