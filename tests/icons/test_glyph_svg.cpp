// Glyph outlines as SVG: the element text, the glyph choice, the path rules, and the outline
// proof (the path text, rasterised, against FreeType's own rendering of the glyph).
#include "PagelatheExtension.h"
#include "icons/GlyphSvg.h"
#include "platform/glyph/GlyphOutline.h"
#include "tests/icons/IconTestSupport.h"
#include "tests/icons/TinyFont.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

using namespace icons;

namespace {

CString Glyph(unsigned code)
{
   return CString(static_cast<wchar_t>(code));
}

// Path text holds only its commands, numbers and separators (no "nan", no "e", no ".").
bool OnlyPathCharacters(const std::string& text)
{
   return text.find_first_not_of("MLCZ0123456789 ,-") == std::string::npos;
}

// ---- Reading path text back ---------------------------------------------------------------

struct ParsedPath {
   QPainterPath path;
   std::vector<QPointF> points; // every point written, control points included
   bool ok = true;
};

// Reads the commands this module writes: M x y, L x y, C x y, x y, x y and Z.
ParsedPath ParsePathText(const std::string& text)
{
   ParsedPath out;
   out.path.setFillRule(Qt::WindingFill);
   std::size_t i = 0;
   auto number = [&](double& v) {
      while (i < text.size() && (text[i] == ' ' || text[i] == ','))
         ++i;
      std::size_t used = 0;
      try {
         v = std::stod(text.substr(i, 24), &used);
      } catch (...) {
         return false;
      }
      i += used;
      return true;
   };
   auto point = [&](QPointF& p) {
      double x, y;
      if (!number(x) || !number(y))
         return false;
      p = {x, y};
      out.points.push_back(p);
      return true;
   };
   while (i < text.size()) {
      const char c = text[i++];
      QPointF a, b, d;
      if (c == ' ') {
         continue;
      } else if (c == 'M' && point(a)) {
         out.path.moveTo(a);
      } else if (c == 'L' && point(a)) {
         out.path.lineTo(a);
      } else if (c == 'C' && point(a) && point(b) && point(d)) {
         out.path.cubicTo(a, b, d);
      } else if (c == 'Z') {
         out.path.closeSubpath();
      } else {
         out.ok = false;
         return out;
      }
   }
   return out;
}

// ---- The outline proof --------------------------------------------------------------------

constexpr int kRaster = 64; // pixels for the 1024 box

// The path text filled at 64 x 64, one byte per pixel: 1 where at least half covered.
std::vector<std::uint8_t> RasterisePathText(const ParsedPath& parsed)
{
   QImage image(kRaster, kRaster, QImage::Format_Grayscale8);
   image.fill(0);
   {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(kRaster / 1024.0, kRaster / 1024.0);
      painter.fillPath(parsed.path, Qt::white);
   }
   std::vector<std::uint8_t> filled(kRaster * kRaster);
   for (int y = 0; y < kRaster; ++y)
      for (int x = 0; x < kRaster; ++x)
         filled[y * kRaster + x] = qGray(image.pixel(x, y)) >= 128;
   return filled;
}

// The true extent of the path's curves (not of their control points), by sampling them.
QRectF CurveExtent(const ParsedPath& parsed)
{
   double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
   for (int e = 0; e < parsed.path.elementCount(); ++e) {
      const QPainterPath::Element el = parsed.path.elementAt(e);
      if (el.type == QPainterPath::CurveToElement) {
         const QPointF p0 = parsed.path.elementAt(e - 1), c1 = el, c2 = parsed.path.elementAt(e + 1),
                       p3 = parsed.path.elementAt(e + 2);
         for (int k = 0; k <= 256; ++k) {
            const double t = k / 256.0, u = 1 - t;
            const QPointF p = u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
            minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x()), minY = std::min(minY, p.y()),
            maxY = std::max(maxY, p.y());
         }
         e += 2;
      } else {
         minX = std::min(minX, el.x), maxX = std::max(maxX, el.x), minY = std::min(minY, el.y),
         maxY = std::max(maxY, el.y);
      }
   }
   return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

// FreeType's own rendering of the glyph at the same scale (1024 units per em over 64 pixels),
// its true extent placed where the path's true extent lies.
std::vector<std::uint8_t> RasteriseWithFreeType(const char* fontFile, unsigned code, const QRectF& extent)
{
   std::vector<std::uint8_t> filled(kRaster * kRaster, 0);
   FT_Library library;
   if (FT_Init_FreeType(&library) != 0)
      return filled;
   FT_Face face;
   if (FT_New_Face(library, fontFile, 0, &face) == 0) {
      if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
         FT_Outline& outline = face->glyph->outline;
         FT_BBox box;
         FT_Outline_Get_BBox(&outline, &box);
         // Box units to 26.6 pixels, y up from the raster's bottom edge.
         const double s = 1024.0 / face->units_per_EM;
         const double pixel = 64.0 * kRaster / 1024.0;
         const double tx = extent.left() - s * box.xMin;
         const double ty = extent.top() + s * box.yMax;
         FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(s * pixel * 65536)), 0, 0,
                          static_cast<FT_Fixed>(std::lround(s * pixel * 65536))};
         FT_Outline_Transform(&outline, &matrix);
         FT_Outline_Translate(&outline, std::lround(tx * pixel), std::lround((1024.0 - ty) * pixel));
         std::vector<unsigned char> gray(kRaster * kRaster, 0);
         FT_Bitmap bitmap{};
         bitmap.rows = kRaster;
         bitmap.width = kRaster;
         bitmap.pitch = kRaster;
         bitmap.buffer = gray.data();
         bitmap.num_grays = 256;
         bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
         FT_Outline_Get_Bitmap(library, &outline, &bitmap);
         for (int i = 0; i < kRaster * kRaster; ++i)
            filled[i] = gray[i] >= 128;
      }
      FT_Done_Face(face);
   }
   FT_Done_FreeType(library);
   return filled;
}

