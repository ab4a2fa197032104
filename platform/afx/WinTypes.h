// The Win32 value types, handles and macros the module uses, in plain C++.
//
// Stands in for the parts of <windows.h> that are pure data: integer aliases, RECT, POINT,
// SIZE, COLORREF with its RGB macros and the rectangle helpers of USER. Handles are
// distinct opaque pointer types, as with STRICT, so that a bitmap cannot be passed where a
// font is expected. Nothing here touches a window system.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using WCHAR = wchar_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPCTSTR = const wchar_t*;
using COLORREF = DWORD;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define DECLARE_HANDLE(name)                                                                                           \
   struct name##__;                                                                                                    \
   using name = name##__*
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HGLOBAL);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGDIOBJ);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HIMAGELIST);
DECLARE_HANDLE(HWND);
using HMODULE = HINSTANCE;

struct RECT {
   LONG left;
   LONG top;
   LONG right;  // exclusive, as in GDI
   LONG bottom; // exclusive, as in GDI
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
   LONG x;
   LONG y;
};

struct SIZE {
   LONG cx;
   LONG cy;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
   return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
   return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
   return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
   return BYTE((c >> 16) & 0xFF);
}

// MulDiv rounds half away from zero and returns -1 when the divisor is zero.
int MulDiv(int number, int numerator, int denominator);

BOOL CopyRect(RECT* dst, const RECT* src);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT pt);

constexpr int RectWidth(const RECT& r)
{
   return r.right - r.left;
}
constexpr int RectHeight(const RECT& r)
{
   return r.bottom - r.top;
}
