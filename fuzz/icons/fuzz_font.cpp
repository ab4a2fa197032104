// Arbitrary bytes as an icon font file: put in a player's Font Awesome folder for GetIconSVG,
// and loaded, outlined and written as path data directly for the characters a player asks for
// and one the input chooses. The path text must keep to its alphabet whatever the font holds.
#include "PagelatheExtension.h"
#include "icons/GlyphSvg.h"
#include "platform/glyph/GlyphOutline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace icons;

namespace {

constexpr const char* kFontFileName = "fontawesome-webfont.ttf";

// A folder of this process's own, holding the font under Font Awesome's file name; removed at
// exit.
const std::string& FontFolder()
{
   static const std::string folder = [] {
      std::string name = "/tmp/plura-fuzz-font-XXXXXX";
      if (!::mkdtemp(name.data()))
         std::abort();
      return name + "/";
   }();
   static const bool cleanUp = std::atexit([] {
                                  std::remove((folder + kFontFileName).c_str());
                                  ::rmdir(folder.c_str());
                               }) == 0;
   (void)cleanUp;
   return folder;
}

std::string FontPath()
{
   return FontFolder() + kFontFileName;
}

CPagelatheExtension& Player()
{
   static CPagelatheExtension* player = [] {
      auto* p = new CPagelatheExtension;
      p->m_IconFont = L"Font Awesome";
      p->SetFontLibraryFolder(L"", CString::FromUtf8(FontFolder()));
      return p;
   }();
   return *player;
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

   Check(Player().GetIconSVG(L"play"));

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
