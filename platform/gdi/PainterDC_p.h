// A device context that paints onto a QPainter someone else owns.
//
// For the window layer: a widget's paintEvent opens a QPainter and hands it to code written
// against GDI (owner-drawn buttons, the colour picker's popup) as an HDC or a CDC. Everything
// drawn through the context goes to that painter, in the painter's coordinates; the painter's
// own pen, brush, font, clip and render hints are saved on creation and put back on release,
// so the widget's painting is not disturbed. GetPixel, and BitBlt or StretchBlt reading from
// this context, see pixels only when the painter paints on a QImage.
//
//    void ColorButton::paintEvent(QPaintEvent*)
//    {
//       QPainter painter(this);
//       CPainterDC dc(&painter);          // or: HDC dc = CreatePainterDC(&painter); ... ReleasePainterDC(dc);
//       dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
//       OwnerDraw(&dc);                   // code that takes a CDC*
//    }
//
// The resolution reported by GetDeviceCaps(LOGPIXELSX/LOGPIXELSY) is the painter device's
// logical DPI, or the given one when not zero.
#pragma once

#include "DeviceContext.h"

class QPainter;

// A context drawing onto painter (which must outlive it); null when painter is null or not active.
HDC CreatePainterDC(QPainter* painter, int dpi = 0);
// Ends the context and restores the painter's state; the same as DeleteDC on it.
BOOL ReleasePainterDC(HDC dc);

// A CDC over a painter for the length of a scope.
class CPainterDC : public CDC {
public:
   explicit CPainterDC(QPainter* painter, int dpi = 0) { Attach(CreatePainterDC(painter, dpi)); }
};
