// Glyph outlines as GDI+ paths, and a font file's family name.
//
// Stands in for the two platform services the icon code needs from Windows: the GDI+ calls
// that lay one character out as a path (a private font collection, a font at a pixel em size,
// a centred string format and GdipAddPathString, then GdipGetPathPoints/GdipGetPathTypes), and
// GDI's GetFontResourceInfoW description query. FreeType reads the font file. What it covers:
// loading a font file (mapped, and kept per thread while the same unchanged file is asked for
// again, since a page's icons all come from one font), the family name of its first face, the outline of
// one character of that face at a given em size, centred in a layout rectangle by its advance
// and line height as a centred string format places it, with y growing downward; the path is
// delivered as GDI+ delivers it: points with one type byte each (start, line, cubic Bézier,
// close flag), quadratic segments converted exactly to cubic ones. What it leaves out: font
// fallback and substitution, hinting, text of more than one character, bold or italic
// simulation, bitmap-only fonts (they have no outline, so the path stays empty), and the dash
// and marker flags (never set here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plura::glyph {

// GDI+'s PathPointType values.
enum PathPointType : std::uint8_t {
   PathPointTypeStart = 0x00,  // first point of a figure
   PathPointTypeLine = 0x01,   // end of a straight line from the previous point
   PathPointTypeBezier = 0x03, // one of three points of a cubic curve
   PathPointTypeDashMode = 0x10,
   PathPointTypePathMarker = 0x20,
   PathPointTypeCloseSubpath = 0x80, // this point closes its figure
};

struct PointF {
   float x;
   float y;
};

struct RectF {
   float x;
   float y;
   float width;
   float height;
};

// A path as GDI+ hands it out: points and their types, index for index.
struct GlyphPath {
   std::vector<PointF> points;
   std::vector<std::uint8_t> types;

   bool Empty() const { return points.empty(); }
   void Clear()
   {
      points.clear();
      types.clear();
   }
};

// A path that would grow past this many points is given up (left empty): a hostile font can
// otherwise make one glyph cost any amount of memory.
constexpr std::size_t kMaxPathPoints = 1u << 20;

// One font file, loaded for the life of the object (as a private font collection holding it).
// Objects made on one thread for the same unchanged file share one loaded face.
class FontFile {
public:
   // Loads the first face of the file; IsLoaded() tells whether that worked.
   explicit FontFile(const std::string& path);
   ~FontFile();
   FontFile(const FontFile&) = delete;
   FontFile& operator=(const FontFile&) = delete;

   bool IsLoaded() const;
   // The face's family name, as the collection's first family reports it; empty when the file
   // yields no family.
   std::u16string FamilyName() const;
   // Appends the outline of one character, em size emSize pixels, centred horizontally and
   // vertically in layout. False (and nothing appended) when the character has no outline or
   // the outline is too large.
   [[nodiscard]] bool AddCharacterOutline(char32_t ch, float emSize, const RectF& layout, GlyphPath& path) const;

private:
   struct Impl;
   Impl* m_impl;
};

// GetFontResourceInfoW with the description query: the family name of the file's first face,
// at most maxUnits - 1 UTF-16 units (as in a buffer of maxUnits); empty when the file cannot be
// read as a font.
std::u16string GetFontFileDescription(const std::string& path, std::size_t maxUnits = 64);

} // namespace plura::glyph
