// Device contexts on Qt: memory contexts paint into their selected bitmap's QImage, painter
// contexts onto a caller's QPainter, recording contexts nowhere (they keep the calls).
//
// Sections: the context registry and state; painting through a Canvas; shapes; text; blits;
// recording; CDC.
#include "GdiObjects_p.h"
#include "ImageList.h"
#include "PainterDC_p.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace gdi {
namespace {

// Holds each context from NewDC until DeleteDC. A handle is checked against this set by address
// alone, so a deleted HDC can be refused without touching its memory. The set is never freed,
// which keeps it usable while static objects that own contexts are destroyed at exit.
std::unordered_set<DC*>& LiveDCs()
{
   static auto* live = new std::unordered_set<DC*>;
   return *live;
}

// Resolution for a memory context created without a parent, and for CreatePointFont when it gets
// no context. GdiSetDefaultResolution replaces each value only with a positive one.
int g_defaultDpiX = 96;
int g_defaultDpiY = 96;

// The single 1 by 1 bitmap that a new memory or recording context starts with;
// CreateCompatibleBitmap also returns it for a zero width or height. Contexts that hold it share
// its one pixel.
gdi::Bitmap* StockBitmap()
{
   static auto* bitmap = [] {
      auto* b = new gdi::Bitmap(true);
      b->image = QImage(1, 1, QImage::Format_RGB32);
      b->image.fill(Qt::white);
      b->bitsPerPixel = 1;
      return b;
   }();
   return bitmap;
}

QColor ToQColor(COLORREF c)
{
   return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromQRgb(QRgb c)
{
   return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Creates and registers a context. A painter context gets no bitmap, since its pixels belong to
// the caller's painter. Without the insertion into LiveDCs the handle would be useless, because
// LookupDC accepts registered contexts only.
DC* NewDC(DC::Surface surface, int dpiX, int dpiY)
{
   auto* dc = new DC;
   dc->surface = surface;
   dc->dpiX = dpiX;
   dc->dpiY = dpiY;
   dc->state.pen = GetStockObject(BLACK_PEN);
   dc->state.brush = GetStockObject(WHITE_BRUSH);
   dc->state.font = GetStockObject(SYSTEM_FONT);
   if (surface != DC::Surface::Painter) {
      dc->state.bitmap = HandleOf<HGDIOBJ>(StockBitmap());
   }
   LiveDCs().insert(dc);
   return dc;
}

// The selections, falling back to the defaults when a selected object has been deleted.
Pen* CurrentPen(DC* dc)
{
   if (auto* p = As<Pen>(dc->state.pen, Kind::Pen))
      return p;
   return As<Pen>(GetStockObject(BLACK_PEN), Kind::Pen);
}
Brush* CurrentBrush(DC* dc)
{
   if (auto* b = As<Brush>(dc->state.brush, Kind::Brush))
      return b;
   return As<Brush>(GetStockObject(WHITE_BRUSH), Kind::Brush);
}
Font* CurrentFont(DC* dc)
{
   if (auto* f = As<Font>(dc->state.font, Kind::Font))
      return f;
   return As<Font>(GetStockObject(SYSTEM_FONT), Kind::Font);
}
// The result can be null: for a painter context, and when the selected handle no longer yields a
// bitmap. There is no stock fallback as for pens, brushes and fonts, so callers must check.
Bitmap* CurrentBitmap(DC* dc)
{
   return dc->surface == DC::Surface::Painter ? nullptr : As<Bitmap>(dc->state.bitmap, Kind::Bitmap);
}

// ---- Recording ------------------------------------------------------------------------------

GdiRecord& Record(DC* dc, const char* call)
{
   // Each entry carries a snapshot of the selections and text settings in force, so a reader need
   // not replay earlier calls. The caller fills in the fields of its own call through the returned
   // reference, and must do so before anything else is recorded: the next push_back may move the
   // entries, and child contexts append to the same list.
   GdiRecord r;
   r.call = call;
   const Pen* pen = CurrentPen(dc);
   r.penStyle = pen->style;
   r.penWidth = pen->width;
   r.penColor = pen->color;
   const Brush* brush = CurrentBrush(dc);
   r.brushNull = brush->null;
   r.brushColor = brush->color;
   r.textColor = dc->state.textColor;
   r.bkMode = dc->state.bkMode;
   r.font = CurrentFont(dc)->logFont;
   auto& list = dc->recording->records;
   list.push_back(std::move(r));
   list.back().context = dc->recordingIndex;
   return list.back();
}

// True for a recording context and also for the memory contexts made from one, since they share
// its list. Drawing calls test this before they open a Canvas, so on such a context they leave the
// selected bitmap's pixels alone.
bool Recording(DC* dc)
{
   return dc->recording != nullptr;
}

// ---- Painting -------------------------------------------------------------------------------

// A painter for one call: on the selected bitmap of a memory context, or the caller's painter
// (its state saved around the call). Shapes are drawn aliased; the clip is the context's.
class Canvas {
public:
   // m_painter stays null when there is nothing to paint on: the caller's painter is inactive, the
   // bitmap is gone or has no image, QPainter refuses to begin, or the surface only records. Users
   // must test the Canvas before going through ->, which hands out the raw pointer.
   explicit Canvas(DC* dc) : m_dc(dc)
   {
      if (dc->surface == DC::Surface::Painter) {
         m_painter = dc->painter;
         if (!m_painter || !m_painter->isActive()) {
            m_painter = nullptr;
            return;
         }
         m_painter->save();
      } else if (dc->surface == DC::Surface::Memory) {
         Bitmap* bitmap = CurrentBitmap(dc);
         if (!bitmap || bitmap->image.isNull())
            return;
         m_own.emplace();
         if (!m_own->begin(&bitmap->image)) {
            m_own.reset();
            return;
         }
         m_painter = &*m_own;
      } else {
         return;
      }
      // Every call starts from the same hints, mode, pen and brush, so nothing set on a caller's
      // painter shows through in GDI drawing.
      m_painter->setRenderHint(QPainter::Antialiasing, false);
      m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
      m_painter->setRenderHint(QPainter::TextAntialiasing, true);
      m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
      m_painter->setPen(Qt::NoPen);
      m_painter->setBrush(Qt::NoBrush);
      // On a painter context the clip only narrows the one the caller already set. A fresh painter
      // on a bitmap has no clip to respect, so there it is simply set.
      if (dc->state.clipped)
         m_painter->setClipRect(dc->state.clip,
                                m_dc->surface == DC::Surface::Painter ? Qt::IntersectClip : Qt::ReplaceClip);
   }
   // An own painter is ended, which frees the bitmap's image for the next call, as an image takes
   // one active painter at a time. A borrowed painter is restored to match the save in the
   // constructor. When construction failed, both members are empty and nothing is undone.
   ~Canvas()
   {
      if (m_own)
         m_own->end();
      else if (m_painter)
         m_painter->restore();
   }
   Canvas(const Canvas&) = delete;
   Canvas& operator=(const Canvas&) = delete;

   QPainter* operator->() const { return m_painter; }
   explicit operator bool() const { return m_painter != nullptr; }
   QPainter* get() const { return m_painter; }

private:
   DC* m_dc;
   QPainter* m_painter = nullptr;
   // Engaged only for a memory context; the destructor uses this to tell an own painter from a
   // borrowed one.
   std::optional<QPainter> m_own;
};

// The image a context's pixels can be read from, and where the context's (0, 0) is in it.
const QImage* ReadableImage(DC* dc, QPoint* origin)
{
   *origin = QPoint(0, 0);
   if (dc->surface == DC::Surface::Memory) {
      Bitmap* bitmap = CurrentBitmap(dc);
      return bitmap ? &bitmap->image : nullptr;
   }
   if (dc->surface != DC::Surface::Painter || !dc->painter || !dc->painter->isActive())
      return nullptr;
   // A widget's painter paints into its window's backing store, an image too: the engine's
   // device is that image, and the device transform includes the widget's offset in it.
   const QPaintEngine* engine = dc->painter->paintEngine();
   const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : dc->painter->device();
   if (!device || device->devType() != QInternal::Image)
      return nullptr;
   // Only a plain shift maps context pixels one to one onto the image; under scaling or rotation
   // no single origin would be right, so the image is refused. With a shift of (20, 30), the
   // context's (0, 0) is read at (20, 30).
   const QTransform t = dc->painter->deviceTransform();
   if (t.type() > QTransform::TxTranslate)
      return nullptr;
   *origin = QPoint(qRound(t.dx()), qRound(t.dy()));
   return static_cast<const QImage*>(device);
}

// ---- Shapes ---------------------------------------------------------------------------------

enum class Shape { Rect, RoundRect, Ellipse };

// An empty rectangle gives an empty path. DrawShape relies on this when the pen is thicker than
// the shape: the inner path vanishes and the band covers the whole outer one. ew and eh are full
// corner sizes while addRoundedRect takes radii, hence the halves; if either is 0, the corners are
// square.
QPainterPath ShapePath(Shape shape, const QRectF& r, qreal ew, qreal eh)
{
   QPainterPath path;
   if (r.width() <= 0 || r.height() <= 0)
      return path;
   switch (shape) {
   case Shape::Rect:
      path.addRect(r);
      break;
   case Shape::RoundRect:
      if (ew > 0 && eh > 0)
         path.addRoundedRect(r, ew / 2, eh / 2);
      else
         path.addRect(r);
      break;
   case Shape::Ellipse:
      path.addEllipse(r);
      break;
   }
   return path;
}

// A GDI shape: the brush fills what the pen leaves inside. A 1-pixel or inside-frame pen lies
// within the rectangle; a wider centred pen straddles its edges. Both are drawn as filled
// bands, so that the pixels covered match GDI's rather than Qt's stroking rules.
BOOL DrawShape(HDC handle, Shape shape, int l, int t, int r, int b, int ew, int eh, const char* call)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return FALSE;
   // The corners may come in any order. Sorting them first means that the recorded rectangle is
   // ordered too.
   if (l > r)
      std::swap(l, r);
   if (t > b)
      std::swap(t, b);
   if (Recording(dc)) {
      GdiRecord& rec = Record(dc, call);
      rec.rect = {l, t, r, b};
      rec.a = ew;
      rec.b = eh;
      return TRUE;
   }
   Canvas canvas(dc);
   if (!canvas)
      return TRUE;
   const Pen* pen = CurrentPen(dc);
   const Brush* brush = CurrentBrush(dc);
   // Rectangle(0, 0, 10, 10) with a solid pen of width 3: out is (3 - 1) / 2 = 1, so outer runs
   // from -1 to 11, and inner, 3 further in, from 2 to 8. The pen covers -1 to 2 and 8 to 11, the
   // brush 2 to 8. With PS_INSIDEFRAME outer stays at 0 to 10 and inner is 3 to 7. A null pen has
   // width 0, and the brush then fills all of outer.
   const int width = pen->style == PS_NULL ? 0 : std::max(pen->width, 1);
   QRectF outer(l, t, r - l, b - t);
   if (width > 1 && pen->style != PS_INSIDEFRAME) {
      // The division is between integers, so an even width moves the edge by whole pixels too:
      // width 4 also gives 1.
      const qreal out = (width - 1) / 2;
      outer.adjust(-out, -out, out, out);
   }
   const QRectF inner = outer.adjusted(width, width, -width, -width);
   const QPainterPath outerPath = ShapePath(shape, outer, ew, eh);
   // The corner size shrinks by the pen's width on both sides, so that the inner curve follows the
   // outer one; once it reaches 0, the inner corners are square.
   const QPainterPath innerPath = ShapePath(shape, inner, std::max(ew - 2 * width, 0), std::max(eh - 2 * width, 0));
   if (!brush->null)
      canvas->fillPath(width ? innerPath : outerPath, ToQColor(brush->color));
   if (width) {
      QPainterPath band = outerPath;
      // Under the odd-even rule points inside both paths count as outside, so this fill paints
      // only the ring between them.
      band.setFillRule(Qt::OddEvenFill);
      band.addPath(innerPath);
      canvas->fillPath(band, ToQColor(pen->color));
   }
   return TRUE;
}

// ---- Text -----------------------------------------------------------------------------------

struct Metrics {
   int ascent, descent, height, leading, average, maximum;
};

Metrics FontMetrics(Font* font)
{
   if (!qGuiApp) {
      // No font system: a rough cell, so that layout code still gets sizes.
      const int h = font->logFont.lfHeight ? std::abs(int(font->logFont.lfHeight)) : 13;
      // For an lfHeight of -16 this gives ascent 12, descent 4, height 16 and average width 8. The
      // descent is taken as the remainder, so that it and the ascent always add up to the height
      // despite integer division.
      return {h * 4 / 5, h - h * 4 / 5, h, 0, std::max(h / 2, 1), h};
   }
   const QFontMetrics fm(font->Resolve());
   return {fm.ascent(), fm.descent(), fm.ascent() + fm.descent(), fm.leading(), fm.averageCharWidth(), fm.maxWidth()};
}

int Advance(Font* font, const QString& text)
{
   if (!qGuiApp) {
      const int h = font->logFont.lfHeight ? std::abs(int(font->logFont.lfHeight)) : 13;
      // Each character counts as the average width that FontMetrics reports in the same situation,
      // so measured text and metrics agree: 5 characters at an lfHeight of -16 give 40.
      return static_cast<int>(text.size()) * std::max(h / 2, 1);
   }
   return QFontMetrics(font->Resolve()).horizontalAdvance(text);
}

// Mnemonic prefixes: "&&" shows one "&", a single "&" is dropped (the underline is left out).
QString StripPrefix(const QString& text)
{
   QString out;
   out.reserve(text.size());
   for (qsizetype i = 0; i < text.size(); ++i) {
      // "&Save && exit" becomes "Save & exit". The extra ++i skips the second half of a pair,
      // which would otherwise be read as a prefix of its own. A "&" at the very end is dropped.
      if (text[i] == u'&') {
         if (i + 1 < text.size() && text[i + 1] == u'&')
            out += u'&', ++i;
         continue;
      }
      out += text[i];
   }
   return out;
}

// GDI's end ellipsis: as many leading characters as fit with "..." after them.
QString Elide(Font* font, const QString& text, int width)
{
   if (Advance(font, text) <= width)
      return text;
   const QString dots = QStringLiteral("...");
   // Shortens by one character at a time and measures the text together with the dots. If not even
   // one character fits, keep reaches 0 and the dots are returned alone, even where they are wider
   // than width.
   qsizetype keep = text.size();
   while (keep > 0 && Advance(font, text.left(keep) + dots) > width)
      --keep;
   return text.left(keep) + dots;
}

// Lines end at line feeds and, with DT_WORDBREAK, at spaces; a word is never split. Empty text
// still gives one empty line, so callers count at least one line of height. DT_SINGLELINE removes
// the breaks without putting a space in their place: "a", a line feed and "b" become "ab".
QStringList WrapLines(Font* font, const QString& text, UINT format, int width)
{
   QString plain = text;
   plain.remove(u'\r');
   if (format & DT_SINGLELINE) {
      plain.remove(u'\n');
      return {plain};
   }
   QStringList lines;
   for (const QString& paragraph : plain.split(u'\n')) {
      if (!(format & DT_WORDBREAK)) {
         lines << paragraph;
         continue;
      }
      QString line;
      for (const QString& word : paragraph.split(u' ')) {
         const QString candidate = line.isEmpty() ? word : line + u' ' + word;
         // The test for an empty line lets a word that is too wide by itself stand on its own
         // line; without it an empty line would be put out before that word.
         if (!line.isEmpty() && Advance(font, candidate) > width) {
            lines << line;
            line = word;
         } else {
            line = candidate;
         }
      }
      lines << line;
   }
   return lines;
}

} // namespace

// The cast only forms a pointer, which must not be followed until the set has confirmed it. Null
// and deleted handles give null, so callers need just one test.
DC* LookupDC(HDC handle)
{
   auto* dc = reinterpret_cast<DC*>(handle);
   return handle && LiveDCs().count(dc) ? dc : nullptr;
}

} // namespace gdi

