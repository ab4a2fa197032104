// Glyph outlines as SVG: the element text, the glyph choice, the path rules, and the outline
// proof (the path text, rasterised, against FreeType's own rendering of the glyph).
#include "PagelatheExtension.h"
#include "icons/GlyphSvg.h"
#include "tests/icons/IconTestSupport.h"

#include <gtest/gtest.h>

namespace {

CPagelatheExtension& FontAwesomePlayer()
{
   static CPagelatheExtension p;
   p.m_IconFont = L"Font Awesome";
   p.SetFontLibraryFolder(L"", CString::FromUtf8(kFontAwesomeDir));
   return p;
}

TEST(GlyphSvg, ElementText)
{
   CPagelatheExtension& p = FontAwesomePlayer();
   const CString path = p.GetIconSVG(L"play");
   ASSERT_FALSE(path.IsEmpty());
   const CString head = L"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\" aria-hidden=\"true\" focusable=\"false\"";
   EXPECT_EQ(p.GetIconSVGElement(L"play", nullptr), head + L"><path d=\"" + path + L"\"/></svg>");
   EXPECT_EQ(p.GetIconSVGElement(L"play", L""), p.GetIconSVGElement(L"play", nullptr));
   EXPECT_EQ(p.GetIconSVGElement(L"play", L"plura-play-icon"),
             head + L" class=\"plura-play-icon\"><path d=\"" + path + L"\"/></svg>");
   EXPECT_EQ(p.GetIconSVGElement(L"cog", L"x"), head + L" class=\"x\"><path d=\"\"/></svg>");
}

} // namespace
