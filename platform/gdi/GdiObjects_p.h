// Inside the drawing stand-in: what a GDI handle points at. Includes Qt; only the files of
// platform/gdi (and the window layer, through PainterDC_p.h) include it.
#pragma once

#include "DeviceContext.h"
#include "RecordingDC.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;

namespace gdi {

enum class Kind { Pen, Brush, Font, Bitmap, ImageList, Palette };

struct Object {
   explicit Object(Kind k, bool stock = false);
   virtual ~Object();
   Object(const Object&) = delete;
   Object& operator=(const Object&) = delete;
   const Kind kind;
   const bool stock; // never deleted, never counted
};

struct Pen : Object {
   Pen(int style, int width, COLORREF color, bool stock = false)
       : Object(Kind::Pen, stock), style(style), width(width), color(color)
   {
   }
   int style;
   int width;
   COLORREF color;
};

struct Brush : Object {
   Brush(bool null, COLORREF color, bool stock = false) : Object(Kind::Brush, stock), null(null), color(color) {}
   bool null; // the hollow brush
   COLORREF color;
};

struct Font : Object {
   explicit Font(const LOGFONTW& lf, bool stock = false);
   LOGFONTW logFont;
   QFont qfont; // resolved once, when first drawn or measured
   bool resolved = false;
   const QFont& Resolve();
};

struct Bitmap : Object {
   Bitmap() : Object(Kind::Bitmap) {}
   explicit Bitmap(bool stock) : Object(Kind::Bitmap, stock) {}
   QImage image; // Format_RGB32 or Format_ARGB32_Premultiplied
   int bitsPerPixel = 32;
   int selectedInto = 0; // how many memory contexts hold it (at most one, as in GDI)
};

struct ImageList : Object {
   ImageList() : Object(Kind::ImageList) {}
   int cx = 0;
   int cy = 0;
   UINT flags = 0;
   std::vector<QImage> images; // ARGB32: transparent where the mask colour was
};

// The live object behind a handle of the given kind, or null for a null, deleted or foreign one.
Object* Lookup(const void* handle);
template <class T> T* As(const void* handle, Kind kind)
{
   Object* o = Lookup(handle);
   return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

template <class Handle> Handle HandleOf(Object* object)
{
   return reinterpret_cast<Handle>(object);
}

// What SaveDC keeps and RestoreDC puts back.
struct DCState {
   HGDIOBJ pen = nullptr;
   HGDIOBJ brush = nullptr;
   HGDIOBJ font = nullptr;
   HGDIOBJ bitmap = nullptr; // memory contexts only
   COLORREF textColor = 0x000000;
   COLORREF bkColor = 0xFFFFFF;
   int bkMode = OPAQUE;
   POINT position{0, 0};
   bool clipped = false;
   QRect clip;
};

// The calls of a recording context and of the memory contexts made compatible with it.
struct RecordList {
   std::vector<GdiRecord> records;
   int children = 0;
};

// A device context: where its drawing goes, and what is selected into it.
struct DC {
   enum class Surface { Memory, Painter, Recording };
   Surface surface = Surface::Memory;
   QPainter* painter = nullptr; // Painter: the caller's painter, never ended here
   int dpiX = 96;
   int dpiY = 96;
   int width = 0; // HORZRES when set; else the surface's own
   int height = 0;
   DCState state;
   std::vector<DCState> saved;
   std::shared_ptr<RecordList> recording; // set: calls are recorded, nothing is drawn
   int recordingIndex = 0;                // 0 the recording context, then its memory children
};

DC* LookupDC(HDC handle);

} // namespace gdi
