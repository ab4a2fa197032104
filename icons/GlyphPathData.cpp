// Outline points to SVG path data: placing the outline in the 1024 box and writing the commands.
#include "icons/GlyphSvg.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace icons {

namespace {

constexpr std::int64_t kMinimumStart = 1000; // the least-coordinate search starts here
constexpr std::int64_t kBox = 1024;

// Nearest integer, halves upward, as the platform reads a path's points as integers. Kept far
// inside the 64-bit range so that the later arithmetic cannot overflow.
std::int64_t RoundHalfUp(double v)
{
   if (!(v == v))
      return 0;
   constexpr double kLimit = 1e12;
   v = std::clamp(v, -kLimit, kLimit);
   return static_cast<std::int64_t>(std::floor(v + 0.5));
}

// The most characters one point's command can take: a letter or ", ", two numbers of at most
// 13 digits and a sign, the space between them, and a closing "Z " and separator.
constexpr std::size_t kMostPerPoint = 2 + 2 * 14 + 1 + 3;

// The text is written through a pointer into room made for the longest possible path: a page's
// icons are written again at every publish, and growing a string character by character cost
// more than outlining the glyphs.
wchar_t* WriteInt(wchar_t* out, std::int64_t value)
{
   std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
   if (value < 0)
      *out++ = L'-';
   // Glyph coordinates are almost always below 10,000: their digits are written straight away.
   if (magnitude < 10) {
      *out++ = static_cast<wchar_t>(L'0' + magnitude);
      return out;
   }
   if (magnitude < 100) {
      out[0] = static_cast<wchar_t>(L'0' + magnitude / 10);
      out[1] = static_cast<wchar_t>(L'0' + magnitude % 10);
      return out + 2;
   }
   if (magnitude < 1000) {
      out[0] = static_cast<wchar_t>(L'0' + magnitude / 100);
      out[1] = static_cast<wchar_t>(L'0' + magnitude / 10 % 10);
      out[2] = static_cast<wchar_t>(L'0' + magnitude % 10);
      return out + 3;
   }
   if (magnitude < 10000) {
      out[0] = static_cast<wchar_t>(L'0' + magnitude / 1000);
      out[1] = static_cast<wchar_t>(L'0' + magnitude / 100 % 10);
      out[2] = static_cast<wchar_t>(L'0' + magnitude / 10 % 10);
      out[3] = static_cast<wchar_t>(L'0' + magnitude % 10);
      return out + 4;
   }
   wchar_t digits[20];
   int n = 0;
   do {
      digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude != 0);
   while (n > 0)
      *out++ = digits[--n];
   return out;
}

struct IntPoint {
   std::int64_t x;
   std::int64_t y;
};

wchar_t* WritePoint(wchar_t* out, const IntPoint& p)
{
   out = WriteInt(out, p.x);
   *out++ = L' ';
   return WriteInt(out, p.y);
}

wchar_t* WriteText(wchar_t* out, const wchar_t* text)
{
   while (*text)
      *out++ = *text++;
   return out;
}

} // namespace

CString WriteGlyphPathData(const std::vector<GlyphPoint>& points, const std::vector<std::uint8_t>& types)
{
   const std::size_t count = std::min(points.size(), types.size());
   if (count == 0)
      return CString();

   // Normalise: integer points, least coordinates moved to 0 (by no more than 1000).
   std::vector<IntPoint> p(count);
   std::int64_t mx = kMinimumStart, my = kMinimumStart;
   for (std::size_t i = 0; i < count; ++i) {
      p[i] = {RoundHalfUp(points[i].x), RoundHalfUp(points[i].y)};
      mx = std::min(mx, p[i].x);
      my = std::min(my, p[i].y);
   }
   std::int64_t minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
   for (IntPoint& q : p) {
      q.x -= mx;
      q.y -= my;
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
   }

   // Centre by the box of all points, control points included; only the width decides.
   const std::int64_t width = maxX - minX, height = maxY - minY;
   if (width < kBox) {
      const double dx = static_cast<double>(kBox - width) * 0.5;
      const double dy = static_cast<double>(kBox - height) * 0.5;
      for (IntPoint& q : p)
         q = {RoundHalfUp(static_cast<double>(q.x) + dx), RoundHalfUp(static_cast<double>(q.y) + dy)};
   }

   CString text;
   std::wstring& room = text.str();
   room.resize(count * kMostPerPoint);
   wchar_t* out = room.data();
   bool figureOpen = false;
   for (std::size_t i = 0; i < count; ++i) {
      if (i > 0)
         *out++ = L' ';
      switch (types[i] & ~0x30) {
      case 0x00:
         if (figureOpen)
            out = WriteText(out, L"Z ");
         *out++ = L'M';
         out = WritePoint(out, p[i]);
         figureOpen = true;
         break;
      case 0x01:
         *out++ = L'L';
         out = WritePoint(out, p[i]);
         break;
      case 0x03:
      case 0x83:
         // A curve needs its two following points; a path cut short writes what it has.
         *out++ = L'C';
         out = WritePoint(out, p[i]);
         for (std::size_t k = 1; k <= 2 && i + k < count; ++k) {
            out = WriteText(out, L", ");
            out = WritePoint(out, p[i + k]);
         }
         i += 2;
         break;
      case 0x81:
         *out++ = L'L';
         out = WritePoint(out, p[i]);
         out = WriteText(out, L"Z ");
         figureOpen = false;
         break;
      default:
         break;
      }
   }
   room.resize(static_cast<std::size_t>(out - room.data()));
   return text;
}

} // namespace icons