double IntersectionOverUnion(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
   int both = 0, either = 0;
   for (std::size_t i = 0; i < a.size(); ++i) {
      both += a[i] && b[i];
      either += a[i] || b[i];
   }
   return either ? static_cast<double>(both) / either : 0.0;
}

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
   const CString head =
       L"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\" aria-hidden=\"true\" focusable=\"false\"";
   EXPECT_EQ(p.GetIconSVGElement(L"play", nullptr), head + L"><path d=\"" + path + L"\"/></svg>");
   EXPECT_EQ(p.GetIconSVGElement(L"play", L""), p.GetIconSVGElement(L"play", nullptr));
   EXPECT_EQ(p.GetIconSVGElement(L"play", L"plura-play-icon"),
             head + L" class=\"plura-play-icon\"><path d=\"" + path + L"\"/></svg>");
   EXPECT_EQ(p.GetIconSVGElement(L"cog", L"x"), head + L" class=\"x\"><path d=\"\"/></svg>");
}

} // namespace

namespace {

TEST(GlyphSvg, OutlinesMatchFreeTypesRenderingOfThePlayerIcons)
{
   CPagelatheExtension& p = FontAwesomePlayer();
   struct Icon {
      const wchar_t* name;
      unsigned code;
   } icons[] = {{L"repeat", 0xF01E},       {L"step-backward", 0xF048}, {L"play", 0xF04B},     {L"pause", 0xF04C},
                {L"step-forward", 0xF051}, {L"random", 0xF074},        {L"volume-up", 0xF028}};
   for (const Icon& icon : icons) {
      SCOPED_TRACE(CString(icon.name).ToUtf8());
      const std::string text = p.GetIconSVG(icon.name).ToUtf8();
      const ParsedPath parsed = ParsePathText(text);
      ASSERT_TRUE(parsed.ok) << text;
      const auto ours = RasterisePathText(parsed);
      const auto theirs = RasteriseWithFreeType(kFontAwesomeFile, icon.code, CurveExtent(parsed));
      const int filled = static_cast<int>(std::count(theirs.begin(), theirs.end(), 1));
      EXPECT_GT(filled, 300);
      const double iou = IntersectionOverUnion(ours, theirs);
      EXPECT_GE(iou, 0.97);
      std::printf("%-14s IoU %.4f over %d pixels\n", CString(icon.name).ToUtf8().c_str(), iou, filled);
   }
}

// A mirrored outline must fail the proof, or the proof proves nothing.
TEST(GlyphSvg, TheOutlineProofNoticesAFlippedGlyph)
{
   CPagelatheExtension& p = FontAwesomePlayer();
   const ParsedPath parsed = ParsePathText(p.GetIconSVG(L"volume-up").ToUtf8());
   QPainterPath flipped = QTransform(-1, 0, 0, 1, 1024, 0).map(parsed.path);
   ParsedPath mirrored;
   mirrored.path = flipped;
   const auto theirs = RasteriseWithFreeType(kFontAwesomeFile, 0xF028, CurveExtent(parsed));
   EXPECT_LT(IntersectionOverUnion(RasterisePathText(mirrored), theirs), 0.8);
}

TEST(GlyphSvg, PathTextKeepsToItsShapeRules)
{
   CPagelatheExtension& p = FontAwesomePlayer();
   for (const wchar_t* name : {L"play", L"pause", L"repeat", L"random", L"volume-up", L"step-forward", L"step-backward",
                               L"music", L"heart", L"bluetooth-b"}) {
      SCOPED_TRACE(CString(name).ToUtf8());
      const std::string text = p.GetIconSVG(name).ToUtf8();
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text[0], 'M');
      EXPECT_TRUE(OnlyPathCharacters(text)) << text;
      // Figures after the first start after a space, so a closed figure leaves two spaces
      // ("Z  M"), and a figure ending in a curve is closed by "Z " before the next "M".
      EXPECT_EQ(text.find("ZM"), std::string::npos);
      for (std::size_t at = text.find(" M"); at != std::string::npos; at = text.find(" M", at + 1))
         EXPECT_TRUE(text[at - 1] == 'Z' || (text[at - 1] == ' ' && text[at - 2] == 'Z')) << at;
      EXPECT_EQ(text.find("  Z"), std::string::npos);
      const ParsedPath parsed = ParsePathText(text);
      ASSERT_TRUE(parsed.ok);
      double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
      for (const QPointF& q : parsed.points) {
         minX = std::min(minX, q.x()), maxX = std::max(maxX, q.x()), minY = std::min(minY, q.y()),
         maxY = std::max(maxY, q.y());
      }
      if (maxX - minX < 1024) {
         // Narrower than the box: centred by the box of all its points, to the unit.
         EXPECT_NEAR((minX + maxX) / 2, 512, 1);
         EXPECT_NEAR((minY + maxY) / 2, 512, 1);
      } else {
         // As wide as the box: only moved to the origin, not centred, not even vertically.
         EXPECT_EQ(minX, 0);
         EXPECT_EQ(minY, 0);
      }
      if (maxX - minX < 1024 && maxY - minY < 1024) {
         EXPECT_GT(minX, 0);
         EXPECT_LT(maxY, 1024);
      }
   }
}

} // namespace

