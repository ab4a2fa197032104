// Arbitrary bytes as an icon font file: loaded, outlined and written as path data the way the
// SVG conversion does it, for the characters a player asks for and one the input chooses. The
// path text must keep to its alphabet whatever the font holds.
#include "icons/GlyphSvg.h"
#include "platform/glyph/GlyphOutline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string FontPath()
{
   static const std::string path = "/tmp/plura-fuzz-font-" + std::to_string(getpid()) + ".ttf";
   return path;
}

void Check(const CString& text)
{
   for (wchar_t c : text.str())
      if (!(c == L'M' || c == L'L' || c == L'C' || c == L'Z' || c == L' ' || c == L',' || c == L'-' ||
            (c >= L'0' && c <= L'9')))
         std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
   FILE* file = std::fopen(FontPath().c_str(), "wb");
   if (!file)
      return 0;
   std::fwrite(data, 1, size, file);
   std::fclose(file);

   const plura::glyph::FontFile font(FontPath());
   if (!font.IsLoaded())
      return 0;
   font.FamilyName();
   char32_t chosen = size >= 2 ? static_cast<char32_t>(data[size - 2] << 8 | data[size - 1]) : U'A';
   for (char32_t ch : {U'\uF04B', U'\uE037', U'\uE072', U'\uF100', chosen}) {
      plura::glyph::GlyphPath path;
      if (!font.AddCharacterOutline(ch, 1024.0f, {0, 0, 1000, 1000}, path))
         continue;
      if (path.points.size() != path.types.size() || path.points.size() > plura::glyph::kMaxPathPoints)
         std::abort();
      std::vector<GlyphPoint> points;
      for (const auto& p : path.points)
         points.push_back({p.x, p.y});
      Check(WriteGlyphPathData(points, path.types));
   }
   return 0;
}
