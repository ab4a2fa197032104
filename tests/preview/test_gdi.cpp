// The drawing layer: GDI's pixel conventions, selection and ownership rules, text, blits, and
// the painter and recording contexts, checked on real pixels of memory contexts.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/PainterDC_p.h"
#include "platform/gdi/RecordingDC.h"
#include "support/MemoryCanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws in known colours on small memory canvases and reads single pixels back, so that an edge
// one pixel off makes a test fail. Surface supplies the canvas for the shape, text and blit tests
// and Face the font descriptions, while the handle, painter and recording tests make contexts of
// their own. Pens, brushes, fonts and bitmaps selected into a context that outlives them are taken
// out again before they are destroyed. The live object and context counts and the system colour
// table are shared by the whole process, so a context left open or a colour left changed in one
// test can break a later one.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A white memory canvas with ways to read its pixels.
class Surface : public MemoryCanvas {
public:
   using MemoryCanvas::MemoryCanvas;
   COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
   // The pixels of row y from x0 to x1 (exclusive) that are not white, as a string of '#' and '.'.
   std::string Row(int y, int x0, int x1, COLORREF ink) const
   {
      std::string s;
      // A pixel that is neither ink nor white becomes '+', so a wrong colour reads differently in
      // a failure from a missing pixel.
      for (int x = x0; x < x1; ++x)
         s += At(x, y) == ink ? '#' : (At(x, y) == kWhite ? '.' : '+');
      return s;
   }
};

TEST(GdiShapes, FillRectLeavesRightAndBottomEdgesOut)
{
   Surface s(10, 10);
   // Right and bottom are exclusive: columns 2 to 5 and rows 3 to 6 are filled, 6 - 2 = 4 pixels
   // across. Row 6 must therefore be red and row 7 white.
   const RECT r{2, 3, 6, 7};
   CBrush brush(kRed);
   s.dc.FillRect(&r, &brush);
   EXPECT_EQ(s.Row(4, 0, 10, kRed), "..####....");
   EXPECT_EQ(s.At(3, 3), kRed);
   EXPECT_EQ(s.At(3, 6), kRed);
   EXPECT_EQ(s.At(3, 7), kWhite);
   EXPECT_EQ(s.At(3, 2), kWhite);
}

TEST(GdiShapes, PenFramesInsideTheRectangleAndBrushFillsTheRest)
{
   // The box covers columns 2 to 9. A pen of 3 kept inside it takes columns 2 to 4 and 7 to 9,
   // which leaves 5 and 6 to the brush; a pen centred on the edge would spill into column 1.
   struct Case {
      const char* name;
      int style, width;
      const char* row; // row 5 from x = 0 to 12 for a rectangle (2, 2)-(10, 10): '#' pen, '+' brush
   } cases[] = {
       {"1-pixel solid pen", PS_SOLID, 1, "..#++++++#.."},
       {"zero width draws one pixel", PS_SOLID, 0, "..#++++++#.."},
       {"inside frame of 3", PS_INSIDEFRAME, 3, "..###++###.."},
       {"null pen: the brush covers the whole shape", PS_NULL, 1, "..++++++++.."},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Each case gets a fresh canvas, so no pixels of the case before can satisfy it.
      Surface s(12, 12);
      CPen pen(c.style, c.width, kRed);
      CBrush brush(kBlue);
      CPen* oldPen = s.dc.SelectObject(&pen);
      CBrush* oldBrush = s.dc.SelectObject(&brush);
      s.dc.Rectangle(2, 2, 10, 10);
      // The pen and brush are declared after the surface and so are destroyed before it; the
      // context must have let go of them by then.
      s.dc.SelectObject(oldPen);
      s.dc.SelectObject(oldBrush);
      std::string row;
      for (int x = 0; x < 12; ++x)
         row += s.At(x, 5) == kRed ? '#' : s.At(x, 5) == kBlue ? '+' : '.';
      EXPECT_EQ(row, c.row);
      // Rows 1 and 10 lie just outside the shape's rows 2 to 9, so the frame may not grow upwards
      // or downwards either.
      EXPECT_EQ(s.At(5, 1), kWhite);
      EXPECT_EQ(s.At(5, 10), kWhite);
   }
}

