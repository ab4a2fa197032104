// Icon glyph outlines as SVG: the glyph chosen for an icon name, outlined by the platform and
// written as path data with integer coordinates.
//
// The choice of glyph here deliberately differs from GetIconFontGlyph (the preview's lookup):
// names match exactly, "FontAwesome" also selects the built-in table, and a missing icon of a
// map-file font draws U+F100 instead of nothing.
#include "icons/GlyphSvg.h"

#include "PagelatheExtension.h"
#include "icons/IconCatalogue.h"
#include "platform/afx/FileNames.h"
#include "platform/glyph/GlyphOutline.h"

using namespace icons;

namespace {

constexpr float kEmSize = 1024.0f;
constexpr plura::glyph::RectF kLayout{0.0f, 0.0f, 1000.0f, 1000.0f};
constexpr wchar_t kDefaultGlyph = 0xF100;

} // namespace

CString CPagelatheExtension::GetIconSVG(const wchar_t* iconName)
{
   const bool fontAwesome = m_IconFont == L"Font Awesome" || m_IconFont == L"FontAwesome";
   CString glyph(kDefaultGlyph);
   if (fontAwesome) {
      glyph = LookupFontAwesomeGlyph(iconName);
   } else if (m_IconFont == L"Material Icons") {
      glyph = LookupMaterialGlyph(iconName);
   } else {
      CStringArray items;
      GetIconFontMap(m_IconFont, items);
      FindCatalogueItem(items, iconName, false, glyph);
   }
   if (glyph.IsEmpty())
      return CString();

   const CString file = fontAwesome ? GetFontAwesomeFileName() : GetIconFontFileName(m_IconFont);
   if (file.IsEmpty())
      return CString();
   const plura::glyph::FontFile font(FileNameToBytes(file));
   if (!font.IsLoaded())
      return CString();
   plura::glyph::GlyphPath path;
   if (!font.AddCharacterOutline(static_cast<char32_t>(glyph[0]), kEmSize, kLayout, path))
      return CString();

   std::vector<GlyphPoint> points(path.points.size());
   for (std::size_t i = 0; i < points.size(); ++i)
      points[i] = {path.points[i].x, path.points[i].y};
   return WriteGlyphPathData(points, path.types);
}

CString CPagelatheExtension::GetIconSVGElement(const wchar_t* iconName, const wchar_t* className)
{
   CString element = L"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\" aria-hidden=\"true\" "
                     L"focusable=\"false\"";
   if (className && *className) {
      element += L" class=\"";
      element += className;
      element += L"\"";
   }
   element += L"><path d=\"";
   element += GetIconSVG(iconName);
   element += L"\"/></svg>";
   return element;
}