using gdi::DC;
using gdi::LookupDC;

// ---- Contexts -------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC handle)
{
   // A null handle is allowed and means the default resolution, but a handle that names no live
   // context is an error. From a parent only the resolution and the recording are taken over;
   // selections, colours and clip start fresh.
   DC* parent = handle ? LookupDC(handle) : nullptr;
   if (handle && !parent)
      return nullptr;
   DC* dc = gdi::NewDC(DC::Surface::Memory, parent ? parent->dpiX : gdi::g_defaultDpiX,
                       parent ? parent->dpiY : gdi::g_defaultDpiY);
   if (parent && parent->recording) {
      // Memory contexts made from a recording one record into the same list.
      dc->recording = parent->recording;
      // The counter lives in the shared list, so each child gets a number of its own, which Record
      // stamps on its entries. The list is held by shared pointer and survives the deletion of the
      // context that started it while a child remains.
      dc->recordingIndex = ++dc->recording->children;
   }
   return reinterpret_cast<HDC>(dc);
}

HDC CreateRecordingDC(int dpiX, int dpiY)
{
   DC* dc = gdi::NewDC(DC::Surface::Recording, dpiX, dpiY);
   dc->recording = std::make_shared<gdi::RecordList>();
   return reinterpret_cast<HDC>(dc);
}