TEST(GdiShapes, EllipseAndRoundRectStayInTheirBox)
{
   Surface s(120, 80);
   CPen pen(PS_SOLID, 1, kRed);
   CBrush brush(kBlue);
   CPen* oldPen = s.dc.SelectObject(&pen);
   CBrush* oldBrush = s.dc.SelectObject(&brush);
   s.dc.Ellipse(10, 10, 50, 50); // a 40-pixel circle: columns 10 to 49
   EXPECT_EQ(s.At(10, 30), kRed);
   EXPECT_EQ(s.At(49, 30), kRed);
   EXPECT_EQ(s.At(9, 30), kWhite);
   EXPECT_EQ(s.At(50, 30), kWhite);
   EXPECT_EQ(s.At(30, 10), kRed);
   EXPECT_EQ(s.At(30, 49), kRed);
   EXPECT_EQ(s.At(30, 50), kWhite);
   EXPECT_EQ(s.At(30, 30), kBlue);
   EXPECT_EQ(s.At(11, 11), kWhite); // outside the circle, inside its box

   // Still drawn with the red pen and blue brush. The box spans columns 60 to 109 and rows 10 to
   // 59, so 109 and 59 are the last to carry the outline and column 110 stays white.
   s.dc.RoundRect(60, 10, 110, 60, 16, 16); // corner radius 8
   EXPECT_EQ(s.At(60, 35), kRed);
   EXPECT_EQ(s.At(109, 35), kRed);
   EXPECT_EQ(s.At(110, 35), kWhite);
   EXPECT_EQ(s.At(85, 59), kRed);
   EXPECT_EQ(s.At(60, 10), kWhite); // the rounded corner
   EXPECT_EQ(s.At(85, 35), kBlue);
   s.dc.SelectObject(oldPen);
   s.dc.SelectObject(oldBrush);
}

TEST(GdiObjects, SelectObjectReturnsWhatItReplacesAndStockObjectsAreNotCounted)
{
   // Only the difference from this count is checked, since objects made earlier in the process may
   // still be alive.
   const int before = GdiLiveObjectCount();
   {
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
      const HGDIOBJ stockPen = GetStockObject(BLACK_PEN);
      EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stockPen);
      CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
      CPen* first = dc.SelectObject(&red);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->GetSafeHandle(), stockPen);
      // Each selection hands back the object it pushes out: blue replaces red, then the stock pen
      // replaces blue. That leaves both pens unselected before their destructors run.
      EXPECT_EQ(dc.SelectObject(&blue)->GetSafeHandle(), red.GetSafeHandle());
      EXPECT_EQ(dc.SelectObject(first)->GetSafeHandle(), blue.GetSafeHandle());
      // The two pens are the whole increase; fetching and selecting the stock pen added nothing.
      EXPECT_EQ(GdiLiveObjectCount(), before + 2);
      EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // accepted and ignored
      EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);

      // A bitmap stays alive while a context holds it, and goes into one context only.
      CBitmap bitmap;
      bitmap.CreateCompatibleBitmap(&dc, 4, 4);
      CBitmap* oldBitmap = dc.SelectObject(&bitmap);
      ASSERT_NE(oldBitmap, nullptr);
      CDC other;
      other.CreateCompatibleDC(&dc);
      EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
      // Deletion fails while dc holds the bitmap. Once dc takes its old bitmap back, the same
      // handle can go into the other context.
      EXPECT_FALSE(DeleteObject(bitmap.GetSafeHandle()));
      dc.SelectObject(oldBitmap);
      // The bitmap pushed out here has the same handle as the one dc gave back, so both contexts
      // started with the same default bitmap.
      EXPECT_EQ(other.SelectObject(&bitmap)->GetSafeHandle(), oldBitmap->GetSafeHandle());
      other.DeleteDC(); // releases the bitmap too
   }
   // Checked after the block, when the destructors have run: a pen or bitmap whose deletion was
   // refused would still be counted.
   EXPECT_EQ(GdiLiveObjectCount(), before);
   // Unlike the object count this one is absolute, so it also fails if an earlier test left a
   // context open.
   EXPECT_EQ(GdiLiveDCCount(), 0);
}