namespace {

TEST(GlyphPathData, WritesTheCommandsByPointType)
{
   using P = std::vector<GlyphPoint>;
   using T = std::vector<std::uint8_t>;
   struct Case {
      const char* what;
      P points;
      T types;
      const char* text;
   } cases[] = {
       {"empty", {}, {}, ""},
       {"a closed square, centred",
        {{0, 0}, {600, 0}, {600, 600}, {0, 600}},
        {0, 1, 1, 0x81},
        "M212 212 L812 212 L812 812 L212 812Z "},
       {"two closed figures: two spaces",
        {{0, 0}, {100, 0}, {100, 100}, {200, 0}, {300, 0}, {300, 100}},
        {0, 1, 0x81, 0, 1, 0x81},
        "M362 462 L462 462 L462 562Z  M562 462 L662 462 L662 562Z "},
       {"a curve ends the figure: Z only before the next M, none at the end",
        {{0, 0}, {10, 0}, {20, 10}, {20, 20}, {0, 30}, {5, 30}},
        {0, 3, 3, 0x83, 0, 1},
        "M502 497 C512 497, 522 507, 522 517 Z M502 527 L507 527"},
       {"the close mark on a curve's end point goes unseen",
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
        {0, 3, 3, 0x81},
        "M511 512 C512 512, 513 512, 514 512"},
       {"dash and marker flags are cleared", {{0, 0}, {10, 10}}, {0x10, 0x21}, "M507 507 L517 517"},
       {"other types write nothing but their space", {{0, 0}, {10, 10}, {5, 5}}, {0, 2, 0x40}, "M507 507  "},
       {"a curve cut short", {{0, 0}, {10, 10}, {20, 20}}, {0, 1, 3}, "M502 502 L512 512 C522 522"},
       {"halves round upward", {{-0.5, 0.5}, {1023.5, 0.5}}, {0, 1}, "M0 0 L1024 0"},
       {"as wide as the box: to the origin only",
        {{100, 100}, {1124, 100}, {1124, 300}},
        {0, 1, 0x81},
        "M0 0 L1024 0 L1024 200Z "},
       {"no more than 1000 taken off", {{1500, 2000}, {1600, 2100}}, {0, 1}, "M962 1462 L1062 1562"},
       {"negative coordinates", {{-3000, -10}, {-2000, 0}}, {0, 1}, "M12 507 L1012 517"},
       {"taller than the box: moved up", {{0, 0}, {0, 2048}, {10, 0}}, {0, 1, 1}, "M507 -512 L507 1536 L517 -512"},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(WriteGlyphPathData(c.points, c.types).ToUtf8(), c.text);
   }
}

TEST(GlyphSvg, GlyphChoiceDiffersFromThePreviewsLookup)
{
   TempLibrary lib;
   lib.CopyFont("Mine/glyphs.ttf", kGlyphiconsFile);
   lib.Write("Mine/map.json", "{\"icons\": {\"e072\": {\"name\": \"Play\"}, \"e073\": {\"name\": \"pause\"}}}");
   lib.CopyFont("Material Icons/MaterialIcons-Regular.ttf", kMaterialFile);
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), CString::FromUtf8(kFontAwesomeDir));

   p.m_IconFont = L"Mine";
   EXPECT_FALSE(p.GetIconSVG(L"Play").IsEmpty());
   EXPECT_EQ(p.GetIconSVG(L"play"), L""); // no exact match: U+F100, which this font lacks
   EXPECT_EQ(p.GetIconFontGlyph(L"Mine", L"play"), Glyph(0xE072));
   EXPECT_NE(p.GetIconSVG(L"Play"), p.GetIconSVG(L"pause"));

   p.m_IconFont = L"Material Icons";
   const CString home = p.GetIconSVG(L"home");
   EXPECT_FALSE(home.IsEmpty());
   EXPECT_EQ(p.GetIconSVG(L"no such icon"), home);
   EXPECT_FALSE(p.GetIconSVG(L"play arrow").IsEmpty());
   EXPECT_NE(p.GetIconSVG(L"play arrow"), home);

   // "FontAwesome" is the built-in table and the Font Awesome file as well, whatever the
   // library holds; the preview's lookup knows only "Font Awesome".
   p.m_IconFont = L"Font Awesome";
   const CString play = p.GetIconSVG(L"play");
   p.m_IconFont = L"FontAwesome";
   EXPECT_EQ(p.GetIconSVG(L"play"), play);
   EXPECT_EQ(p.GetIconSVG(L"Play"), L"");
   EXPECT_EQ(p.GetIconFontGlyph(L"FontAwesome", L"play"), L"");
}

