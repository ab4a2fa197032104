// FreeType behind the glyph outline stand-in: font loading, naming data and outline walking.
#include "platform/glyph/GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/afx/RegularFile.h"

#include <cmath>
#include <memory>

namespace plura::glyph {

constexpr std::size_t kReadWholeBytes = 1 << 20;

struct FontFile::Impl {
   FT_Library library = nullptr;
   FT_Face face = nullptr;
   std::unique_ptr<FT_Byte[]> bytes; // the file, when it is read whole
   std::size_t size = 0;

   ~Impl()
   {
      if (face)
         FT_Done_Face(face);
      if (library)
         FT_Done_FreeType(library);
   }
};

FontFile::FontFile(const std::string& path) : m_impl(new Impl)
{
   if (FT_Init_FreeType(&m_impl->library) != 0) {
      m_impl->library = nullptr;
      return;
   }
   // A font file is loaded at every call. Reading a small one whole costs a third less than
   // FreeType's mapping and unmapping of it; a large one is mapped, so that only what the glyph
   // needs is read. Only a regular file is a font (see RegularFile).
   {
      RegularFile file(path);
      if (!file.IsOpen())
         return;
      if (file.Size() > 0 && file.Size() <= kReadWholeBytes) {
         m_impl->size = file.Size();
         m_impl->bytes = std::make_unique_for_overwrite<FT_Byte[]>(m_impl->size);
         // A file that shrank, or a failed read: FreeType maps it instead.
         if (file.Read(m_impl->bytes.get(), m_impl->size) != static_cast<std::ptrdiff_t>(m_impl->size))
            m_impl->bytes.reset();
      }
   }
   const FT_Error error = m_impl->bytes ? FT_New_Memory_Face(m_impl->library, m_impl->bytes.get(),
                                                             static_cast<FT_Long>(m_impl->size), 0, &m_impl->face)
                                        : FT_New_Face(m_impl->library, path.c_str(), 0, &m_impl->face);
   if (error != 0)
      m_impl->face = nullptr;
}

FontFile::~FontFile()
{
   delete m_impl;
}

bool FontFile::IsLoaded() const
{
   return m_impl->face != nullptr;
}

namespace {

std::u16string FromUtf16BigEndian(const FT_Byte* bytes, FT_UInt length)
{
   std::u16string text;
   for (FT_UInt i = 0; i + 1 < length; i += 2)
      text += static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
   return text;
}

// The family name (name id 1) of the Windows platform's Unicode records, US English preferred,
// as Windows reports it; the face's own family name when the font has no such record.
std::u16string FaceFamilyName(FT_Face face)
{
   std::u16string any;
   const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
   for (FT_UInt i = 0; i < count; ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0)
         continue;
      if (name.platform_id != TT_PLATFORM_MICROSOFT || name.name_id != TT_NAME_ID_FONT_FAMILY)
         continue;
      if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS &&
          name.encoding_id != TT_MS_ID_UCS_4)
         continue;
      std::u16string text = FromUtf16BigEndian(name.string, name.string_len);
      if (text.empty())
         continue;
      if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
         return text;
      if (any.empty())
         any = std::move(text);
   }
   if (!any.empty())
      return any;
   std::u16string text;
   if (face->family_name)
      for (const unsigned char* p = reinterpret_cast<const unsigned char*>(face->family_name); *p; ++p)
         text += static_cast<char16_t>(*p);
   return text;
}

// Where the outline walk writes: font units in, placed pixel coordinates out.
struct Walk {
   GlyphPath& path;
   double scale;
   double originX;
   double baseline;
   std::size_t figureStart = 0;
   bool inFigure = false;
   bool overflow = false;
   FT_Vector current{0, 0};
   FT_Vector start{0, 0};

   PointF Place(double x, double y) const
   {
      return {static_cast<float>(originX + x * scale), static_cast<float>(baseline - y * scale)};
   }
   bool Room(std::size_t more)
   {
      if (path.points.size() + more > kMaxPathPoints) {
         overflow = true;
         return false;
      }
      return true;
   }
   void Push(PointF point, std::uint8_t type)
   {
      path.points.push_back(point);
      path.types.push_back(type);
   }
   // Closes the open figure as GDI+ does: the close flag on its last point, and a final line
   // back to the start point left implicit. A figure that is a single point draws nothing and
   // is dropped (FreeType reports a one-point contour as a move and a line to the same point).
   void EndFigure()
   {
      if (!inFigure)
         return;
      inFigure = false;
      std::size_t count = path.points.size() - figureStart;
      if (count >= 3 && path.types.back() == PathPointTypeLine && current.x == start.x && current.y == start.y &&
          path.types[path.types.size() - 2] != PathPointTypeBezier) {
         path.points.pop_back();
         path.types.pop_back();
         --count;
      }
      if (count < 2) {
         path.points.resize(figureStart);
         path.types.resize(figureStart);
         return;
      }
      path.types.back() |= PathPointTypeCloseSubpath;
   }
};