// Returns the live list, not a copy: later calls on any context sharing it append to it, and the
// reference ends with the last of those contexts. A handle that records nothing gets a static
// empty list, so the result can always be iterated.
const std::vector<GdiRecord>& GetRecordedCalls(HDC handle)
{
   static const std::vector<GdiRecord> none;
   DC* dc = LookupDC(handle);
   return dc && dc->recording ? dc->recording->records : none;
}

void ClearRecordedCalls(HDC handle)
{
   // This empties the list for all contexts that share it. The count of children is kept, so a
   // child made afterwards does not reuse an earlier number.
   if (DC* dc = LookupDC(handle); dc && dc->recording)
      dc->recording->records.clear();
}

// Borrows the painter, which must outlive the context because DeleteDC still looks at it. The save
// here is undone in DeleteDC, around the shorter saves that each Canvas makes. A dpi of 0 takes
// the device's logical resolution, or 96 when there is no device.
HDC CreatePainterDC(QPainter* painter, int dpi)
{
   if (!painter || !painter->isActive())
      return nullptr;
   const QPaintDevice* device = painter->device();
   DC* dc = gdi::NewDC(DC::Surface::Painter, dpi ? dpi : (device ? device->logicalDpiX() : 96),
                       dpi ? dpi : (device ? device->logicalDpiY() : 96));
   dc->painter = painter;
   painter->save();
   return reinterpret_cast<HDC>(dc);
}

BOOL ReleasePainterDC(HDC dc)
{
   return DeleteDC(dc);
}

void CDCTemporariesDrop(HDC dc);

BOOL DeleteDC(HDC handle)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return FALSE;
   // Releases the bitmap's place in this context, without which SelectObject would refuse to put
   // it into another one. The bitmap itself is not deleted; that is left to its owner.
   if (auto* bitmap = gdi::CurrentBitmap(dc); bitmap && !bitmap->stock)
      --bitmap->selectedInto;
   if (dc->surface == DC::Surface::Painter && dc->painter && dc->painter->isActive())
      dc->painter->restore();
   // The handle is unregistered before the memory goes, so LookupDC cannot return a freed context.
   // The temporary CDC for the handle is destroyed as well, so a pointer obtained from
   // CDC::FromHandle must not be used after this.
   gdi::LiveDCs().erase(dc);
   CDCTemporariesDrop(handle);
   delete dc;
   return TRUE;
}

int GdiLiveDCCount()
{
   return static_cast<int>(gdi::LiveDCs().size());
}