TEST(GdiObjects, StaleAndForeignHandlesAreRefused)
{
   HDC dc = CreateCompatibleDC(nullptr);
   HPEN pen = CreatePen(PS_SOLID, 1, kRed);
   ASSERT_TRUE(DeleteObject(pen));
   EXPECT_EQ(SelectObject(dc, pen), nullptr);
   EXPECT_FALSE(DeleteObject(pen));
   // The address of a local variable is a non-null pointer that no create call returned, so a null
   // check alone would not refuse it.
   int local = 0;
   EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(&local)), nullptr);
   EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
   // After the first deletion the handle is dead, and each call reports that in its own way:
   // FALSE, CLR_INVALID or a null wrapper.
   EXPECT_TRUE(DeleteDC(dc));
   EXPECT_FALSE(DeleteDC(dc));
   EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
   EXPECT_EQ(CDC::FromHandle(dc), nullptr);
}

TEST(GdiContext, AttributesAndResolution)
{
   CDC dc;
   dc.CreateCompatibleDC(nullptr);
   EXPECT_EQ(dc.GetBkMode(), OPAQUE);
   EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
   // An unknown mode returns 0 and must leave the mode at TRANSPARENT; the check after RestoreDC
   // below depends on that.
   EXPECT_EQ(dc.SetBkMode(7), 0);
   EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
   EXPECT_EQ(dc.SetTextColor(kRed), RGB(0, 0, 0));
   EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
   // Changes one capability of this context only: the vertical resolution becomes 144 while the
   // horizontal one stays at 96.
   EXPECT_TRUE(GdiSetDeviceCaps(dc, LOGPIXELSY, 144));
   EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 144);
   EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
   CDC child;
   child.CreateCompatibleDC(&dc);
   EXPECT_EQ(child.GetDeviceCaps(LOGPIXELSY), 144); // compatible: the same device

   // The state saved here has red text and a transparent background. Restoring discards the saved
   // level, so a second restore to the same level fails.
   const int level = dc.SaveDC();
   dc.SetTextColor(kBlue);
   dc.SetBkMode(OPAQUE);
   EXPECT_TRUE(dc.RestoreDC(level));
   EXPECT_EQ(dc.GetTextColor(), kRed);
   EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
   EXPECT_FALSE(dc.RestoreDC(level));

   // The temporary wrapper is the same for the same handle, and dies with the context.
   EXPECT_EQ(CDC::FromHandle(dc), CDC::FromHandle(dc));
   EXPECT_EQ(CDC::FromHandle(dc)->GetSafeHdc(), dc.GetSafeHdc());
}

TEST(GdiContext, SystemColoursCanBeChanged)
{
   EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
   EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
   EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
   const int index = COLOR_WINDOW;
   const COLORREF grey = RGB(200, 200, 200);
   ASSERT_TRUE(SetSysColors(1, &index, &grey));
   EXPECT_EQ(GetSysColor(COLOR_WINDOW), grey);
   Surface s(4, 4);
   const RECT r{0, 0, 4, 4};
   FillRect(s.dc, &r, GetSysColorBrush(COLOR_WINDOW));
   EXPECT_EQ(s.At(1, 1), grey);
   // The 1 is added so that colour index 0 does not turn into a null brush handle.
   FillRect(s.dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)); // USER's colour-index form
   EXPECT_EQ(s.At(1, 1), RGB(240, 240, 240));
   const COLORREF white = RGB(255, 255, 255);
   // The colour table outlives this test, so white is put back; otherwise the window colour would
   // stay grey for whatever runs next in the process.
   SetSysColors(1, &index, &white);
}

