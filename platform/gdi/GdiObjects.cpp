// The registry of live GDI objects, and the pens, brushes, fonts, stock objects and system
// colours. Every handle is checked against the registry, so a stale or foreign handle is
// refused rather than followed, and tests can count what is still alive.
#include "GdiObjects_p.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace gdi {
namespace {

// Never destroyed: objects owned by statics elsewhere may die after this file's statics.
std::unordered_set<const Object*>& Live()
{
   static auto* live = new std::unordered_set<const Object*>;
   return *live;
}
int g_stockCount = 0;

// The non-owning wrappers handed out by CGdiObject::FromHandle, dropped with their object.
struct DetachAndDelete {
   void operator()(CGdiObject* wrapper) const
   {
      wrapper->m_hObject = nullptr; // a temporary never deletes its object
      delete wrapper;
   }
};
using Temporary = std::unique_ptr<CGdiObject, DetachAndDelete>;
std::unordered_map<const Object*, Temporary>& Temporaries()
{
   static auto* temporaries = new std::unordered_map<const Object*, Temporary>;
   return *temporaries;
}

} // namespace

Object::Object(Kind k, bool isStock) : kind(k), stock(isStock)
{
   Live().insert(this);
   if (stock)
      ++g_stockCount;
}

Object::~Object()
{
   Live().erase(this);
   if (stock)
      --g_stockCount;
   auto& temporaries = Temporaries();
   temporaries.erase(this);
}

Object* Lookup(const void* handle)
{
   auto* object = static_cast<const Object*>(handle);
   return handle && Live().count(object) ? const_cast<Object*>(object) : nullptr;
}

Font::Font(const LOGFONTW& lf, bool isStock) : Object(Kind::Font, isStock), logFont(lf)
{
   logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}

const QFont& Font::Resolve()
{
   if (resolved)
      return qfont;
   resolved = true;
   // QFont resolves a family through fontconfig's substitution when it is not installed, as
   // GDI's font mapper does. The resolved fonts are kept for the process: creating the same
   // logical font again (the preview does so on every paint) then costs a lookup.
   std::wstring face(logFont.lfFaceName);
   struct Key {
      std::wstring face;
      LONG height, weight;
      BYTE italic, underline, strike;
      bool operator<(const Key& o) const
      {
         return std::tie(face, height, weight, italic, underline, strike) <
                std::tie(o.face, o.height, o.weight, o.italic, o.underline, o.strike);
      }
   };
   // Never destroyed: QFonts must not outlive the application object, which ends before statics.
   static auto& cache = *new std::map<Key, QFont>;
   const Key key{face, logFont.lfHeight, logFont.lfWeight, logFont.lfItalic, logFont.lfUnderline, logFont.lfStrikeOut};
   if (auto it = cache.find(key); it != cache.end()) {
      qfont = it->second;
      return qfont;
   }
   QFont f;
   if (!face.empty())
      f.setFamilies({QString::fromWCharArray(face.c_str(), static_cast<int>(face.size()))});
   f.setKerning(false); // GDI's text output does not kern
   f.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight ? int(logFont.lfWeight) : FW_NORMAL, 1, 1000)));
   f.setItalic(logFont.lfItalic != 0);
   f.setUnderline(logFont.lfUnderline != 0);
   f.setStrikeOut(logFont.lfStrikeOut != 0);
   // A negative height is the em height; a positive one the cell height (ascent + descent),
   // scaled to an em height through the face's own metrics; zero asks for a default size.
   const int h = logFont.lfHeight;
   if (h < 0) {
      f.setPixelSize(-h);
   } else if (h > 0) {
      f.setPixelSize(h);
      if (qGuiApp) {
         const int cell = QFontMetrics(f).height();
         if (cell > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(double(h) * h / cell))));
      }
   } else {
      f.setPixelSize(13);
   }
   if (cache.size() > 256)
      cache.clear();
   cache.emplace(key, f);
   qfont = f;
   return qfont;
}

} // namespace gdi

BOOL DeleteObject(HGDIOBJ object)
{
   gdi::Object* o = gdi::Lookup(object);
   if (!o || o->kind == gdi::Kind::ImageList)
      return FALSE;
   if (o->stock)
      return TRUE;
   // As in GDI, a bitmap cannot be deleted while a memory context holds it.
   if (o->kind == gdi::Kind::Bitmap && static_cast<gdi::Bitmap*>(o)->selectedInto > 0)
      return FALSE;
   delete o;
   return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, void* out)
{
   if (auto* bmp = gdi::As<gdi::Bitmap>(object, gdi::Kind::Bitmap)) {
      if (!out || size < static_cast<int>(sizeof(BITMAP)))
         return 0;
      BITMAP info{};
      info.bmWidth = bmp->image.width();
      info.bmHeight = bmp->image.height();
      info.bmBitsPixel = static_cast<WORD>(bmp->bitsPerPixel);
      info.bmPlanes = 1;
      info.bmWidthBytes = ((info.bmWidth * info.bmBitsPixel + 15) / 16) * 2;
      std::memcpy(out, &info, sizeof info);
      return sizeof info;
   }
   if (auto* font = gdi::As<gdi::Font>(object, gdi::Kind::Font)) {
      if (!out || size < static_cast<int>(sizeof(LOGFONTW)))
         return 0;
      std::memcpy(out, &font->logFont, sizeof(LOGFONTW));
      return sizeof(LOGFONTW);
   }
   return 0;
}