void GdiSetDefaultResolution(int dpiX, int dpiY)
{
   if (dpiX > 0)
      gdi::g_defaultDpiX = dpiX;
   if (dpiY > 0)
      gdi::g_defaultDpiY = dpiY;
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height)
{
   // The context is only checked for being alive; the bitmap is 32-bit whatever the context holds.
   if (handle && !LookupDC(handle))
      return nullptr;
   if (width < 0 || height < 0)
      return nullptr;
   if (width == 0 || height == 0)
      return gdi::HandleOf<HBITMAP>(gdi::StockBitmap());
   auto* bitmap = new gdi::Bitmap;
   bitmap->image = QImage(width, height, QImage::Format_RGB32);
   if (bitmap->image.isNull()) { // too large to allocate
      delete bitmap;
      return nullptr;
   }
   // QImage leaves new pixel memory uninitialised, so this fill is what gives the bitmap defined
   // contents.
   bitmap->image.fill(Qt::black);
   return gdi::HandleOf<HBITMAP>(bitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
   return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL GdiSaveBitmapPng(HBITMAP handle, const char* path)
{
   auto* bitmap = gdi::As<gdi::Bitmap>(handle, gdi::Kind::Bitmap);
   return bitmap && path && bitmap->image.save(QString::fromUtf8(path), "PNG");
}

BOOL GdiEncodeBitmapPng(HBITMAP handle, std::vector<BYTE>& png)
{
   auto* bitmap = gdi::As<gdi::Bitmap>(handle, gdi::Kind::Bitmap);
   if (!bitmap)
      return FALSE;
   QByteArray bytes;
   QBuffer buffer(&bytes);
   if (!buffer.open(QIODevice::WriteOnly) || !bitmap->image.save(&buffer, "PNG"))
      return FALSE;
   // Assigned only after the encoding has succeeded, so a failure leaves the caller's vector as it
   // was.
   png.assign(bytes.begin(), bytes.end());
   return TRUE;
}

// Puts the object in the slot of its own kind and returns the handle it replaces, which the caller
// can select again when done. Null means that nothing changed: a dead handle, a kind that cannot
// be selected, or a bitmap that may not go into this context.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
   DC* dc = LookupDC(handle);
   gdi::Object* o = gdi::Lookup(object);
   if (!dc || !o)
      return nullptr;
   HGDIOBJ previous = nullptr;
   UINT kind = 0;
   switch (o->kind) {
   case gdi::Kind::Pen:
      previous = std::exchange(dc->state.pen, object), kind = OBJ_PEN;
      break;
   case gdi::Kind::Brush:
      previous = std::exchange(dc->state.brush, object), kind = OBJ_BRUSH;
      break;
   case gdi::Kind::Font:
      previous = std::exchange(dc->state.font, object), kind = OBJ_FONT;
      break;
   case gdi::Kind::Bitmap: {
      // Only memory contexts hold bitmaps, and a bitmap sits in one context at a time.
      if (dc->surface == DC::Surface::Painter)
         return nullptr;
      auto* bitmap = static_cast<gdi::Bitmap*>(o);
      // Has to come before the selectedInto test: a bitmap that already sits here is counted, so
      // that test would refuse it. Nothing changes, and nothing is recorded.
      if (object == dc->state.bitmap)
         return object;
      if (!bitmap->stock && bitmap->selectedInto > 0)
         return nullptr;
      // The count moves from the old bitmap to the new one in step with the handle. A previous
      // bitmap that has been deleted gives null here and is not counted down; stock bitmaps are
      // not counted at all.
      if (auto* old = gdi::CurrentBitmap(dc); old && !old->stock)
         --old->selectedInto;
      if (!bitmap->stock)
         ++bitmap->selectedInto;
      previous = std::exchange(dc->state.bitmap, object);
      kind = OBJ_BITMAP;
      break;
   }
   default:
      return nullptr;
   }
   // Recorded after the exchange, so the entry's snapshot already shows the new selection. Field b
   // tells which kind of object it was, as an OBJ_ constant.
   if (gdi::Recording(dc))
      gdi::Record(dc, "SelectObject").b = static_cast<int>(kind);
   return previous;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return nullptr;
   // These are the stored handles as selected, without the stock fallback that drawing uses, so
   // one may name an object that has been deleted since.
   switch (kind) {
   case OBJ_PEN:
      return dc->state.pen;
   case OBJ_BRUSH:
      return dc->state.brush;
   case OBJ_FONT:
      return dc->state.font;
   case OBJ_BITMAP:
      return dc->state.bitmap;
   default:
      return nullptr;
   }
}

int SetBkMode(HDC handle, int mode)
{
   DC* dc = LookupDC(handle);
   // Any other mode is refused with 0 and leaves the state alone. In this code the mode matters to
   // DrawTextW, which fills behind a line only when it is OPAQUE.
   if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
      return 0;
   const int previous = std::exchange(dc->state.bkMode, mode);
   if (gdi::Recording(dc))
      gdi::Record(dc, "SetBkMode").a = mode;
   return previous;
}

int GetBkMode(HDC handle)
{
   DC* dc = LookupDC(handle);
   return dc ? dc->state.bkMode : 0;
}

namespace {

// The text and background colours: set (recorded under the function's name) and read alike.
COLORREF ExchangeColor(HDC handle, COLORREF gdi::DCState::*slot, const char* name, COLORREF color)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return CLR_INVALID;
   // The slot is a pointer to member, which lets one function serve both colours. Cutting off the
   // top byte, so that 0xFF102030 is stored as 0x102030, keeps a stored colour from ever looking
   // like CLR_INVALID, the failure result.
   const COLORREF previous = std::exchange(dc->state.*slot, color & 0xFFFFFF);
   if (gdi::Recording(dc))
      gdi::Record(dc, name).color = color & 0xFFFFFF;
   return previous;
}

COLORREF ColorOf(HDC handle, COLORREF gdi::DCState::*slot)
{
   DC* dc = LookupDC(handle);
   return dc ? dc->state.*slot : CLR_INVALID;
}

} // namespace

COLORREF SetTextColor(HDC handle, COLORREF color)
{
   return ExchangeColor(handle, &gdi::DCState::textColor, "SetTextColor", color);
}

COLORREF GetTextColor(HDC handle)
{
   return ColorOf(handle, &gdi::DCState::textColor);
}

COLORREF SetBkColor(HDC handle, COLORREF color)
{
   return ExchangeColor(handle, &gdi::DCState::bkColor, "SetBkColor", color);
}

COLORREF GetBkColor(HDC handle)
{
   return ColorOf(handle, &gdi::DCState::bkColor);
}

int GetDeviceCaps(HDC handle, int index)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return 0;
   switch (index) {
   case LOGPIXELSX:
      return dc->dpiX;
   case LOGPIXELSY:
      return dc->dpiY;
   case BITSPIXEL:
      return 32;
   case PLANES:
      return 1;
   case HORZRES:
   case VERTRES: {
      // Once GdiSetDeviceCaps has given a width, both values come from the context's own fields.
      // Otherwise the selected bitmap decides, and for a painter context its device. A memory
      // context with nothing else selected thus reports 1 by 1, the size of the stock bitmap.
      if (dc->width > 0)
         return index == HORZRES ? dc->width : dc->height;
      if (auto* bitmap = gdi::CurrentBitmap(dc))
         return index == HORZRES ? bitmap->image.width() : bitmap->image.height();
      if (dc->painter && dc->painter->device())
         return index == HORZRES ? dc->painter->device()->width() : dc->painter->device()->height();
      return 0;
   }
   default:
      return 0;
   }
}

// Changes this context alone. Memory contexts made from it later take over the resolution but not
// the size. Zero and negative values are refused, which leaves a width of 0 free to mean "not set"
// in GetDeviceCaps.
BOOL GdiSetDeviceCaps(HDC handle, int index, int value)
{
   DC* dc = LookupDC(handle);
   if (!dc || value <= 0)
      return FALSE;
   switch (index) {
   case LOGPIXELSX:
      dc->dpiX = value;
      return TRUE;
   case LOGPIXELSY:
      dc->dpiY = value;
      return TRUE;
   case HORZRES:
      dc->width = value;
      return TRUE;
   case VERTRES:
      dc->height = value;
      return TRUE;
   default:
      return FALSE;
   }
}