// A negative height asks for the size of the characters themselves, a positive one for the whole
// line cell. The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a
// face name that is too long is cut but still ends in a null.
LOGFONTW Face(const wchar_t* face, LONG height, LONG weight = FW_NORMAL)
{
   LOGFONTW lf{};
   lf.lfHeight = height;
   lf.lfWeight = weight;
   wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
   return lf;
}

TEST(GdiText, FacesResolveThroughTheSystemsSubstitution)
{
   QFont arial("Arial");
   // The numbers below hold only where the system substitutes Liberation Sans for Arial. If this
   // line fails, look at the installed fonts before the drawing code.
   EXPECT_EQ(QFontInfo(arial).family(), "Liberation Sans"); // the premise of the metric twin
   CFont font;
   const LOGFONTW lf = Face(L"Arial", -13);
   ASSERT_TRUE(font.CreateFontIndirect(&lf));
   LOGFONTW back{};
   ASSERT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONTW)));
   EXPECT_EQ(back.lfHeight, -13);
   // The font reports the face that was asked for, not the one that was substituted.
   EXPECT_STREQ(back.lfFaceName, L"Arial");

   Surface s(60, 30);
   CFont* old = s.dc.SelectObject(&font);
   TEXTMETRICW tm{};
   ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
   EXPECT_EQ(tm.tmHeight, 15); // Liberation Sans at 13 px: ascent 12 + descent 3
   const SIZE extent = s.dc.GetTextExtent(CString(L"0000"));
   // At 13 pixels a digit is about 7.2 wide, so four come to 28.8; with the tolerance of 1, a
   // width of 28 or 29 passes.
   EXPECT_NEAR(extent.cx, 4 * 7.2, 1); // tabular digits of 0.556 em
   EXPECT_EQ(extent.cy, 15);
   s.dc.SelectObject(old);
}

