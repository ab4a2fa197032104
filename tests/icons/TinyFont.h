// A TrueType font written from scratch for the tests: a few glyphs made of straight-edged
// contours or of components of other glyphs, mapped to chosen characters. Only the tables a
// font loader needs are written (head, hhea, maxp, cmap, hmtx, loca, glyf, name); enough to
// build hostile fonts that no real font file would carry.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TinyFont {
public:
   struct Component {
      std::uint16_t glyph;
      std::int16_t dx;
      std::int16_t dy;
   };

   // Adds a glyph of straight-edged contours (points on the curve only); returns its index.
   std::uint16_t AddSimple(const std::vector<std::vector<std::pair<int, int>>>& contours)
   {
      std::string g;
      int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
      bool first = true;
      for (const auto& c : contours)
         for (auto [x, y] : c) {
            if (first)
               xMin = xMax = x, yMin = yMax = y, first = false;
            xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
         }
      U16(g, static_cast<std::uint16_t>(contours.size()));
      I16(g, xMin), I16(g, yMin), I16(g, xMax), I16(g, yMax);
      int end = -1;
      for (const auto& c : contours)
         U16(g, static_cast<std::uint16_t>(end += static_cast<int>(c.size())));
      U16(g, 0); // no instructions
      for (const auto& c : contours)
         g.append(c.size(), '\x01'); // on the curve; both coordinates as 16-bit deltas
      int last = 0;
      for (const auto& c : contours)
         for (auto [x, y] : c)
            I16(g, x - last), last = x;
      last = 0;
      for (const auto& c : contours)
         for (auto [x, y] : c)
            I16(g, y - last), last = y;
      m_glyphs.push_back(g);
      return static_cast<std::uint16_t>(m_glyphs.size()); // glyph 0 is the .notdef
   }

   // Adds a glyph made of other glyphs, each moved by its offset; returns its index.
   std::uint16_t AddComposite(const std::vector<Component>& components)
   {
      std::string g;
      I16(g, -1);
      I16(g, 0), I16(g, 0), I16(g, 1000), I16(g, 1000);
      for (std::size_t i = 0; i < components.size(); ++i) {
         // 16-bit offsets given as x and y, and more components to follow but for the last.
         U16(g, static_cast<std::uint16_t>(0x0003 | (i + 1 < components.size() ? 0x0020 : 0)));
         U16(g, components[i].glyph);
         I16(g, components[i].dx);
         I16(g, components[i].dy);
      }
      m_glyphs.push_back(g);
      return static_cast<std::uint16_t>(m_glyphs.size()); // glyph 0 is the .notdef
   }

   // The index the next glyph added will get.
   std::uint16_t NextIndex() const { return static_cast<std::uint16_t>(m_glyphs.size() + 1); }

   void Map(char32_t ch, std::uint16_t glyph) { m_cmap[ch] = glyph; }

   std::string Bytes() const
   {
      std::vector<std::string> glyphs = m_glyphs;
      glyphs.insert(glyphs.begin(), std::string()); // glyph 0: an empty .notdef
      const auto count = static_cast<std::uint16_t>(glyphs.size());
      std::map<std::string, std::string> tables;

      std::string& head = tables["head"];
      U32(head, 0x00010000), U32(head, 0x00010000), U32(head, 0), U32(head, 0x5F0F3CF5);
      U16(head, 0), U16(head, 1024);
      head.append(16, '\0'); // created and modified
      I16(head, 0), I16(head, -200), I16(head, 1000), I16(head, 800);
      U16(head, 0), U16(head, 8), I16(head, 2), I16(head, 1), I16(head, 0); // long loca offsets

      std::string& hhea = tables["hhea"];
      U32(hhea, 0x00010000), I16(hhea, 800), I16(hhea, -200), I16(hhea, 0), U16(hhea, 1000);
      I16(hhea, 0), I16(hhea, 0), I16(hhea, 1000), I16(hhea, 1), I16(hhea, 0), I16(hhea, 0);
      hhea.append(8, '\0');
      I16(hhea, 0), U16(hhea, count);

      std::string& maxp = tables["maxp"];
      U32(maxp, 0x00010000), U16(maxp, count);
      U16(maxp, 0xFFFF), U16(maxp, 0xFFFF), U16(maxp, 0xFFFF), U16(maxp, 0xFFFF);
      U16(maxp, 2), U16(maxp, 0), U16(maxp, 0), U16(maxp, 0), U16(maxp, 0), U16(maxp, 0), U16(maxp, 0);
      U16(maxp, 0xFFFF), U16(maxp, 16);

      std::string& hmtx = tables["hmtx"];
      for (std::uint16_t i = 0; i < count; ++i)
         U16(hmtx, 1000), I16(hmtx, 0);

      std::string& glyf = tables["glyf"];
      std::string& loca = tables["loca"];
      for (const std::string& g : glyphs) {
         U32(loca, static_cast<std::uint32_t>(glyf.size()));
         glyf += g;
         while (glyf.size() % 4)
            glyf += '\0';
      }
      U32(loca, static_cast<std::uint32_t>(glyf.size()));

      std::string& cmap = tables["cmap"];
      U16(cmap, 0), U16(cmap, 1), U16(cmap, 3), U16(cmap, 10), U32(cmap, 12);
      U16(cmap, 12), U16(cmap, 0), U32(cmap, static_cast<std::uint32_t>(16 + 12 * m_cmap.size())), U32(cmap, 0);
      U32(cmap, static_cast<std::uint32_t>(m_cmap.size()));
      for (auto [ch, glyph] : m_cmap)
         U32(cmap, ch), U32(cmap, ch), U32(cmap, glyph);

      std::string& name = tables["name"];
      const std::u16string family = u"Tiny Test";
      U16(name, 0), U16(name, 1), U16(name, 6 + 12);
      U16(name, 3), U16(name, 1), U16(name, 0x409), U16(name, 1),
          U16(name, static_cast<std::uint16_t>(family.size() * 2)), U16(name, 0);
      for (char16_t c : family)
         U16(name, c);

      std::string font;
      U32(font, 0x00010000), U16(font, static_cast<std::uint16_t>(tables.size())), U16(font, 0), U16(font, 0),
          U16(font, 0);
      std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
      std::string data;
      for (const auto& [tag, table] : tables) {
         font += tag;
         U32(font, 0), U32(font, offset + static_cast<std::uint32_t>(data.size())),
             U32(font, static_cast<std::uint32_t>(table.size()));
         data += table;
         while (data.size() % 4)
            data += '\0';
      }
      return font + data;
   }

private:
   static void U16(std::string& s, unsigned v)
   {
      s += static_cast<char>(v >> 8 & 0xFF), s += static_cast<char>(v & 0xFF);
   }
   static void I16(std::string& s, int v) { U16(s, static_cast<unsigned>(v) & 0xFFFF); }
   static void U32(std::string& s, std::uint32_t v) { U16(s, v >> 16), U16(s, v & 0xFFFF); }

   std::vector<std::string> m_glyphs;
   std::map<char32_t, std::uint16_t> m_cmap;
};