int SaveDC(HDC handle)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return 0;
   // Copies the whole drawing state: selections, colours, background mode, clip and pen position.
   // The returned depth counts from 1 and is the level to hand to RestoreDC.
   dc->saved.push_back(dc->state);
   if (gdi::Recording(dc))
      gdi::Record(dc, "SaveDC");
   return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return FALSE;
   const int count = static_cast<int>(dc->saved.size());
   // A positive level names a depth and a negative one counts back from the newest: with 3 states
   // saved, -1 gives 3 and -2 gives 2. Level 0 falls below 1 and is refused.
   const int target = level < 0 ? count + level + 1 : level;
   if (target < 1 || target > count)
      return FALSE;
   gdi::DCState state = dc->saved[target - 1];
   // Drops the restored state together with those saved after it: going back to level 2 of 3
   // leaves 1.
   dc->saved.resize(target - 1);
   // The bitmap goes back through SelectObject's bookkeeping; if it cannot, the current stays.
   const HGDIOBJ bitmap = state.bitmap;
   // Keeping the current bitmap in the copy stops the assignment below from replacing the handle
   // without moving the selectedInto counts. SelectObject then makes the switch, and on a
   // recording context adds its own entry ahead of the one for RestoreDC.
   state.bitmap = dc->state.bitmap;
   dc->state = state;
   if (bitmap && bitmap != dc->state.bitmap && gdi::Lookup(bitmap))
      ::SelectObject(handle, bitmap);
   if (gdi::Recording(dc))
      gdi::Record(dc, "RestoreDC").a = level;
   return TRUE;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return ERROR;
   // GDI's right and bottom are exclusive while a QRect built from two points includes both, hence
   // the - 1: (0, 0, 10, 10) covers pixels 0 to 9.
   const QRect r(QPoint(left, top), QPoint(right - 1, bottom - 1));
   dc->state.clip = dc->state.clipped ? dc->state.clip.intersected(r) : r.normalized();
   dc->state.clipped = true;
   if (gdi::Recording(dc))
      gdi::Record(dc, "IntersectClipRect").rect = {left, top, right, bottom};
   // Once a clip is set, further calls can only shrink it; a caller gets the wider clip back by
   // restoring a saved state. NULLREGION says that nothing is left to draw on.
   return dc->state.clip.isEmpty() ? NULLREGION : SIMPLEREGION;
}

// ---- Rectangles and shapes ------------------------------------------------------------------