TEST(GdiText, IconFontDrawsItsGlyph)
{
   Surface s(40, 40);
   CFont font;
   const LOGFONTW lf = Face(L"FontAwesome", -18);
   font.CreateFontIndirect(&lf);
   CFont* old = s.dc.SelectObject(&font);
   s.dc.SetBkMode(TRANSPARENT);
   s.dc.SetTextColor(RGB(0, 0, 0));
   RECT box{0, 0, 40, 40};
   s.dc.DrawText(CString(L"\xF04B"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
   s.dc.SelectObject(old);
   // The play triangle: solid in the middle of the box, with its point to the right.
   EXPECT_EQ(s.At(18, 20), RGB(0, 0, 0));
   EXPECT_EQ(s.At(2, 2), kWhite);
   // This point is above and to the right of the middle. It is white beside a triangle pointing
   // right, but would be inked by a solid block of similar size.
   EXPECT_EQ(s.At(24, 12), kWhite);
}

TEST(GdiText, DrawTextPlacesAlignsMeasuresAndElides)
{
   Surface s(200, 40);
   CFont font;
   const LOGFONTW lf = Face(L"Arial", -13);
   font.CreateFontIndirect(&lf);
   CFont* old = s.dc.SelectObject(&font);
   s.dc.SetBkMode(TRANSPARENT);
   const SIZE digits = s.dc.GetTextExtent(CString(L"03:45"));

   // The rectangle starts empty at (10, 5). Measuring keeps that corner and moves right and bottom
   // out by the text's extent, and the return value is the height.
   RECT calc{10, 5, 10, 5};
   EXPECT_EQ(s.dc.DrawText(CString(L"03:45"), &calc, DT_SINGLELINE | DT_CALCRECT), digits.cy);
   EXPECT_EQ(calc.right, 10 + digits.cx);
   EXPECT_EQ(calc.bottom, 5 + digits.cy);
   EXPECT_EQ(s.At(12, 10), kWhite); // calculating draws nothing

   // Right-aligned: ink reaches close to the right edge and never past it.
   RECT right{0, 0, 100, 18};
   s.dc.DrawText(CString(L"03:45"), &right, 0x826);
   // Both ranges leave their end out. Anything not white counts as ink, so the pale edge pixels of
   // smoothed text are found too.
   auto inkIn = [&](int x0, int x1, int y0, int y1) {
      for (int y = y0; y < y1; ++y)
         for (int x = x0; x < x1; ++x)
            if (s.At(x, y) != kWhite)
               return true;
      return false;
   };
   EXPECT_TRUE(inkIn(96, 100, 0, 18));
   EXPECT_FALSE(inkIn(100, 200, 0, 40));
   // Nothing may appear left of 100 minus the measured width, so the drawn text is no wider than
   // GetTextExtent said.
   EXPECT_FALSE(inkIn(0, 100 - digits.cx, 0, 40));

   // An over-long text ends in "..." inside its box, and is clipped to it.
   RECT narrow{0, 20, 40, 38};
   s.dc.DrawText(CString(L"Infinite Channels"), &narrow, 0x8824);
   EXPECT_TRUE(inkIn(0, 40, 20, 38));
   EXPECT_FALSE(inkIn(40, 200, 20, 40));
   s.dc.SelectObject(old);

   // Prefix processing drops a single "&"; "&&" shows one.
   s.dc.SelectObject(&font);
   RECT r1{0, 0, 0, 0}, r2{0, 0, 0, 0};
   s.dc.DrawText(CString(L"&Play"), &r1, DT_SINGLELINE | DT_CALCRECT);
   s.dc.DrawText(CString(L"Play"), &r2, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
   // The widths agree only if the "&" is left out of the measurement as well as the drawing.
   EXPECT_EQ(r1.right, r2.right);
   s.dc.SelectObject(old);
}

TEST(GdiBlit, BitBltStretchBltAndTransparentImages)
{
   Surface s(40, 40);
   CBrush red(kRed);
   const RECT square{0, 0, 4, 4};
   s.dc.FillRect(&square, &red);

   CDC memory;
   memory.CreateCompatibleDC(&s.dc);
   CBitmap bitmap;
   // Made compatible with the canvas rather than with the new memory context: in GDI a fresh
   // memory context holds a monochrome bitmap, and one compatible with it could not keep the red.
   bitmap.CreateCompatibleBitmap(&s.dc, 4, 4);
   CBitmap* old = memory.SelectObject(&bitmap);
   memory.BitBlt(0, 0, 4, 4, &s.dc, 0, 0, SRCCOPY);
   EXPECT_EQ(memory.GetPixel(3, 3), kRed);
   // The 4 by 4 square doubles to 8 by 8 at (10, 10), so 17 is the last red column and 18 is white
   // again.
   s.dc.StretchBlt(10, 10, 8, 8, &memory, 0, 0, 4, 4, SRCCOPY);
   EXPECT_EQ(s.At(10, 10), kRed);
   EXPECT_EQ(s.At(17, 17), kRed);
   EXPECT_EQ(s.At(18, 17), kWhite);
   memory.SelectObject(old);

   // An image list keyed on silver draws only its other pixels.
   CBitmap source;
   source.CreateCompatibleBitmap(&s.dc, 2, 1);
   {
      CDC paint;
      paint.CreateCompatibleDC(&s.dc);
      CBitmap* was = paint.SelectObject(&source);
      paint.SetPixel(0, 0, RGB(192, 192, 192));
      paint.SetPixel(1, 0, kBlue);
      // Takes the source out of its context, so that no context holds it when the image list reads
      // it.
      paint.SelectObject(was);
   }
   CImageList list;
   list.Create(2, 1, ILC_COLOR32 | ILC_MASK, 0, 1);
   ASSERT_EQ(list.Add(&source, RGB(192, 192, 192)), 0);
   // Drawn at x = 1, the silver pixel falls on column 1 and leaves the canvas white, while the
   // blue one lands on column 2.
   ASSERT_TRUE(ImageList_Draw(list, 0, s.dc, 1, 30, ILD_TRANSPARENT));
   EXPECT_EQ(s.At(1, 30), kWhite);
   EXPECT_EQ(s.At(2, 30), kBlue);
}

TEST(GdiPainter, PaintsOntoAPainterAndLeavesItAsItWas)
{
   QImage image(20, 20, QImage::Format_RGB32);
   image.fill(Qt::white);
   QPainter painter(&image);
   painter.setPen(QPen(Qt::green, 5));
   painter.translate(5, 5);
   {
      // The inner block ends the context's use of the painter; only then can the painter's own pen
      // and translation be checked.
      CPainterDC dc(&painter, 120);
      ASSERT_NE(dc.GetSafeHdc(), nullptr);
      EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 120);
      dc.FillSolidRect(0, 0, 3, 3, kRed);
      EXPECT_EQ(dc.GetPixel(0, 0), kRed); // read through the painter's translation
      CPen pen(PS_SOLID, 1, kBlue);
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(0, 10);
      dc.LineTo(4, 10);
      dc.SelectObject(old);
   }
   EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
   EXPECT_EQ(painter.pen().width(), 5);
   EXPECT_EQ(painter.transform().dx(), 5);
   painter.end();
   // The painter's shift of 5 applies to what the context drew: its (0, 0) is image pixel (5, 5),
   // and the line from (0, 10) to (4, 10) covers image columns 5 to 8 of row 15.
   EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
   EXPECT_EQ(image.pixel(8, 5), qRgb(255, 255, 255));
   EXPECT_EQ(image.pixel(8, 15), qRgb(0, 0, 255));
   EXPECT_EQ(image.pixel(9, 15), qRgb(255, 255, 255)); // LineTo leaves the end point out
   EXPECT_EQ(CreatePainterDC(nullptr), nullptr);
   EXPECT_EQ(GdiLiveDCCount(), 0);
}

TEST(GdiRecording, RecordsCallsWithTheStateTheyWereMadeIn)
{
   HDC dc = CreateRecordingDC(120, 120);
   {
      CDC* cdc = CDC::FromHandle(dc);
      CPen pen(PS_INSIDEFRAME, 3, kRed);
      CBrush brush(kBlue);
      CPen* oldPen = cdc->SelectObject(&pen);
      CBrush* oldBrush = cdc->SelectObject(&brush);
      cdc->RoundRect(1, 2, 30, 40, 16, 16);
      cdc->SelectObject(oldPen);
      cdc->SelectObject(oldBrush);
      CDC memory;
      memory.CreateCompatibleDC(cdc);
      memory.FillSolidRect(0, 0, 2, 2, kRed);
   }
   const auto& calls = GetRecordedCalls(dc);
   // Selections are recorded too: the pen and brush are calls 0 and 1, which puts RoundRect at 2,
   // and putting the old ones back gives 3 and 4.
   ASSERT_EQ(calls.size(), 7u);
   EXPECT_EQ(calls[2].call, "RoundRect");
   EXPECT_EQ(calls[2].rect.right, 30);
   EXPECT_EQ(calls[2].a, 16);
   EXPECT_EQ(calls[2].penStyle, PS_INSIDEFRAME);
   EXPECT_EQ(calls[2].penWidth, 3);
   EXPECT_EQ(calls[2].brushColor, kBlue);
   EXPECT_EQ(calls[4].penStyle, PS_SOLID); // the stock pen is back
   EXPECT_EQ(calls[6].call, "FillRect");
   // Drawing on the memory context lands in the recording of the context it was made from, and the
   // context number tells the two apart. FillSolidRect is recorded as a FillRect with its colour.
   EXPECT_EQ(calls[6].context, 1);
   EXPECT_EQ(calls[6].color, kRed);
   // The list held by reference above belongs to the recording, so it is read before this call and
   // not after. Asking again with the dead handle gives an empty list.
   DeleteDC(dc);
   EXPECT_TRUE(GetRecordedCalls(dc).empty());
}

} // namespace
