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
#include <ctime>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>

namespace plura::glyph {

namespace {

// What tells one state of a file from another. A change in place moves ctime; a replacement
// changes the inode.
struct FileIdentity {
   dev_t device = 0;
   ino_t inode = 0;
   off_t size = 0;
   timespec modified{};
   timespec changed{};

   static FileIdentity Of(const struct stat& info)
   {
      return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
   }
   bool operator==(const FileIdentity& other) const
   {
      return device == other.device && inode == other.inode && size == other.size &&
             modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
             changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
   }
};

// A file's times are kept at the kernel's tick, not to the nanosecond: a file changed within the
// same tick as it was loaded can look unchanged afterwards. Only a file that had been still for
// this long when it was loaded is taken again on its identity alone, as git treats a racily
// clean index entry.
constexpr long kStillNanoseconds = 1'000'000'000;

bool StillBefore(const timespec& changed, const timespec& loaded)
{
   const long double gap = static_cast<long double>(loaded.tv_sec - changed.tv_sec) * 1e9L +
                           static_cast<long double>(loaded.tv_nsec - changed.tv_nsec);
   return gap >= kStillNanoseconds;
}

} // namespace

// One font file mapped and its first face opened. Mapping costs the same for any size and reads
// only the pages a glyph needs; the map stays private, so the face never sees a later write
// through the mapping's own pages.
struct LoadedFont {
   std::string path;
   FileIdentity identity;
   bool reusable = false; // the file was still long enough before loading to be known by identity
   FT_Library library = nullptr;
   FT_Face face = nullptr;
   void* map = MAP_FAILED;
   std::size_t size = 0;

   ~LoadedFont()
   {
      if (face)
         FT_Done_Face(face);
      if (library)
         FT_Done_FreeType(library);
      if (map != MAP_FAILED)
         ::munmap(map, size);
   }

   static std::shared_ptr<LoadedFont> Load(const std::string& path)
   {
      auto font = std::make_shared<LoadedFont>();
      font->path = path;
      // Only a regular file is a font (see RegularFile).
      RegularFile file(path);
      struct stat info {};
      if (!file.IsOpen() || !file.Stat(info) || info.st_size <= 0)
         return font;
      font->identity = FileIdentity::Of(info);
      timespec now{};
      ::clock_gettime(CLOCK_REALTIME, &now);
      font->reusable = StillBefore(info.st_ctim, now) && StillBefore(info.st_mtim, now);
      font->size = static_cast<std::size_t>(info.st_size);
      font->map = ::mmap(nullptr, font->size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
      if (font->map == MAP_FAILED)
         return font;
      if (FT_Init_FreeType(&font->library) != 0) {
         font->library = nullptr;
         return font;
      }
      if (FT_New_Memory_Face(font->library, static_cast<const FT_Byte*>(font->map), static_cast<FT_Long>(font->size), 0,
                             &font->face) != 0)
         font->face = nullptr;
      return font;
   }

   // Whether this load still stands for what path names now (one stat).
   bool Matches(const std::string& other) const
   {
      if (!reusable || other != path)
         return false;
      struct stat info {};
      return ::stat(other.c_str(), &info) == 0 && S_ISREG(info.st_mode) && FileIdentity::Of(info) == identity;
   }
};

namespace {

// The icons of a page are outlined one after another from the same font: the last font loaded
// on this thread is kept until another file is asked for or this one changes. Per thread, since
// a FreeType face serves one thread at a time.
std::shared_ptr<LoadedFont> FontFor(const std::string& path)
{
   thread_local std::shared_ptr<LoadedFont> last;
   if (!last || !last->Matches(path))
      last = LoadedFont::Load(path);
   return last;
}

} // namespace

struct FontFile::Impl {
   std::shared_ptr<LoadedFont> font;
   FT_Face face = nullptr;
};

FontFile::FontFile(const std::string& path) : m_impl(new Impl)
{
   m_impl->font = FontFor(path);
   m_impl->face = m_impl->font->face;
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