namespace {

// FillRect also takes a system colour index plus one in place of a brush, as USER does.
bool BrushColor(HBRUSH brush, COLORREF* color)
{
   const auto value = reinterpret_cast<std::uintptr_t>(brush);
   // A brush value of 6 asks for system colour index 5. Values above 31 must be handles of live
   // brushes. False means there is no colour to paint with, either because the brush is null or
   // because the handle is dead.
   if (value >= 1 && value <= 31) {
      *color = GetSysColor(static_cast<int>(value) - 1);
      return true;
   }
   auto* b = gdi::As<gdi::Brush>(brush, gdi::Kind::Brush);
   if (!b || b->null)
      return false;
   *color = b->color;
   return true;
}

void FillArea(DC* dc, const QRect& area, COLORREF color)
{
   gdi::Canvas canvas(dc);
   if (canvas && !area.isEmpty())
      canvas->fillRect(area, gdi::ToQColor(color));
}

QRect ToQRect(const RECT& r)
{
   return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// What FillRect and FrameRect share on a recording context: the call is recorded with the
// brush's solid colour (CLR_INVALID when it has none) in place of drawing (true).
bool RecordedBrushRect(DC* dc, const char* name, const RECT& rect, bool solid, COLORREF color)
{
   if (!gdi::Recording(dc))
      return false;
   GdiRecord& rec = gdi::Record(dc, name);
   rec.rect = rect;
   rec.color = solid ? color : CLR_INVALID;
   return true;
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brush)
{
   DC* dc = LookupDC(handle);
   COLORREF color = 0;
   if (!dc || !rect)
      return 0;
   // The colour is worked out first, since recording and painting both need it. A brush without a
   // colour paints nothing but still counts as success; 0 is returned only for a dead context or a
   // missing rectangle.
   const bool solid = BrushColor(brush, &color);
   if (RecordedBrushRect(dc, "FillRect", *rect, solid, color))
      return 1;
   if (solid)
      FillArea(dc, ToQRect(*rect), color);
   return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush)
{
   DC* dc = LookupDC(handle);
   COLORREF color = 0;
   if (!dc || !rect)
      return 0;
   const bool solid = BrushColor(brush, &color);
   if (RecordedBrushRect(dc, "FrameRect", *rect, solid, color))
      return 1;
   const QRect r = ToQRect(*rect);
   if (!solid || r.isEmpty())
      return 1;
   gdi::Canvas canvas(dc);
   if (!canvas)
      return 1;
   const QColor c = gdi::ToQColor(color);
   // The frame is 1 pixel thick and lies inside the rectangle. QRect's bottom and right name the
   // last row and column, so a RECT of {0, 0, 10, 5} gets rows 0 and 4 and columns 0 and 9.
   canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
   canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
   canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
   canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
   return 1;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
   DC* dc = LookupDC(handle);
   if (!dc || !rect)
      return FALSE;
   if (gdi::Recording(dc)) {
      gdi::Record(dc, "DrawFocusRect").rect = *rect;
      return TRUE;
   }
   const QRect r = ToQRect(*rect);
   gdi::Canvas canvas(dc);
   if (!canvas || r.isEmpty())
      return TRUE;
   // A dotted frame that inverts what it covers, so that drawing it twice removes it.
   canvas->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
   // White has all colour bits set, so the XOR turns a covered pixel into its complement. Width 0
   // is Qt's one-pixel pen.
   canvas->setPen(QPen(Qt::white, 0));
   for (int x = r.left(); x <= r.right(); x += 2) {
      canvas->drawPoint(x, r.top());
      if ((x - r.left() + r.height() - 1) % 2 == 0)
         canvas->drawPoint(x, r.bottom());
   }
   // Leaves out the top and bottom rows, which the loop above handles: a corner dot drawn by both
   // loops would be inverted twice and disappear.
   for (int y = r.top() + 1; y < r.bottom(); ++y)
      if ((y - r.top()) % 2 == 0) {
         canvas->drawPoint(r.left(), y);
         canvas->drawPoint(r.right(), y);
      }
   return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
   return gdi::DrawShape(dc, gdi::Shape::Rect, left, top, right, bottom, 0, 0, "Rectangle");
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
   return gdi::DrawShape(dc, gdi::Shape::RoundRect, left, top, right, bottom, width, height, "RoundRect");
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
   return gdi::DrawShape(dc, gdi::Shape::Ellipse, left, top, right, bottom, 0, 0, "Ellipse");
}

BOOL Polygon(HDC handle, const POINT* points, int count)
{
   DC* dc = LookupDC(handle);
   if (!dc || !points || count < 2)
      return FALSE;
   QPolygon polygon;
   for (int i = 0; i < count; ++i)
      polygon << QPoint(points[i].x, points[i].y);
   if (gdi::Recording(dc)) {
      // The box's right and bottom are the largest coordinates themselves, so 1 is added to record
      // an exclusive edge as the other calls do: points from 0 to 10 give 0 to 11.
      const QRect box = polygon.boundingRect();
      gdi::Record(dc, "Polygon").rect = {box.left(), box.top(), box.right() + 1, box.bottom() + 1};
      return TRUE;
   }
   gdi::Canvas canvas(dc);
   if (!canvas)
      return TRUE;
   const gdi::Pen* pen = gdi::CurrentPen(dc);
   const gdi::Brush* brush = gdi::CurrentBrush(dc);
   // Unlike DrawShape, this leaves the outline to Qt's own stroking, centred on the edges. Width 0
   // asks for Qt's one-pixel pen, which no transform on a caller's painter widens.
   canvas->setBrush(brush->null ? QBrush(Qt::NoBrush) : QBrush(gdi::ToQColor(brush->color)));
   canvas->setPen(pen->style == PS_NULL ? QPen(Qt::NoPen)
                                        : QPen(gdi::ToQColor(pen->color), pen->width > 1 ? pen->width : 0));
   canvas->drawPolygon(polygon, Qt::OddEvenFill);
   return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return FALSE;
   if (previous)
      *previous = dc->state.position;
   // The move is not recorded by itself; the entry that LineTo makes holds the start point as well
   // as the end.
   dc->state.position = {x, y};
   return TRUE;
}

BOOL LineTo(HDC handle, int x, int y)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return FALSE;
   // The position moves before any early return, so a chain of lines continues from the right
   // point even when recording or drawing with a null pen.
   const POINT from = std::exchange(dc->state.position, POINT{x, y});
   if (gdi::Recording(dc)) {
      gdi::Record(dc, "LineTo").rect = {from.x, from.y, x, y};
      return TRUE;
   }
   const gdi::Pen* pen = gdi::CurrentPen(dc);
   if (pen->style == PS_NULL || (from.x == x && from.y == y))
      return TRUE;
   gdi::Canvas canvas(dc);
   if (!canvas)
      return TRUE;
   // GDI leaves the end point out. Straight lines are filled as bands (exact); Qt's aliased
   // diagonals leave their last pixel out already.
   const QColor color = gdi::ToQColor(pen->color);
   const int w = std::max(pen->width, 1);
   // From (10, 5) to (4, 5) with width 1 the band starts at x = 5 and is 6 long, so it covers 5 to
   // 10: the start is in, the end 4 is out. In the other direction it covers 4 to 9. Wider pens
   // are centred: width 3 covers y - 1 to y + 1.
   if (from.y == y) {
      canvas->fillRect(QRect(x < from.x ? x + 1 : from.x, y - (w - 1) / 2, std::abs(x - from.x), w), color);
   } else if (from.x == x) {
      canvas->fillRect(QRect(x - (w - 1) / 2, y < from.y ? y + 1 : from.y, w, std::abs(y - from.y)), color);
   } else {
      QPen qpen(color, w > 1 ? w : 0);
      qpen.setCapStyle(Qt::FlatCap);
      canvas->setPen(qpen);
      canvas->drawLine(QPoint(from.x, from.y), QPoint(x, y));
   }
   return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return CLR_INVALID;
   if (gdi::Recording(dc)) {
      GdiRecord& rec = gdi::Record(dc, "SetPixel");
      rec.rect = {x, y, x + 1, y + 1};
      rec.color = color & 0xFFFFFF;
      return color & 0xFFFFFF;
   }
   // The result is the colour asked for without its top byte, whether or not the clip or the
   // bitmap's edge kept the pixel from being painted.
   FillArea(dc, QRect(x, y, 1, 1), color);
   return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y)
{
   DC* dc = LookupDC(handle);
   if (!dc)
      return CLR_INVALID;
   QPoint origin;
   const QImage* image = gdi::ReadableImage(dc, &origin);
   // origin moves the context's coordinates into the image's. A point outside the image gives
   // CLR_INVALID, as does a context without readable pixels; the clip plays no part in reading.
   if (!image || !image->rect().contains(origin + QPoint(x, y)))
      return CLR_INVALID;
   return gdi::FromQRgb(image->pixel(origin + QPoint(x, y)));
}

// ---- Text -----------------------------------------------------------------------------------

int DrawTextW(HDC handle, LPCWSTR text, int length, RECT* rect, UINT format)
{
   DC* dc = LookupDC(handle);
   if (!dc || !rect || !text)
      return 0;
   // A negative length means that the text is terminated. It is resolved here because the recorded
   // copy below needs the real count as well.
   if (length < 0)
      length = static_cast<int>(std::wcslen(text));
   QString qtext = QString::fromWCharArray(text, length);
   // Prefixes go before any measuring, so a dropped "&" takes no width. The recorded text is the
   // caller's own, with its prefixes still in it.
   if (!(format & DT_NOPREFIX))
      qtext = gdi::StripPrefix(qtext);
   gdi::Font* font = gdi::CurrentFont(dc);
   const gdi::Metrics m = gdi::FontMetrics(font);
   const int width = rect->right - rect->left;
   QStringList lines = gdi::WrapLines(font, qtext, format, width);
   const int height = m.height * static_cast<int>(lines.size());

   // Only measures: left and top stay, and right and bottom are set from the widest line and the
   // number of lines. Two lines of height 16 from top 10 give bottom 42. Wrapping has already used
   // the incoming width, so with DT_WORDBREAK the caller must set right beforehand. The recorded
   // rectangle is the measured one.
   if (format & DT_CALCRECT) {
      int widest = 0;
      for (const QString& line : lines)
         widest = std::max(widest, gdi::Advance(font, line));
      rect->right = rect->left + widest;
      rect->bottom = rect->top + height;
      if (gdi::Recording(dc)) {
         GdiRecord& rec = gdi::Record(dc, "DrawText");
         rec.rect = *rect;
         rec.a = static_cast<int>(format);
         rec.text.assign(text, length);
      }
      return height;
   }
   if (gdi::Recording(dc)) {
      GdiRecord& rec = gdi::Record(dc, "DrawText");
      rec.rect = *rect;
      rec.a = static_cast<int>(format);
      rec.text.assign(text, length);
      return height;
   }
   // Without a Qt application there are no fonts to draw with, but the estimated height is still
   // returned so that layout can go on.
   if (!qGuiApp)
      return height;
   gdi::Canvas canvas(dc);
   if (!canvas)
      return height;
   // Narrows the context's clip to the rectangle for this call; the Canvas takes it back when it
   // goes.
   if (!(format & DT_NOCLIP))
      canvas->setClipRect(ToQRect(*rect), Qt::IntersectClip);
   canvas->setFont(font->Resolve());
   canvas->setPen(gdi::ToQColor(dc->state.textColor));
   int y = rect->top;
   // Vertical alignment applies to single-line text only. In a rectangle from 0 to 30, a line of
   // height 16 is centred at y = (30 - 16) / 2 = 7.
   if (format & DT_SINGLELINE) {
      if (format & DT_VCENTER)
         y = rect->top + (rect->bottom - rect->top - m.height) / 2;
      else if (format & DT_BOTTOM)
         y = rect->bottom - m.height;
   }
   for (QString line : lines) {
      // All three ellipsis styles shorten at the end of the line. This must come before the
      // advance is measured, since centring and right alignment need the width of what is really
      // drawn.
      if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
         line = gdi::Elide(font, line, width);
      const int advance = gdi::Advance(font, line);
      int x = rect->left;
      if (format & DT_CENTER)
         x = rect->left + (width - advance) / 2;
      else if (format & DT_RIGHT)
         x = rect->right - advance;
      if (dc->state.bkMode == OPAQUE)
         canvas->fillRect(QRect(x, y, advance, m.height), gdi::ToQColor(dc->state.bkColor));
      // Qt places text by its baseline while y is the top of the line, so the ascent is added.
      canvas->drawText(QPoint(x, y + m.ascent), line);
      y += m.height;
   }
   return height;
}

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int length)
{
   DC* dc = LookupDC(handle);
   if (!dc || !text || length < 0)
      return FALSE;
   RECT r{x, y, x, y};
   const QString qtext = QString::fromWCharArray(text, length);
   gdi::Font* font = gdi::CurrentFont(dc);
   r.right = x + gdi::Advance(font, qtext);
   r.bottom = y + gdi::FontMetrics(font).height;
   // Records under its own name and returns before DrawTextW, which would add a second entry for
   // the same text.
   if (gdi::Recording(dc)) {
      GdiRecord& rec = gdi::Record(dc, "TextOut");
      rec.rect = r;
      rec.text.assign(text, length);
      return TRUE;
   }
   // The rectangle was measured from this text, so it only fixes the top left corner. DT_NOPREFIX
   // keeps each "&", and DT_NOCLIP lets glyphs reach past their advance width without being cut.
   DrawTextW(handle, text, length, &r, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
   return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int length, SIZE* size)
{
   DC* dc = LookupDC(handle);
   if (!dc || !size || (length > 0 && !text) || length < 0)
      return FALSE;
   gdi::Font* font = gdi::CurrentFont(dc);
   // Null text is accepted with length 0 and measures 0 wide, with the height of a line. Each "&"
   // counts here, unlike in DrawTextW without DT_NOPREFIX.
   size->cx = length ? gdi::Advance(font, QString::fromWCharArray(text, length)) : 0;
   size->cy = gdi::FontMetrics(font).height;
   return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* tm)
{
   DC* dc = LookupDC(handle);
   if (!dc || !tm)
      return FALSE;
   gdi::Font* font = gdi::CurrentFont(dc);
   const gdi::Metrics m = gdi::FontMetrics(font);
   *tm = TEXTMETRICW{};
   tm->tmHeight = m.height;
   tm->tmAscent = m.ascent;
   tm->tmDescent = m.descent;
   // Internal leading is what the cell has beyond the em size: a height of 19 and an em of 16 give
   // 3. Without a Qt application the em is taken as the height, which gives 0.
   const int em = qGuiApp ? font->Resolve().pixelSize() : m.height;
   tm->tmInternalLeading = std::max(m.height - em, 0);
   tm->tmExternalLeading = m.leading;
   tm->tmAveCharWidth = m.average;
   tm->tmMaxCharWidth = m.maximum;
   // A weight of 0 in a LOGFONT means "don't care", so a definite weight is reported in its place.
   tm->tmWeight = font->logFont.lfWeight ? font->logFont.lfWeight : FW_NORMAL;
   tm->tmItalic = font->logFont.lfItalic;
   tm->tmUnderlined = font->logFont.lfUnderline;
   tm->tmStruckOut = font->logFont.lfStrikeOut;
   tm->tmCharSet = font->logFont.lfCharSet;
   tm->tmDigitizedAspectX = dc->dpiX;
   tm->tmDigitizedAspectY = dc->dpiY;
   tm->tmFirstChar = 0x20;
   tm->tmLastChar = 0xFFFC;
   tm->tmDefaultChar = 0x1F;
   tm->tmBreakChar = 0x20;
   return TRUE;
}

// ---- Blits ----------------------------------------------------------------------------------

namespace {

QPainter::CompositionMode RopMode(DWORD rop, bool* ok)
{
   *ok = true;
   switch (rop) {
   case SRCCOPY:
      return QPainter::CompositionMode_Source;
   case SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
   case SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
   case SRCINVERT:
      return QPainter::RasterOp_SourceXorDestination;
   default:
      *ok = false;
      // The mode returned here has no meaning; callers must look at ok first.
      return QPainter::CompositionMode_Source;
   }
}

// The raster operations that need no source.
bool FillRop(DC* dc, const QRect& target, DWORD rop)
{
   gdi::Canvas canvas(dc);
   if (!canvas)
      return true;
   switch (rop) {
   case BLACKNESS:
      canvas->fillRect(target, Qt::black);
      return true;
   case WHITENESS:
      canvas->fillRect(target, Qt::white);
      return true;
   case DSTINVERT:
      // This mode ignores the source colour, so the black below only marks the area to invert.
      canvas->setCompositionMode(QPainter::RasterOp_NotDestination);
      canvas->fillRect(target, Qt::black);
      return true;
   case PATCOPY: {
      const gdi::Brush* brush = gdi::CurrentBrush(dc);
      if (!brush->null)
         canvas->fillRect(target, gdi::ToQColor(brush->color));
      return true;
   }
   default:
      return false;
   }
}

BOOL Blit(HDC dstHandle, QRect target, HDC srcHandle, QRect source, DWORD rop, const char* call)
{
   DC* dst = LookupDC(dstHandle);
   if (!dst)
      return FALSE;
   // These four work on the target alone, so BitBlt may be called with a null source for them; any
   // other operation fails without a live source context.
   const bool needsSource = rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT && rop != PATCOPY;
   DC* src = srcHandle ? LookupDC(srcHandle) : nullptr;
   if (needsSource && !src)
      return FALSE;
   if (gdi::Recording(dst)) {
      GdiRecord& rec = gdi::Record(dst, call);
      // Recorded before normalizing, so negative sizes keep the caller's sign. The far edges are
      // computed from the width and height because QRect's right and bottom are one less: left 10
      // and width 5 give 15, not 14.
      rec.rect = {target.left(), target.top(), target.left() + target.width(), target.top() + target.height()};
      rec.source = {source.left(), source.top(), source.left() + source.width(), source.top() + source.height()};
      rec.a = static_cast<int>(rop);
      return TRUE;
   }
   // Negative sizes mirror, as in StretchBlt.
   const bool flipX = (target.width() < 0) != (source.width() < 0);
   // An axis is mirrored only if exactly one of its two sizes is negative; two reversals cancel
   // out.
   const bool flipY = (target.height() < 0) != (source.height() < 0);
   target = target.normalized();
   source = source.normalized();
   if (target.isEmpty())
      return TRUE;
   if (!needsSource)
      return FillRop(dst, target, rop);
   bool known = false;
   const QPainter::CompositionMode mode = RopMode(rop, &known);
   if (!known)
      return FALSE;
   QPoint origin;
   const QImage* image = gdi::ReadableImage(src, &origin);
   // A source with no readable pixels (a recording context, a widget) gives black, as an
   // unreadable screen area would.
   QImage piece = image ? image->copy(source.translated(origin)).convertToFormat(QImage::Format_RGB32)
                        : QImage(source.size(), QImage::Format_RGB32);
   if (!image)
      piece.fill(Qt::black);
   if (flipX || flipY)
      piece = piece.mirrored(flipX, flipY);
   // piece is a copy taken before the canvas opens, so source and target may be the same bitmap
   // and may overlap.
   gdi::Canvas canvas(dst);
   if (!canvas)
      return TRUE;
   canvas->setCompositionMode(mode);
   // Qt scales piece when its size differs from target's. Smoothing was switched off by the
   // Canvas, so pixels are repeated or dropped and not blended.
   canvas->drawImage(target, piece);
   return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
   return Blit(dst, QRect(x, y, width, height), src, QRect(srcX, srcY, width, height), rop, "BitBlt");
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop)
{
   return Blit(dst, QRect(x, y, width, height), src, QRect(srcX, srcY, srcWidth, srcHeight), rop, "StretchBlt");
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT style)
{
   auto* list = gdi::As<gdi::ImageList>(handle, gdi::Kind::ImageList);
   DC* dc = LookupDC(dcHandle);
   if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size()))
      return FALSE;
   if (gdi::Recording(dc)) {
      // The entry carries the image index in source.left, as there is no source rectangle. style
      // is recorded but does not change how the image is painted.
      GdiRecord& rec = gdi::Record(dc, "ImageList_Draw");
      rec.rect = {x, y, x + list->cx, y + list->cy};
      rec.source.left = index;
      rec.a = static_cast<int>(style);
      return TRUE;
   }
   gdi::Canvas canvas(dc);
   if (canvas)
      canvas->drawImage(QPoint(x, y), list->images[static_cast<size_t>(index)]);
   return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) const
{
   return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, at.x, at.y, style);
}

