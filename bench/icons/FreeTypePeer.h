// Raw FreeType outlining the glyphs a page's icons use, as a yardstick for the icon SVG
// conversion: each glyph loaded unscaled and unhinted and its outline walked into points, which is
// the least any outline-to-path conversion must do.
#pragma once

#include <string>
#include <vector>

namespace freetype_peer {

// Opens the face afresh for each glyph (one library for the whole run). Returns the points walked.
std::size_t OutlineWithAFacePerGlyph(const std::string& fontFile, const std::vector<char32_t>& characters);

// One face, opened once and kept while the same glyphs are outlined again and again.
class OneFace {
public:
   explicit OneFace(const std::string& fontFile);
   ~OneFace();
   OneFace(const OneFace&) = delete;
   OneFace& operator=(const OneFace&) = delete;

   bool IsOpen() const;
   std::size_t Outline(const std::vector<char32_t>& characters);

private:
   struct Impl;
   Impl* m_impl;
};

} // namespace freetype_peer