TEST(GlyphSvg, MissingOrBrokenFontsGiveAnEmptyPath)
{
   TempLibrary lib;
   std::string font;
   {
      std::ifstream in(kFontAwesomeFile, std::ios::binary);
      font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }
   ASSERT_GT(font.size(), 10000u);
   // Each folder stands in for a Font Awesome folder holding a broken file.
   const std::pair<const char*, std::string> broken[] = {
       {"empty/", ""},
       {"header/", font.substr(0, 12)},
       {"tables/", font.substr(0, 1000)},
       {"half/", font.substr(0, font.size() / 2)},
       {"text/", "not a font at all"},
       {"zeros/", std::string(font.size(), '\0')},
   };
   CPagelatheExtension p;
   p.m_IconFont = L"Font Awesome";
   for (const auto& [folder, bytes] : broken) {
      SCOPED_TRACE(folder);
      lib.Write(std::string(folder) + "fontawesome-webfont.ttf", bytes);
      p.SetFontLibraryFolder(L"", lib.Folder() + CString::FromUtf8(folder));
      for (const wchar_t* icon : {L"play", L"volume-up", L"glass"}) {
         const std::string text = p.GetIconSVG(icon).ToUtf8();
         EXPECT_TRUE(OnlyPathCharacters(text)) << text;
      }
   }
   // A FIFO in a font's place is no font, and waiting for a writer would hang the host.
   lib.MakeFolder("fifo");
   ASSERT_EQ(::mkfifo((lib.Path("fifo") / "fontawesome-webfont.ttf").c_str(), 0600), 0);
   p.SetFontLibraryFolder(L"", lib.Folder() + L"fifo/");
   EXPECT_EQ(p.GetIconSVG(L"play"), L"");
   p.SetFontLibraryFolder(L"", L"");
   EXPECT_EQ(p.GetIconSVG(L"play"), L"");
   p.SetFontLibraryFolder(L"", L"/no/such/folder/");
   EXPECT_EQ(p.GetIconSVG(L"play"), L"");
   p.m_IconFont = L"Not Installed";
   EXPECT_EQ(p.GetIconSVG(L"play"), L"");
   p.SetFontLibraryFolder(lib.Folder(), L"");
   EXPECT_EQ(p.GetIconSVG(L"play"), L"");
}

} // namespace