// ---- CDC ------------------------------------------------------------------------------------

struct CDCTemporaries {
   static std::unordered_map<HDC, std::unique_ptr<CDC>>& Map()
   {
      static auto* map = new std::unordered_map<HDC, std::unique_ptr<CDC>>;
      return *map;
   }
   // Makes the wrapper on the first request and returns the same one for that handle afterwards.
   // It does not check the handle: CDC::FromHandle does so first, since an entry for a dead
   // context would never be dropped by DeleteDC.
   static CDC* Get(HDC dc)
   {
      auto& slot = Map()[dc];
      if (!slot) {
         slot = std::make_unique<CDC>();
         slot->m_temporary = true;
         slot->m_hDC = slot->m_hAttribDC = dc;
      }
      return slot.get();
   }
};

void CDCTemporariesDrop(HDC dc)
{
   auto& map = CDCTemporaries::Map();
   if (auto it = map.find(dc); it != map.end()) {
      // Clears the handles before the erase destroys the wrapper, so that its destructor finds no
      // context to delete.
      it->second->m_hDC = it->second->m_hAttribDC = nullptr;
      map.erase(it);
   }
}

// Deletes the context that this object holds, unless the object is a temporary wrapper. Code that
// attached a handle it does not own must call Detach before this runs.
CDC::~CDC()
{
   if (!m_temporary && m_hDC)
      ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
   return LookupDC(dc) ? CDCTemporaries::Get(dc) : nullptr;
}

