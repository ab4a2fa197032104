// Enumerating the installed fonts, one per typeface.
//
// Stands in for GDI's EnumFontsW with no face name, over fontconfig: each family is delivered
// once, with its type (TrueType for TrueType and OpenType files, raster for bitmap formats,
// neither for the rest) and SYMBOL_CHARSET when its files use a symbol encoding. It lives in
// the window layer because the drawing layer does not enumerate fonts. Left out: enumerating
// the styles of one face, device fonts, the text metrics argument (filled with zeros).
#pragma once

#include "Window.h"

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr BYTE ANSI_CHARSET = 0;

using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);
// Calls proc for each typeface until it returns 0; returns the last value proc returned.
PLURA_WND_API int EnumFontsW(HDC dc, const wchar_t* face, FONTENUMPROCW proc, LPARAM data);

// Not in Windows: tests stand in for the installed fonts. An empty list: the real ones.
struct InstalledFont {
   const wchar_t* face;
   DWORD fontType;
   BYTE charSet;
};
PLURA_WND_API void SetInstalledFontsForTesting(const InstalledFont* fonts, int count);
