// Outline points to SVG path data: placing the outline in the 1024 box and writing the commands.
#include "icons/GlyphSvg.h"

#include <algorithm>
#include <climits>
#include <cmath>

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

void AppendInt(CString& text, std::int64_t value)
{
   wchar_t buffer[24];
   int n = 0;
   std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
   do {
      buffer[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude != 0);
   if (value < 0)
      text.AppendChar(L'-');
   while (n > 0)
      text.AppendChar(buffer[--n]);
}

struct IntPoint {
   std::int64_t x;
   std::int64_t y;
};

void AppendPoint(CString& text, const IntPoint& p)
{
   AppendInt(text, p.x);
   text.AppendChar(L' ');
   AppendInt(text, p.y);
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
   text.Preallocate(static_cast<int>(count * 12));
   bool figureOpen = false;
   for (std::size_t i = 0; i < count; ++i) {
      if (i > 0)
         text.AppendChar(L' ');
      switch (types[i] & ~0x30) {
      case 0x00:
         if (figureOpen)
            text += L"Z ";
         text.AppendChar(L'M');
         AppendPoint(text, p[i]);
         figureOpen = true;
         break;
      case 0x01:
         text.AppendChar(L'L');
         AppendPoint(text, p[i]);
         break;
      case 0x03:
      case 0x83:
         // A curve needs its two following points; a path cut short writes what it has.
         text.AppendChar(L'C');
         AppendPoint(text, p[i]);
         for (std::size_t k = 1; k <= 2 && i + k < count; ++k) {
            text += L", ";
            AppendPoint(text, p[i + k]);
         }
         i += 2;
         break;
      case 0x81:
         text.AppendChar(L'L');
         AppendPoint(text, p[i]);
         text += L"Z ";
         figureOpen = false;
         break;
      default:
         break;
      }
   }
   return text;
}
