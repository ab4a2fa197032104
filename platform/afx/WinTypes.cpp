/*
 * Scales integers through a 64-bit product and does rectangle arithmetic on the caller's RECTs,
 * where right and bottom lie just outside the area.
 */
#include "WinTypes.h"

#include <cstdlib>

int MulDiv(int number, int numerator, int denominator)
{
   if (denominator == 0)
      return -1;
   // The 64-bit product cannot overflow. For 5 * 1 / 2 the quotient is 2 and the remainder 1, and
   // 1 * 2 >= 2 rounds it to 3; -5 gives -3.
   const long long product = static_cast<long long>(number) * numerator;
   long long quotient = product / denominator;
   const long long remainder = product % denominator;
   // Round half away from zero, as Windows does.
   if (std::llabs(remainder) * 2 >= std::llabs(static_cast<long long>(denominator)))
      quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
   if (quotient > 0x7FFFFFFF || quotient < -0x7FFFFFFF - 1)
      return -1;
   return static_cast<int>(quotient);
}

BOOL CopyRect(RECT* dst, const RECT* src)
{
   if (!dst || !src)
      return FALSE;
   *dst = *src;
   return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
   if (!rect)
      return FALSE;
   // Negative amounts shrink the rectangle.
   rect->left -= dx;
   rect->top -= dy;
   rect->right += dx;
   rect->bottom += dy;
   return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
   if (!rect)
      return FALSE;
   rect->left += dx;
   rect->right += dx;
   rect->top += dy;
   rect->bottom += dy;
   return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
   if (!rect)
      return FALSE;
   *rect = RECT{left, top, right, bottom};
   return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
   // A null rectangle counts as empty, as does one whose edges are crossed.
   return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT pt)
{
   return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}