namespace {

// Hostile fonts end in a bounded, well-formed path or an empty one, never in a crash or NaN.
TEST(GlyphSvg, HostileFontsGiveBoundedPaths)
{
   TinyFont font;
   const std::uint16_t square = font.AddSimple({{{0, 0}, {0, 600}, {600, 600}, {600, 0}}});
   // One contour of 30,000 points round a circle (FreeType takes no more than 32,767 in a glyph).
   std::vector<std::pair<int, int>> circle;
   for (int i = 0; i < 30000; ++i)
      circle.push_back({static_cast<int>(500 + 450 * std::cos(i * 2 * M_PI / 30000)),
                        static_cast<int>(300 + 450 * std::sin(i * 2 * M_PI / 30000))});
   const std::uint16_t big = font.AddSimple({circle});
   // Components that multiply points: 200 circles are 6 million points, and 200 of those more.
   std::vector<TinyFont::Component> many(200, {big, 0, 0});
   const std::uint16_t multiplied = font.AddComposite(many);
   std::vector<TinyFont::Component> deeper(200, {multiplied, 0, 0});
   const std::uint16_t nested = font.AddComposite(deeper);
   // A composite that names itself, and one that names a glyph the font does not have.
   const std::uint16_t self = font.AddComposite({{font.NextIndex(), 0, 0}});
   const std::uint16_t missing = font.AddComposite({{9999, 0, 0}});
   // Coordinates at the limits of their 16 bits.
   const std::uint16_t extreme = font.AddSimple({{{-32768, -32768}, {32767, -32768}, {32767, 32767}}});
   font.Map(0xE001, square);
   font.Map(0xE002, big);
   font.Map(0xE003, multiplied);
   font.Map(0xE004, nested);
   font.Map(0xE005, self);
   font.Map(0xE006, missing);
   font.Map(0xE007, extreme);

   TempLibrary lib;
   lib.Write("Tiny/tiny.ttf", font.Bytes());
   lib.Write("Tiny/map.json",
             "{\"icons\": {\"e001\": {\"n\": \"square\"}, \"e002\": {\"n\": \"big\"}, "
             "\"e003\": {\"n\": \"multiplied\"}, \"e004\": {\"n\": \"nested\"}, \"e005\": {\"n\": \"self\"}, "
             "\"e006\": {\"n\": \"missing\"}, \"e007\": {\"n\": \"extreme\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), L"");
   p.m_IconFont = L"Tiny";
   EXPECT_EQ(p.GetFamilyName(L"Tiny"), L"Tiny Test");
   // The font's y grows upward, the path's downward: the first corner (0, 0) is the lower left.
   EXPECT_EQ(p.GetIconSVG(L"square"), L"M212 812 L212 212 L812 212 L812 812Z ");
   const CString circleText = p.GetIconSVG(L"big");
   EXPECT_GT(circleText.GetLength(), 1000);
   for (const wchar_t* icon : {L"big", L"multiplied", L"nested", L"self", L"missing", L"extreme"}) {
      SCOPED_TRACE(CString(icon).ToUtf8());
      const auto start = std::chrono::steady_clock::now();
      const std::string text = p.GetIconSVG(icon).ToUtf8();
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
      EXPECT_LT(text.size(), 40u * plura::glyph::kMaxPathPoints);
      EXPECT_TRUE(OnlyPathCharacters(text));
      EXPECT_EQ(text.find("nan"), std::string::npos);
      std::printf("%-10s %zu characters of path data\n", CString(icon).ToUtf8().c_str(), text.size());
   }
}

} // namespace

namespace {

// A loaded font is kept while the same file is asked for again, and given up the moment the
// file changes: in place at the same size, replaced by another file, or replaced by a FIFO.
TEST(GlyphSvg, AKeptFontFollowsEveryChangeOfItsFile)
{
   const auto fontWithSquare = [](int side) {
      TinyFont font;
      font.Map(0xE001, font.AddSimple({{{0, 0}, {0, side}, {side, side}, {side, 0}}}));
      return font.Bytes();
   };
   const std::string small = fontWithSquare(400), large = fontWithSquare(600);
   ASSERT_EQ(small.size(), large.size());
   TempLibrary lib;
   lib.Write("Tiny/tiny.ttf", small);
   lib.Write("Tiny/map.json", "{\"icons\": {\"e001\": {\"n\": \"square\"}}}");
   CPagelatheExtension p;
   p.SetFontLibraryFolder(lib.Folder(), L"");
   p.m_IconFont = L"Tiny";
   // A file written within the last second is never known by its times alone; this one has been
   // still long enough to be kept.
   std::this_thread::sleep_for(std::chrono::milliseconds(1100));
   const CString smallPath = p.GetIconSVG(L"square");
   ASSERT_FALSE(smallPath.IsEmpty());
   EXPECT_EQ(p.GetIconSVG(L"square"), smallPath);

   const std::string file = lib.Path("Tiny/tiny.ttf").string();
   {
      std::fstream inPlace(file, std::ios::in | std::ios::out | std::ios::binary);
      inPlace.write(large.data(), static_cast<std::streamsize>(large.size()));
   }
   const CString largePath = p.GetIconSVG(L"square");
   EXPECT_NE(largePath, smallPath);

   lib.Write("Tiny/replacement.ttf", small);
   ASSERT_EQ(std::rename(lib.Path("Tiny/replacement.ttf").c_str(), file.c_str()), 0);
   EXPECT_EQ(p.GetIconSVG(L"square"), smallPath);

   ASSERT_EQ(std::remove(file.c_str()), 0);
   ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
   EXPECT_EQ(p.GetIconSVG(L"square"), L"");
}

} // namespace
