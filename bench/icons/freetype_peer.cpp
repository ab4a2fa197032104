/*
 * Counts the points of glyph outlines by having FreeType decompose each outline into callbacks
 * that append to one vector. Both public routes end in OutlineAll and differ in how long the face
 * lives: one glyph, or the life of a OneFace. They share one library handle, made on first use and
 * never released here.
 */
#include "bench/icons/FreeTypePeer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace freetype_peer {

namespace {

struct Point {
   float x;
   float y;
};

int Move(const FT_Vector* to, void* user)
{
   static_cast<std::vector<Point>*>(user)->push_back({static_cast<float>(to->x), static_cast<float>(to->y)});
   return 0;
}

int Line(const FT_Vector* to, void* user)
{
   return Move(to, user);
}

// Control points count too, so a conic adds two points and a cubic three.
int Conic(const FT_Vector* control, const FT_Vector* to, void* user)
{
   Move(control, user);
   return Move(to, user);
}

int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
   Move(c1, user);
   Move(c2, user);
   return Move(to, user);
}

std::size_t OutlineAll(FT_Face face, const std::vector<char32_t>& characters)
{
   // Reused for every glyph: clear() keeps the capacity, so later glyphs seldom allocate.
   std::vector<Point> points;
   std::size_t total = 0;
   const FT_Outline_Funcs funcs{Move, Line, Conic, Cubic, 0, 0};
   for (char32_t ch : characters) {
      points.clear();
      // A character the font lacks gets index 0, so the missing-glyph outline is counted; a failed
      // load adds nothing.
      if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ==
          0)
         FT_Outline_Decompose(&face->glyph->outline, &funcs, &points);
      total += points.size();
   }
   return total;
}

FT_Library Library()
{
   static FT_Library library = [] {
      FT_Library made = nullptr;
      return FT_Init_FreeType(&made) == 0 ? made : nullptr;
   }();
   return library;
}

} // namespace

std::size_t OutlineWithAFacePerGlyph(const std::string& fontFile, const std::vector<char32_t>& characters)
{
   std::size_t total = 0;
   for (char32_t ch : characters) {
      FT_Face face = nullptr;
      // An unopenable font skips every character and gives 0.
      if (FT_New_Face(Library(), fontFile.c_str(), 0, &face) != 0)
         continue;
      total += OutlineAll(face, {ch});
      FT_Done_Face(face);
   }
   return total;
}

struct OneFace::Impl {
   FT_Face face = nullptr;
};

OneFace::OneFace(const std::string& fontFile) : m_impl(new Impl)
{
   // A failed open leaves null, which IsOpen reports and the destructor checks.
   if (FT_New_Face(Library(), fontFile.c_str(), 0, &m_impl->face) != 0)
      m_impl->face = nullptr;
}

OneFace::~OneFace()
{
   if (m_impl->face)
      FT_Done_Face(m_impl->face);
   delete m_impl;
}

bool OneFace::IsOpen() const
{
   return m_impl->face != nullptr;
}

std::size_t OneFace::Outline(const std::vector<char32_t>& characters)
{
   return OutlineAll(m_impl->face, characters);
}

} // namespace freetype_peer
