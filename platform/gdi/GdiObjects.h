// Pens, brushes and fonts, the system colours and the stock objects.
//
// Stands in for the object half of <wingdi.h> (CreatePen, CreateSolidBrush, CreateFontIndirectW,
// GetStockObject), USER's system colours (GetSysColor, GetSysColorBrush, SetSysColors) and MFC's
// CPen, CBrush and CFont. Pens are solid, inside-frame or null (dashes draw solid); brushes are
// solid or hollow (no hatches or patterns); a font's face name is resolved through the system's
// font substitution (fontconfig), so "Arial" finds its metric twin. Fonts need a running
// QGuiApplication to draw or measure; without one, text calls draw nothing and measure roughly.
#pragma once

#include "Bitmap.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// System colour indexes (USER).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
// A stock object: never deleted (DeleteObject accepts and ignores it) and not counted as live.
HGDIOBJ GetStockObject(int index);

// The Windows 10 default scheme until SetSysColors changes an entry (tests and hosts may).
DWORD GetSysColor(int index);
// A stock brush of the system colour at the time of the call.
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);

class CPen : public CGdiObject {
public:
   CPen() = default;
   CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
   BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
   operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
   static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
};

class CBrush : public CGdiObject {
public:
   CBrush() = default;
   explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
   BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
   BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
   BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
   operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
   static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CDC;

class CFont : public CGdiObject {
public:
   BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
   // A face at a size in tenths of a point, at the vertical resolution of dc (the screen's
   // when null), as MFC's CreatePointFont.
   BOOL CreatePointFont(int pointSize10, LPCWSTR faceName, CDC* dc = nullptr);
   int GetLogFont(LOGFONTW* out) const { return GetObject(sizeof(LOGFONTW), out); }
   operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
   static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
};