int MoveTo(const FT_Vector* to, void* user)
{
   Walk& walk = *static_cast<Walk*>(user);
   walk.EndFigure();
   if (!walk.Room(1))
      return 1;
   walk.figureStart = walk.path.points.size();
   walk.inFigure = true;
   walk.start = walk.current = *to;
   walk.Push(walk.Place(to->x, to->y), PathPointTypeStart);
   return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
   Walk& walk = *static_cast<Walk*>(user);
   if (to->x == walk.current.x && to->y == walk.current.y)
      return 0; // a zero-length edge adds nothing to the shape
   if (!walk.Room(1))
      return 1;
   walk.current = *to;
   walk.Push(walk.Place(to->x, to->y), PathPointTypeLine);
   return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
   Walk& walk = *static_cast<Walk*>(user);
   if (!walk.Room(3))
      return 1;
   walk.current = *to;
   walk.Push(walk.Place(c1->x, c1->y), PathPointTypeBezier);
   walk.Push(walk.Place(c2->x, c2->y), PathPointTypeBezier);
   walk.Push(walk.Place(to->x, to->y), PathPointTypeBezier);
   return 0;
}

// A quadratic segment is exactly the cubic whose control points lie two thirds of the way from
// each end point towards the quadratic's control point.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
   Walk& walk = *static_cast<Walk*>(user);
   if (!walk.Room(3))
      return 1;
   const double x0 = static_cast<double>(walk.current.x), y0 = static_cast<double>(walk.current.y);
   const double cx = static_cast<double>(control->x), cy = static_cast<double>(control->y);
   const double x3 = static_cast<double>(to->x), y3 = static_cast<double>(to->y);
   walk.current = *to;
   walk.Push(walk.Place(x0 + (cx - x0) * 2.0 / 3.0, y0 + (cy - y0) * 2.0 / 3.0), PathPointTypeBezier);
   walk.Push(walk.Place(x3 + (cx - x3) * 2.0 / 3.0, y3 + (cy - y3) * 2.0 / 3.0), PathPointTypeBezier);
   walk.Push(walk.Place(x3, y3), PathPointTypeBezier);
   return 0;
}

// The line height GDI+ gives a TrueType font: the Windows ascent and descent when the font has
// them, its horizontal header's otherwise.
void LineMetrics(FT_Face face, double& ascent, double& descent)
{
   const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
   if (os2 && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
   } else {
      ascent = face->ascender;
      descent = -face->descender;
   }
}

} // namespace

std::u16string FontFile::FamilyName() const
{
   if (!m_impl->face)
      return {};
   return FaceFamilyName(m_impl->face);
}

bool FontFile::AddCharacterOutline(char32_t ch, float emSize, const RectF& layout, GlyphPath& path) const
{
   FT_Face face = m_impl->face;
   if (!face || face->units_per_EM == 0 || !(emSize > 0.0f))
      return false;
   if (!face->charmap && face->num_charmaps > 0)
      FT_Set_Charmap(face, face->charmaps[0]);
   const FT_UInt index = FT_Get_Char_Index(face, ch);
   if (index == 0)
      return false; // the font lacks the character: GDI+ would substitute, there is nothing to outline
   if (FT_Load_Glyph(face, index,
                     FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0)
      return false;
   FT_GlyphSlot slot = face->glyph;
   if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points <= 0)
      return false;

   const double scale = static_cast<double>(emSize) / face->units_per_EM;
   double ascent, descent;
   LineMetrics(face, ascent, descent);
   const double advance = static_cast<double>(slot->advance.x) * scale;
   const double lineHeight = (ascent + descent) * scale;

   const std::size_t before = path.points.size();
   Walk walk{path, scale, layout.x + (layout.width - advance) / 2.0,
             layout.y + (layout.height - lineHeight) / 2.0 + ascent * scale};
   const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
   const FT_Error error = FT_Outline_Decompose(&slot->outline, &funcs, &walk);
   if (!walk.overflow)
      walk.EndFigure();
   bool finite = true;
   for (std::size_t i = before; i < path.points.size() && finite; ++i)
      finite = std::isfinite(path.points[i].x) && std::isfinite(path.points[i].y);
   if (error != 0 || walk.overflow || !finite) {
      path.points.resize(before);
      path.types.resize(before);
      return false;
   }
   return path.points.size() > before;
}

std::u16string GetFontFileDescription(const std::string& path, std::size_t maxUnits)
{
   if (maxUnits == 0)
      return {};
   FontFile font(path);
   std::u16string name = font.FamilyName();
   if (name.size() > maxUnits - 1)
      name.resize(maxUnits - 1);
   return name;
}

} // namespace plura::glyph
