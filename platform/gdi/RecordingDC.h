// A device context that draws nothing and writes down every call it receives.
//
// Not in GDI: the test double of this drawing layer. Painting code runs unchanged against it
// (through CDC or the plain calls), and a test reads back the calls in order, each with the
// context's state at that moment, to check geometry, colours, fonts and the restoring of
// selections without looking at pixels. Text measuring still uses real fonts when a
// QGuiApplication runs, so that code which lays text out behaves as it would on screen.
#pragma once

#include "GdiTypes.h"

#include <string>
#include <vector>

// One call as a recording context saw it.
struct GdiRecord {
   std::string call;   // the GDI name: "RoundRect", "Ellipse", "FillRect", "DrawText", "SelectObject", ...
   RECT rect{};        // the shape's, text's or destination's rectangle; BitBlt/StretchBlt: destination
   RECT source{};      // BitBlt/StretchBlt: the source rectangle; ImageList_Draw: image index in left
   int a = 0;          // RoundRect: ellipse width; DrawText: format; SetBkMode: mode; BitBlt: raster op
   int b = 0;          // RoundRect: ellipse height; SelectObject: the kind selected (OBJ_PEN...)
   COLORREF color = 0; // SetTextColor/SetBkColor: the colour set; FillRect: the brush's colour
   std::wstring text;  // DrawText/TextOut: the text
   // The context's state when the call came.
   int penStyle = 0;
   int penWidth = 0;
   COLORREF penColor = 0;
   bool brushNull = false;
   COLORREF brushColor = 0;
   COLORREF textColor = 0;
   int bkMode = 0;
   LOGFONTW font{}; // the selected font's description
   int context = 0; // 0: the recording context; n: the n-th memory context made compatible with it
};

// A new recording context reporting the given resolution. Delete it with DeleteDC. Memory
// contexts made compatible with it record into its list too (GdiRecord::context tells them
// apart) and draw nothing.
HDC CreateRecordingDC(int dpiX = 96, int dpiY = 96);
// The calls recorded so far (empty for any other kind of context).
const std::vector<GdiRecord>& GetRecordedCalls(HDC dc);
void ClearRecordedCalls(HDC dc);
