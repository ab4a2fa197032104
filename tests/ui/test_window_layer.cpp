// The window layer's text templates and layout from dialog units.
#include "UiTest.h"

#include "platform/wnd/DialogTemplate_p.h"
#include "ui/Resource.h"

#include <QApplication>

using namespace uitest;

namespace {

TEST(DialogTemplate, ReadsHeaderAndEveryStatementKind)
{
   // The raw string hands the doubled quotes to the parser unchanged, so the caption also tests
   // that "" inside quoted text becomes one quote.
   const char* text = R"(// a comment line
12 DIALOGEX 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Say ""hi"""
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Name:", IDC_STATIC, 7, 8, 40, 12, SS_CENTERIMAGE   // trailing comment
    EDITTEXT 100, 50, 8, 100, 12, ES_AUTOHSCROLL | NOT WS_BORDER
    DEFPUSHBUTTON "OK", IDOK, 90, 80, 50, 14
    GROUPBOX "Box", -1, 2, 2, 196, 60
    COMBOBOX 101, 50, 30, 60, 100, CBS_DROPDOWNLIST | CBS_SORT
    CONTROL "", 102, "msctls_updown32", UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 150, 8, 10, 12
END
)";
   auto t = wnd::ParseDialogTemplate(text);
   ASSERT_TRUE(t);
   EXPECT_EQ(t->cx, 200);
   EXPECT_EQ(t->cy, 100);
   EXPECT_EQ(t->caption, "Say \"hi\"");
   EXPECT_EQ(t->fontPoints, 8);
   // Controls keep the order of their statements, so index 0 is the LTEXT and index 5 the CONTROL.
   // The checks below rely on that order.
   ASSERT_EQ(t->controls.size(), 6u);
   EXPECT_EQ(t->controls[0].id, IDC_STATIC);
   EXPECT_TRUE(t->controls[0].style & SS_CENTERIMAGE);
   // NOT has to take away a style that the statement would otherwise give. WS_TABSTOP, checked
   // next, is not in the text, so it has to come from the EDITTEXT defaults.
   EXPECT_FALSE(t->controls[1].style & WS_BORDER);
   EXPECT_TRUE(t->controls[1].style & WS_TABSTOP);
   EXPECT_EQ(t->controls[2].id, IDOK);
   // Button types are numbers in the low style bits, not separate flags, so they are compared
   // after masking.
   EXPECT_EQ(t->controls[2].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
   EXPECT_EQ(t->controls[3].style & BS_TYPEMASK, BS_GROUPBOX);
   EXPECT_TRUE(t->controls[4].style & CBS_SORT);
   EXPECT_EQ(t->controls[5].className, "msctls_updown32");
   // CONTROL puts its style before the geometry. A height of 12 shows that the four numbers after
   // the style were read in the right order.
   EXPECT_EQ(t->controls[5].cy, 12);
}

TEST(DialogTemplate, RefusesBrokenText)
{
   // Each text breaks one rule. Those without a note are empty text, an unknown style name, an
   // unknown statement and a statement after END.
   const char* cases[] = {
       "",
       "DIALOGEX 0, 0, 10\nBEGIN\nEND\n",                           // three numbers
       "DIALOGEX 0, 0, 10, 10\nBEGIN\n",                            // no END
       "DIALOGEX 0, 0, 10, 10\nBEGIN\nLTEXT \"a\", 1, 2, 3\nEND\n", // short geometry
       "DIALOGEX 0, 0, 10, 10\nBEGIN\nEDITTEXT 1, 2, 3, 4, 5, WS_MADEUP\nEND\n",
       "DIALOGEX 0, 0, 10, 10\nCAPTION \"open\nBEGIN\nEND\n", // unterminated text
       "DIALOGEX 0, 0, 10, 10\nBEGIN\nWIDGET 1, 2, 3, 4, 5\nEND\n",
       "DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\nLTEXT \"late\", 1, 2, 3, 4, 5\n",
   };
   for (const char* c : cases)
      EXPECT_FALSE(wnd::ParseDialogTemplate(c)) << c;
}

TEST(DialogTemplate, TheModuleTemplatesAreAllReadable)
{
   for (unsigned id : {IDD_TRACKS, IDD_SETTINGS, IDD_TRACK, IDD_LABELS}) {
      auto t = wnd::LoadDialogTemplate(AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_DIALOG), id);
      ASSERT_TRUE(t) << id;
      EXPECT_EQ(t->fontFace, "MS Sans Serif");
   }
   // The loop has already asserted that this id loads, so the result is used directly. Adding or
   // removing a control in the settings template means changing this sum.
   EXPECT_EQ(wnd::LoadDialogTemplate(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG), IDD_SETTINGS)
                 ->controls.size(),
             6u + 28u + 8u + 4u + 34u);
}

TEST(DialogUnits, FollowTheDialogFontsBaseUnits)
{
   StartApplication();
   const wnd::DialogFont f = wnd::MakeDialogFont("MS Sans Serif", 8);
   // 8 points at 96 pixels per inch is an 11-pixel font, about 6 by 13 base units.
   EXPECT_EQ(f.font.pixelSize(), 11);
   // The base units depend on the font the machine really supplies, so a range is accepted here
   // and the later checks use the measured values.
   EXPECT_GE(f.baseX, 5);
   EXPECT_LE(f.baseX, 7);
   EXPECT_GE(f.baseY, 12);
   EXPECT_LE(f.baseY, 14);
   QWidget surface;
   auto t = wnd::ParseDialogTemplate("DIALOGEX 0, 0, 40, 16\nFONT 8, \"MS Sans Serif\"\nBEGIN\n"
                                     "EDITTEXT 9, 4, 8, 20, 8\nEND\n");
   ASSERT_TRUE(t);
   const QSize size = wnd::BuildControls(&surface, *t);
   // Four horizontal units make one baseX and eight vertical units one baseY. With base units of 6
   // by 13, 40 by 16 units become 60 by 26 pixels.
   EXPECT_EQ(size, QSize(MulDiv(40, f.baseX, 4), MulDiv(16, f.baseY, 8)));
   QWidget* edit = Control(&surface, 9);
   ASSERT_NE(edit, nullptr);
   EXPECT_EQ(edit->geometry(), QRect(f.baseX, f.baseY, MulDiv(20, f.baseX, 4), f.baseY));
}

// A window that counts the WM_PAINT messages it handles.
class PaintCounter : public CWnd {
public:
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
   {
      // The paint context is created although nothing is drawn: on Windows, beginning a paint is
      // what validates the window and stops further WM_PAINT messages.
      if (message == WM_PAINT) {
         CPaintDC dc(this);
         ++paints;
         return 0;
      }
      return CWnd::WindowProc(message, wParam, lParam);
   }
   int paints = 0;
};

// As on Windows: a client context repaints nothing when released; a window is painted once it
// is invalidated, at once with UpdateWindow.
TEST(WindowPainting, OnlyInvalidationRepaints)
{
   StartApplication();
   PaintCounter window;
   ASSERT_TRUE(window.CreateEx(0, L"PaintCounter", L"", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, 0));
   // Showing the window causes paints of its own. They are handled here, before the count is taken
   // as the baseline.
   QApplication::processEvents();
   const int before = window.paints;
   {
      CClientDC dc(&window);
      dc.FillSolidRect(0, 0, 10, 10, 0x0000FF);
   }
   HDC dc = GetDC(window.m_hWnd);
   ReleaseDC(window.m_hWnd, dc);
   EXPECT_EQ(window.paints, before);
   window.Invalidate(FALSE);
   // UpdateWindow paints before it returns, so the count can be checked without running the event
   // loop again.
   window.UpdateWindow();
   EXPECT_EQ(window.paints, before + 1);
   window.DestroyWindow();
}

} // namespace