BOOL CDC::Attach(HDC dc)
{
   if (m_hDC || !LookupDC(dc))
      return FALSE;
   // The two handles are kept equal: output goes through m_hDC, while GetTextExtent measures
   // through m_hAttribDC.
   m_hDC = m_hAttribDC = dc;
   return TRUE;
}

HDC CDC::Detach()
{
   HDC dc = m_hDC;
   m_hDC = m_hAttribDC = nullptr;
   return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
   return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
   if (!m_hDC)
      return FALSE;
   // Detach runs first, so the object no longer holds the handle and its destructor will not try
   // to delete it again.
   return ::DeleteDC(Detach());
}

// The result wraps the pen that was put out, without owning it, for the caller to select again
// later. A null argument changes nothing and gives null; the overloads below work alike.
CPen* CDC::SelectObject(CPen* pen)
{
   return pen ? CPen::FromHandle(reinterpret_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush)
{
   return brush ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font)
{
   return font ? CFont::FromHandle(reinterpret_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
   // Gives null when the bitmap is still selected into another context, in which case the current
   // one stays.
   return bitmap ? CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
   return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int index)
{
   return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
   if (!rect)
      return;
   ::SetBkColor(m_hDC, color);
   // The background colour set above stays changed after the call, as in MFC. The brush lives only
   // for this fill and is not selected, so the context's own brush is kept. A recording context
   // gets two entries, SetBkColor and FillRect.
   CBrush brush(color);
   ::FillRect(m_hDC, rect, brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
   const RECT r{x, y, x + width, y + height};
   FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
   const int w = r->right - r->left;
   const int h = r->bottom - r->top;
   // For {0, 0, 10, 5} the top row covers x 0 to 8 and the left column y 0 to 3; the right column
   // is x = 9 and the bottom row y = 4, both at full length. The corners at (9, 0) and (0, 4) thus
   // get the bottom right colour.
   FillSolidRect(r->left, r->top, w - 1, 1, topLeft);
   FillSolidRect(r->left, r->top, 1, h - 1, topLeft);
   FillSolidRect(r->right - 1, r->top, 1, h, bottomRight);
   FillSolidRect(r->left, r->bottom - 1, w, 1, bottomRight);
}

POINT CDC::MoveTo(int x, int y)
{
   // Stays (0, 0) when the context is dead, since MoveToEx then writes nothing.
   POINT previous{0, 0};
   ::MoveToEx(m_hDC, x, y, &previous);
   return previous;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
   return ::DrawTextW(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
   return ::TextOutW(m_hDC, x, y, text.GetString(), text.GetLength());
}

SIZE CDC::GetTextExtent(const CString& text) const
{
   return GetTextExtent(text.GetString(), text.GetLength());
}

SIZE CDC::GetTextExtent(LPCWSTR text, int length) const
{
   // A failed measurement leaves this at 0 by 0, which is all the caller sees of the failure.
   SIZE size{0, 0};
   ::GetTextExtentPoint32W(m_hAttribDC, text, length, &size);
   return size;
}

BOOL CFont::CreatePointFont(int pointSize10, LPCWSTR faceName, CDC* dc)
{
   LOGFONTW lf{};
   const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : gdi::g_defaultDpiY;
   // The size is in tenths of a point and an inch has 72 points, hence 720: 90, which is 9 points,
   // at 96 dpi gives 90 * 96 / 720 = 12. The minus sign asks for an em height of 12 pixels and not
   // a cell height.
   lf.lfHeight = -MulDiv(pointSize10, dpi, 720);
   lf.lfWeight = FW_NORMAL;
   // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer name is cut
   // and stays terminated.
   if (faceName)
      std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
   return CreateFontIndirect(&lf);
}
