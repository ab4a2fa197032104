// GDI's value types and object calls, without any drawing system in sight.
//
// Stands in for the data half of <wingdi.h>: LOGFONTW, BITMAP, the object kinds, and the
// calls that act on any GDI object by handle (DeleteObject, GetObject). The objects
// themselves live in the Qt-backed implementation files of this folder; this header, and
// every header here without a _p suffix, is plain C++ so that module code never sees Qt.
// Like gdi32, this layer is one shared library for the host and the module alike, so that a
// handle made on one side is valid on the other.
#pragma once

#include "platform/afx/WinTypes.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
   LONG lfHeight; // negative: the em height in pixels; positive: the cell height
   LONG lfWidth;
   LONG lfEscapement;
   LONG lfOrientation;
   LONG lfWeight; // FW_NORMAL 400, FW_BOLD 700
   BYTE lfItalic;
   BYTE lfUnderline;
   BYTE lfStrikeOut;
   BYTE lfCharSet;
   BYTE lfOutPrecision;
   BYTE lfClipPrecision;
   BYTE lfQuality;
   BYTE lfPitchAndFamily;
   WCHAR lfFaceName[LF_FACESIZE];
};

struct BITMAP {
   LONG bmType;
   LONG bmWidth;
   LONG bmHeight;
   LONG bmWidthBytes;
   WORD bmPlanes;
   WORD bmBitsPixel;
   void* bmBits;
};

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// Deletes a pen, brush, font or bitmap; FALSE for a null or unknown handle.
BOOL DeleteObject(HGDIOBJ object);
template <class Handle> BOOL DeleteObject(Handle object)
{
   return DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}

// Fills a BITMAP (for a bitmap) or LOGFONTW (for a font); returns the bytes written or 0.
int GetObjectW(HGDIOBJ object, int size, void* out);

// How many GDI objects (pens, brushes, fonts, bitmaps, image lists) exist right now, stock
// objects left out. Tests use it to prove that drawing releases everything it creates.
int GdiLiveObjectCount();
