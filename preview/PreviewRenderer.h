// The design-time preview, in two halves: BuildPreview works out the geometry and the list of
// drawing operations from the rectangle, the settings, the device's vertical resolution and the
// window colour (plain C++, no drawing system); ReplayPreview sends that list to a device
// context. Draw is the two together. Tests read the list, or replay it into a recording or a
// memory context.
#pragma once

#include "PagelatheExtension.h"
#include "platform/gdi/DeviceContext.h"

#include <array>
#include <vector>

// fg over bg at alpha (clamped to 0..255), channel by channel, truncating.
COLORREF BlendColor(COLORREF fg, COLORREF bg, int alpha);
// value unchanged at 96 pixels per inch, else value × 96 / dpi (rounded as MulDiv rounds).
int UnscaleFromDpi(int value, int dpi);
// Draws image index of images (sourceWidth × sourceHeight) stretched onto the box at (x, y):
// through a memory bitmap that starts as the target's pixels under the box's corner, or as
// fillColor unless that is CLR_NONE, so that the image's transparent parts show it.
void DrawImageStretched(CDC* dc, int x, int y, int width, int height, CImageList& images, int index, int sourceWidth,
                        int sourceHeight, COLORREF fillColor);

namespace preview {

enum class FontKind { Text, Title, Icon };

struct Op {
   enum Kind {
      RoundRect,    // rect, ellipse size, pen and brush
      Ellipse,      // rect, pen and brush
      FillRect,     // rect in brushColor
      SetBkMode,    // mode
      SetTextColor, // color
      SelectFont,   // font
      DrawText,     // text in rect with format
      DrawLogo,     // the logo stretched onto rect
      Restore,      // the font, background mode and text colour from before the first change
   };
   explicit Op(Kind k) : kind(k) {}
   Kind kind;
   RECT rect{};
   int ellipseWidth = 0;
   int ellipseHeight = 0;
   int penStyle = PS_SOLID;
   int penWidth = 1;
   COLORREF penColor = 0;
   COLORREF brushColor = 0;
   COLORREF color = 0;
   int mode = 0;
   FontKind font = FontKind::Text;
   CString text;
   UINT format = 0;
};

// The named rectangles of one preview, for reading back (empty where a part is not drawn).
struct Geometry {
   RECT rect{}; // normalised
   bool shadow = false;
   RECT shadowRect{};
   int spread = 0;
   RECT body{};
   RECT inner{};
   bool stacked = false;
   RECT main{};
   RECT playlist{};
   RECT header{};
   bool content = false; // the content area has room
   RECT contentRect{};
   RECT cover{};
   RECT logoBox{};
   RECT timeRow{};
   RECT seekBar{};
   RECT progress{};
   std::array<RECT, 5> buttons{};
   bool volumeRow = false;
   RECT volumeGlyph{};
   RECT volumeTrack{};
   RECT volumeLevel{};
   RECT titleBox{};
   RECT artistBox{};
   int rowHeight = 0;
   std::vector<RECT> rows;
   LOGFONTW textFont{};
   LOGFONTW titleFont{};
   LOGFONTW iconFont{};
};

struct Input {
   RECT rect{};
   const CPagelatheExtension* settings = nullptr;
   int dpi = 96;                    // LOGPIXELSY of the attribute context
   COLORREF windowColor = 0xFFFFFF; // GetSysColor(COLOR_WINDOW)
   CString iconFamily;              // GetFamilyName(m_IconFont)
   // GetIconFontGlyph for "repeat", m_IconPrevious, m_IconPlay, m_IconNext, "random", "volume-up".
   std::array<CString, 6> glyphs;
};

struct Plan {
   Geometry geometry;
   std::vector<Op> ops;
};

Plan BuildPreview(const Input& input);
// Draws the plan into dc with the settings' logo; leaves the font, background mode and text
// colour as they were and deletes everything it made, also when an exception passes through.
void ReplayPreview(const Plan& plan, CDC& dc, CPagelatheExtension& settings);

// The input Draw builds: the resolution and window colour of the moment, the glyphs looked up.
Input MakeInput(CPagelatheExtension& settings, CDC& dc, const RECT& rect);

} // namespace preview