int GdiLiveObjectCount()
{
   return static_cast<int>(gdi::Live().size()) - gdi::g_stockCount;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
   if (style < PS_SOLID || style > PS_INSIDEFRAME)
      return nullptr;
   return gdi::HandleOf<HPEN>(new gdi::Pen(style, std::max(width, 0), color & 0xFFFFFF));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
   return gdi::HandleOf<HBRUSH>(new gdi::Brush(false, color & 0xFFFFFF));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
   return font ? gdi::HandleOf<HFONT>(new gdi::Font(*font)) : nullptr;
}

namespace {

LOGFONTW StockFont(const wchar_t* face, LONG height, LONG weight)
{
   LOGFONTW lf{};
   lf.lfHeight = height;
   lf.lfWeight = weight;
   std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
   return lf;
}

// The Windows 10 default scheme, as RGB triples.
std::array<COLORREF, 31>& SysColors()
{
   static std::array<COLORREF, 31> colors = {
       RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
       RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
       RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
       RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
       RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
       RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
       RGB(240, 240, 240),
   };
   return colors;
}

} // namespace

HGDIOBJ GetStockObject(int index)
{
   static std::map<int, gdi::Object*> stock;
   if (auto it = stock.find(index); it != stock.end())
      return gdi::HandleOf<HGDIOBJ>(it->second);
   gdi::Object* made = nullptr;
   switch (index) {
   case WHITE_BRUSH:
      made = new gdi::Brush(false, RGB(255, 255, 255), true);
      break;
   case LTGRAY_BRUSH:
      made = new gdi::Brush(false, RGB(192, 192, 192), true);
      break;
   case GRAY_BRUSH:
      made = new gdi::Brush(false, RGB(128, 128, 128), true);
      break;
   case DKGRAY_BRUSH:
      made = new gdi::Brush(false, RGB(64, 64, 64), true);
      break;
   case BLACK_BRUSH:
      made = new gdi::Brush(false, RGB(0, 0, 0), true);
      break;
   case NULL_BRUSH:
      made = new gdi::Brush(true, 0, true);
      break;
   case WHITE_PEN:
      made = new gdi::Pen(PS_SOLID, 1, RGB(255, 255, 255), true);
      break;
   case BLACK_PEN:
      made = new gdi::Pen(PS_SOLID, 1, RGB(0, 0, 0), true);
      break;
   case NULL_PEN:
      made = new gdi::Pen(PS_NULL, 0, 0, true);
      break;
   case SYSTEM_FONT:
      made = new gdi::Font(StockFont(L"System", 16, FW_BOLD), true);
      break;
   case DEFAULT_GUI_FONT:
      made = new gdi::Font(StockFont(L"MS Shell Dlg", -11, FW_NORMAL), true);
      break;
   default:
      return nullptr;
   }
   stock.emplace(index, made);
   return gdi::HandleOf<HGDIOBJ>(made);
}

DWORD GetSysColor(int index)
{
   return index >= 0 && index < static_cast<int>(SysColors().size()) ? SysColors()[index] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
   if (index < 0 || index >= static_cast<int>(SysColors().size()))
      return nullptr;
   // One stock brush per index, recoloured when SetSysColors changes the scheme.
   static std::map<int, gdi::Brush*> brushes;
   auto& brush = brushes[index];
   if (!brush)
      brush = new gdi::Brush(false, GetSysColor(index), true);
   brush->color = GetSysColor(index);
   return gdi::HandleOf<HBRUSH>(brush);
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
   if (count < 0 || (count > 0 && (!indexes || !colors)))
      return FALSE;
   for (int i = 0; i < count; ++i)
      if (indexes[i] >= 0 && indexes[i] < static_cast<int>(SysColors().size()))
         SysColors()[indexes[i]] = colors[i] & 0xFFFFFF;
   return TRUE;
}

CGdiObject* CGdiObject::FromHandleImpl(HGDIOBJ handle)
{
   gdi::Object* object = gdi::Lookup(handle);
   if (!object)
      return nullptr;
   auto& slot = gdi::Temporaries()[object];
   if (!slot) {
      switch (object->kind) {
      case gdi::Kind::Pen:
         slot.reset(new CPen);
         break;
      case gdi::Kind::Brush:
         slot.reset(new CBrush);
         break;
      case gdi::Kind::Font:
         slot.reset(new CFont);
         break;
      case gdi::Kind::Bitmap:
         slot.reset(new CBitmap);
         break;
      default:
         slot.reset(new CGdiObject);
         break;
      }
      slot->m_hObject = handle;
   }
   return slot.get();
}
