// The colour picker and its popup: the messages it sends its parent after real mouse and key
// events, the table, the keyboard's wrap-arounds, placement and resolution scaling.
#include "UiTest.h"
#include "ui/ColorPicker.h"

#include "platform/wnd/CommonDialogs.h"

#include <QApplication>
#include <QPushButton>

#include <set>
#include <sstream>

using namespace uitest;

namespace {

// One picker notification as the parent received it. The defaulted comparison lets whole logs be
// compared as vectors, and the field order matters because the tests build these as {message,
// colour, id}.
struct Message {
   UINT message;
   COLORREF color;
   LPARAM id;
   bool operator==(const Message&) const = default;
};

// Makes a failed comparison readable; a message outside the picker's five is shown as its decimal
// number.
std::string Name(UINT m)
{
   switch (m) {
   case WM_COLORPICKER_CHANGING:
      return "CHANGING";
   case WM_COLORPICKER_DROPDOWN:
      return "DROPDOWN";
   case WM_COLORPICKER_CLOSEUP:
      return "CLOSEUP";
   case WM_COLORPICKER_SELECTED:
      return "SELECTED";
   case WM_COLORPICKER_CANCELLED:
      return "CANCELLED";
   default:
      return std::to_string(m);
   }
}

// Lays a log out one message to a line for failure texts. Colours print as COLORREF values,
// blue-green-red and without leading zeros, so kRed shows as #ff. The switch back to std::dec is
// needed because std::hex sticks: id 77 would otherwise print as 4d.
std::string Lines(const std::vector<Message>& messages)
{
   std::ostringstream out;
   for (const Message& m : messages)
      out << "  " << Name(m.message) << " #" << std::hex << m.color << " id " << std::dec << m.id << "\n";
   return out.str();
}

// A window that keeps the picker messages it is sent, in order.
class Recorder : public CWnd {
public:
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
   {
      // The range test relies on the picker's message numbers being contiguous, with CHANGING the
      // lowest and CANCELLED the highest. A new message outside those bounds would go to CWnd and
      // be missing from the log.
      if (message >= WM_COLORPICKER_CHANGING && message <= WM_COLORPICKER_CANCELLED) {
         messages.push_back({message, COLORREF(wParam), lParam});
         return TRUE;
      }
      return CWnd::WindowProc(message, wParam, lParam);
   }
   // Grows until a test clears it. GoogleTest builds a new fixture for each test, so a log starts
   // empty there, but a second opening within one test adds to the first.
   std::vector<Message> messages;
};

// The control id given to the picker's button, which comes back as the id of the messages the
// parent receives.
constexpr int kId = 77;
// A COLORREF keeps red in its low byte, so this is pure red and 0xFF0000 further down is blue.
constexpr COLORREF kRed = 0x0000FF; // "Red", cell 4 * 14 + 5
constexpr int kRedCell = 61;

// Gives each test a parent that logs messages and a picker on a child button of it, starting on
// red. The popup is then driven with synthetic mouse and key events, and the log, the colour and
// the hot cell are checked.
class ColorPickerTest : public testing::Test {
protected:
   static void SetUpTestSuite() { StartApplication(); }

   void SetUp() override
   {
      // The responder outlives a single test, so it is cleared here and again in TearDown;
      // otherwise a canned dialog answer could leak into the next test.
      SetCommonDialogResponder(nullptr);
      Open(100, 100);
   }
   void TearDown() override
   {
      // The picker goes before the parent because its button is the parent's child window.
      picker.DestroyWindow();
      parent.DestroyWindow();
      SetCommonDialogResponder(nullptr);
   }

   // Kept apart from SetUp so that a test can destroy both windows and rebuild them elsewhere on
   // the screen. The picker takes over an existing plain button, 10 pixels in from the parent's
   // corner, and begins on a colour that is in the table.
   void Open(int x, int y)
   {
      ASSERT_TRUE(parent.CreateEx(0, L"Recorder", L"", WS_POPUP | WS_VISIBLE, x, y, 200, 60, nullptr, 0));
      HWND button = wnd::CreateControl(wnd::WidgetOf(parent.m_hWnd), wnd::Kind::Button, "", kId,
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP, QRect(10, 10, 120, 20));
      ASSERT_TRUE(picker.SubclassWindow(button));
      picker.SetColor(kRed);
   }

   // Opens the popup and returns its widget, or null if none appeared. The click returns while the
   // popup is still open, so the test can go on to send it events.
   QWidget* ClickPicker()
   {
      QTest::mouseClick(wnd::WidgetOf(picker.m_hWnd), Qt::LeftButton);
      return OpenPopup();
   }
   // Goes from the Qt widget through its window record and handle to the C++ object, and yields
   // null if that object is of another class. A test that reopens the popup looks the object up
   // again.
   CColorPickerPopup* PopupObject(QWidget* popup)
   {
      return dynamic_cast<CColorPickerPopup*>(CWnd::FromHandlePermanent(wnd::HandleOf(wnd::RecordOf(popup))));
   }
   static QPoint Center(const RECT& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

   // Compares the entire log since the start or the last clear, so an extra, missing or reordered
   // message fails as surely as a wrong colour.
   void ExpectMessages(const std::vector<Message>& expected)
   {
      EXPECT_EQ(parent.messages, expected) << "expected:\n" << Lines(expected) << "actual:\n" << Lines(parent.messages);
   }

   // Declared before the picker, so it is destroyed after it.
   Recorder parent;
   CColorPicker picker;
};

TEST_F(ColorPickerTest, PickerSizesItselfAndPutsTheArrowAtTheRight)
{
   RECT r;
   picker.GetClientRect(&r);
   // The button was created 20 high; the picker has made itself 21 and kept its width of 120. The
   // arrow box is 17 square inside a 2-pixel edge, so it spans 99 to 118 across and 2 to 19 down.
   EXPECT_EQ(RectHeight(r), 21); // 17 + 2 * 2
   EXPECT_EQ(RectWidth(r), 120);
   const RECT arrow = picker.GetArrowBox();
   EXPECT_EQ(arrow.left, 120 - 2 - 17);
   EXPECT_EQ(arrow.right, 118);
   EXPECT_EQ(arrow.top, 2);
   EXPECT_EQ(arrow.bottom, 19);
}

TEST_F(ColorPickerTest, ClickingACellSelectsItsColour)
{
   QWidget* popup = ClickPicker();
   ASSERT_NE(popup, nullptr);
   EXPECT_TRUE(picker.IsPopupOpen());
   CColorPickerPopup* p = PopupObject(popup);
   // Cells are numbered row by row, 14 to a row, so row 4, column 1 is cell 57.
   const QPoint blue = Center(p->GetCellRect(4 * 14 + 1)); // "Blue"
   QTest::mouseMove(popup, blue);
   QTest::mousePress(popup, Qt::LeftButton, {}, blue);
   QTest::mouseRelease(popup, Qt::LeftButton, {}, blue);
   EXPECT_EQ(OpenPopup(), nullptr);
   EXPECT_FALSE(picker.IsPopupOpen());
   EXPECT_EQ(picker.GetColor(), 0xFF0000u);
   // Only the move onto the cell sends CHANGING; press and release on the same cell add none.
   // CLOSEUP already carries the final colour and comes before SELECTED.
   ExpectMessages({{WM_COLORPICKER_DROPDOWN, kRed, kId},
                   {WM_COLORPICKER_CHANGING, 0xFF0000, kId},
                   {WM_COLORPICKER_CLOSEUP, 0xFF0000, kId},
                   {WM_COLORPICKER_SELECTED, 0xFF0000, kId}});
}

// Counts the paint events a widget receives.
class PaintEvents : public QObject {
public:
   // Returning false lets the event through, so the popup still paints while it is being counted.
   bool eventFilter(QObject*, QEvent* event) override
   {
      count += event->type() == QEvent::Paint;
      return false;
   }
   int count = 0;
};

TEST_F(ColorPickerTest, TheHotCellIsPaintedAsSoonAsItMoves)
{
   QWidget* popup = ClickPicker();
   ASSERT_NE(popup, nullptr);
   CColorPickerPopup* p = PopupObject(popup);
   // Flushes the paints left over from opening, so that the count covers only what the move
   // causes.
   QApplication::processEvents();
   PaintEvents paints;
   popup->installEventFilter(&paints);
   QTest::mouseMove(popup, Center(p->GetCellRect(3)));
   EXPECT_EQ(p->GetHotIndex(), 3);
   // The test makes no event loop pass of its own between the move and this check. At least one
   // paint is asked for, as the exact number does not matter.
   EXPECT_GE(paints.count, 1);
   paints.count = 0;
   QTest::keyClick(popup, Qt::Key_Right);
   EXPECT_EQ(p->GetHotIndex(), 4);
   EXPECT_GE(paints.count, 1);
   popup->removeEventFilter(&paints);
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, ReleasingOverTheMarginConfirmsAndOutsideCancels)
{
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   QTest::mouseMove(popup, Center(p->GetCellRect(0)));
   // The margin is 2 pixels wide, so (1,1) lies outside the cells; cell 0 stays hot and its black
   // is taken.
   QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(1, 1)); // the margin: the last hot colour
   EXPECT_EQ(picker.GetColor(), 0u);

   // Black is now the picker's colour, so the second log must start and end with 0.
   parent.messages.clear();
   popup = ClickPicker();
   p = PopupObject(popup);
   QTest::mouseMove(popup, Center(p->GetCellRect(5)));
   // Left of and below the popup: the hot brown is dropped, and both closing messages report the
   // colour from before the opening.
   QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-40, popup->height() + 40));
   EXPECT_EQ(OpenPopup(), nullptr);
   EXPECT_EQ(picker.GetColor(), 0u);
   ExpectMessages({{WM_COLORPICKER_DROPDOWN, 0, kId},
                   {WM_COLORPICKER_CHANGING, 0x2A2AA5, kId}, // "Brown"
                   {WM_COLORPICKER_CLOSEUP, 0, kId},
                   {WM_COLORPICKER_CANCELLED, 0, kId}});
}

TEST_F(ColorPickerTest, ConfirmingTheSameColourStillNotifies)
{
   QWidget* popup = ClickPicker();
   QTest::keyClick(popup, Qt::Key_Return); // nothing hot: the colour it opened with
   // No CHANGING appears because nothing became hot, yet SELECTED is sent although the colour is
   // the same.
   ExpectMessages({{WM_COLORPICKER_DROPDOWN, kRed, kId},
                   {WM_COLORPICKER_CLOSEUP, kRed, kId},
                   {WM_COLORPICKER_SELECTED, kRed, kId}});
}

TEST_F(ColorPickerTest, EscapeCancelsWithTheInitialColour)
{
   QWidget* popup = ClickPicker();
   QTest::keyClick(popup, Qt::Key_Down);
   QTest::keyClick(popup, Qt::Key_Down); // cell 0
   QTest::keyClick(popup, Qt::Key_Escape);
   EXPECT_EQ(picker.GetColor(), kRed);
   ExpectMessages({{WM_COLORPICKER_DROPDOWN, kRed, kId},
                   {WM_COLORPICKER_CHANGING, kRed, kId}, // the box reports the initial colour
                   {WM_COLORPICKER_CHANGING, 0, kId},
                   {WM_COLORPICKER_CLOSEUP, kRed, kId},
                   {WM_COLORPICKER_CANCELLED, kRed, kId}});
}

// Hot index -1 means nothing, -2 the More Colors box, and 0 to 139 the cells. The box acts as a
// stop between cell 139 and cell 0, and the first arrow key lands on it whatever its direction. In
// the last case, Down three times gives -2, 0 and 14, and Left then gives 13.
TEST_F(ColorPickerTest, ArrowKeysWrapThroughTheBox)
{
   const struct {
      const char* name;
      std::vector<Qt::Key> keys;
      int hot;
   } cases[] = {
       {"first key makes the box hot", {Qt::Key_Left}, -2},
       {"right from the box is cell 0", {Qt::Key_Right, Qt::Key_Right}, 0},
       {"left from cell 0 is the box", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, -2},
       {"up from the box is cell 139", {Qt::Key_Up, Qt::Key_Up}, 139},
       {"left from the box is cell 139", {Qt::Key_Down, Qt::Key_Left}, 139},
       {"right past 139 is the box, then 0", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right}, 0},
       {"down from row 9 is the box", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, -2},
       {"up from row 0 is the box", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, -2},
       {"left at column 0 goes to the previous row", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left}, 13},
   };
   // Each case needs a newly opened popup, since the first key counts from nothing being hot.
   // Escape leaves the picker's colour unchanged for the next case.
   for (const auto& c : cases) {
      QWidget* popup = ClickPicker();
      ASSERT_NE(popup, nullptr) << c.name;
      CColorPickerPopup* p = PopupObject(popup);
      for (Qt::Key key : c.keys)
         QTest::keyClick(popup, key);
      EXPECT_EQ(p->GetHotIndex(), c.hot) << c.name;
      QTest::keyClick(popup, Qt::Key_Escape);
   }
}

TEST_F(ColorPickerTest, RightFromColumnThirteenStartsTheNextRow)
{
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   // The mouse sets the starting cell directly, and the keys carry on from there: 13 ends row 0
   // and 14 begins row 1.
   QTest::mouseMove(popup, Center(p->GetCellRect(13)));
   QTest::keyClick(popup, Qt::Key_Right);
   EXPECT_EQ(p->GetHotIndex(), 14);
   QTest::keyClick(popup, Qt::Key_Left);
   EXPECT_EQ(p->GetHotIndex(), 13);
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, ChosenCellOrMoreColorsBoxIsMarkedAtOpening)
{
   QWidget* popup = ClickPicker();
   // The chosen cell marks the current colour and is separate from the hot one, which is still
   // unset at opening. A colour missing from the table, such as 0x123456, marks the box instead.
   EXPECT_EQ(PopupObject(popup)->GetChosenIndex(), kRedCell);
   EXPECT_EQ(PopupObject(popup)->GetHotIndex(), -1);
   QTest::keyClick(popup, Qt::Key_Escape);
   picker.SetColor(0x123456);
   popup = ClickPicker();
   EXPECT_EQ(PopupObject(popup)->GetChosenIndex(), -2);
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, MoreColorsOpensTheDialogOnTheInitialColour)
{
   // Static, so that the lambda can write to it without a capture.
   static COLORREF asked;
   SetCommonDialogResponder([](const wchar_t* kind, COLORREF initial, const wchar_t*) {
      EXPECT_STREQ(kind, L"color");
      asked = initial;
      return CommonDialogAnswer{IDOK, 0x00A0B0, {}};
   });
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   // Passing over black first makes the check of the asked colour meaningful: the dialog must
   // start from red, not from the last hot cell.
   QTest::mouseMove(popup, Center(p->GetCellRect(0)));
   const QPoint box = Center(p->GetCustomBox());
   QTest::mouseMove(popup, box);
   QTest::mouseRelease(popup, Qt::LeftButton, {}, box);
   EXPECT_EQ(asked, kRed);
   EXPECT_EQ(picker.GetColor(), 0x00A0B0u);
   // Hovering the box reports the initial colour again. The dialog's answer arrives without a
   // CHANGING of its own, first in CLOSEUP and then in SELECTED.
   ExpectMessages({{WM_COLORPICKER_DROPDOWN, kRed, kId},
                   {WM_COLORPICKER_CHANGING, 0, kId},
                   {WM_COLORPICKER_CHANGING, kRed, kId},
                   {WM_COLORPICKER_CLOSEUP, 0x00A0B0, kId},
                   {WM_COLORPICKER_SELECTED, 0x00A0B0, kId}});

   // Cancelling the dialog cancels the whole choice.
   parent.messages.clear();
   SetCommonDialogResponder([](const wchar_t*, COLORREF, const wchar_t*) {
      return CommonDialogAnswer{IDCANCEL, 0, {}};
   });
   popup = ClickPicker();
   // Left makes the box hot and Space activates it, so this covers the keyboard's way to the
   // dialog.
   QTest::keyClick(popup, Qt::Key_Left);
   QTest::keyClick(popup, Qt::Key_Space);
   EXPECT_EQ(picker.GetColor(), 0x00A0B0u);
   EXPECT_EQ(parent.messages.back(), (Message{WM_COLORPICKER_CANCELLED, 0x00A0B0, kId}));
}

TEST_F(ColorPickerTest, TooltipsNameEachCell)
{
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   const QPoint first = Center(p->GetCellRect(0)), last = Center(p->GetCellRect(139));
   EXPECT_EQ(p->GetToolText({first.x(), first.y()}), CString(L"Black"));
   EXPECT_EQ(p->GetToolText({last.x(), last.y()}), CString(L"Sea Shell"));
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, LayoutAtNinetySixDotsPerInch)
{
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   // The layout follows from cell 18 and margin 2. The width is 14 * 18 + 2 * 2 = 256, the box
   // starts at 2 + 10 * 18 + 2 = 184, and cell 15, in row 1 and column 1, starts at 2 + 18 = 20
   // both ways.
   EXPECT_EQ(p->GetCellSize(), 18);
   EXPECT_EQ(p->GetMargin(), 2);
   const RECT box = p->GetCustomBox();
   EXPECT_EQ(box.left, 2);
   EXPECT_EQ(box.top, 184);
   EXPECT_EQ(popup->width(), 256);
   EXPECT_EQ(popup->height(), box.bottom + 4);
   const RECT cell = p->GetCellRect(15);
   EXPECT_EQ(cell.left, 20);
   EXPECT_EQ(cell.top, 20);
   // Under the picker, at its left edge.
   RECT r;
   picker.GetWindowRect(&r);
   EXPECT_EQ(popup->geometry().topLeft(), QPoint(r.left, r.bottom));
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, PopupStaysOnScreen)
{
   const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
   picker.DestroyWindow();
   parent.DestroyWindow();
   // The picker's left edge lands 140 pixels from the right of the screen, too little for a popup
   // 256 wide, and its bottom 14 pixels above the lower edge, so the popup must both shift and
   // flip.
   Open(screenWidth - 150, screenHeight - 45);
   QWidget* popup = ClickPicker();
   ASSERT_NE(popup, nullptr);
   RECT r;
   picker.GetWindowRect(&r);
   // QRect::right() and bottom() name the last pixel inside, hence the + 1 to compare with
   // exclusive edges.
   EXPECT_EQ(popup->geometry().right() + 1, screenWidth); // pushed left
   EXPECT_EQ(popup->geometry().bottom() + 1, r.top);      // above the picker
   QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColorPickerTest, DisabledPickerShowsAButtonFaceSwatch)
{
   picker.EnableWindow(FALSE);
   const QImage image = wnd::WidgetOf(picker.m_hWnd)->grab().toImage();
   const COLORREF face = GetSysColor(COLOR_BTNFACE);
   // This point is inside the swatch, well left of the arrow box that starts at 99.
   const QColor swatch = image.pixelColor(20, 10);
   EXPECT_EQ(RGB(BYTE(swatch.red()), BYTE(swatch.green()), BYTE(swatch.blue())), face);
   picker.EnableWindow(TRUE);
   const QColor red = wnd::WidgetOf(picker.m_hWnd)->grab().toImage().pixelColor(20, 10);
   EXPECT_EQ(red, QColor(255, 0, 0));
}

TEST_F(ColorPickerTest, ClassicArrowWithoutTheThemeLibrary)
{
   // Turned off only while the two objects below are constructed. The second picker must keep the
   // classic look after the library is back, so availability has to be settled at construction.
   SetThemeLibraryAvailable(FALSE);
   {
      CThemeLibrary missing;
      EXPECT_FALSE(missing.IsAppThemed());
   }
   CColorPicker classic;
   // Restored before the first fatal assertion, so that an early exit cannot leave the library off
   // for later tests.
   SetThemeLibraryAvailable(TRUE);
   // Placed at y 35, below the fixture's picker, which ends at 31, and with an id of its own.
   HWND button = wnd::CreateControl(wnd::WidgetOf(parent.m_hWnd), wnd::Kind::Button, "", kId + 1, WS_CHILD | WS_VISIBLE,
                                    QRect(10, 35, 120, 20));
   ASSERT_TRUE(classic.SubclassWindow(button));
   const QImage image = wnd::WidgetOf(classic.m_hWnd)->grab().toImage();
   const RECT arrow = classic.GetArrowBox();
   // The classic arrow: a dark triangle in the middle of a button-face square.
   const QColor middle = image.pixelColor((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
   EXPECT_LT(middle.lightness(), 60);
   // Three pixels in from the lower left corner, past the border and beside the triangle.
   const QColor corner = image.pixelColor(arrow.left + 3, arrow.bottom - 3);
   const COLORREF face = GetSysColor(COLOR_BTNFACE);
   EXPECT_EQ(RGB(BYTE(corner.red()), BYTE(corner.green()), BYTE(corner.blue())), face);
   classic.DestroyWindow();
}

TEST(ColorTable, HoldsOneHundredFortyDistinctNamedColours)
{
   auto table = ColorPickerTable();
   ASSERT_EQ(table.size(), 140u);
   // A set drops duplicates, so a size of 140 proves the colours distinct and a colour lookup
   // unambiguous.
   std::set<COLORREF> values;
   for (const NamedColor& c : table)
      values.insert(c.color);
   EXPECT_EQ(values.size(), 140u);
   EXPECT_STREQ(table[0].name, L"Black");
   EXPECT_STREQ(table[139].name, L"Sea Shell");
   // The grey ramp down column 0.
   EXPECT_EQ(table[14].color, 0x4F4F4Fu);
   // Cell 126 is row 9, column 0, where the ramp ends in white.
   EXPECT_EQ(table[126].color, 0xFFFFFFu);
}

TEST(ColorTable, CssFuchsiaAndAquaAreFoundAsMagentaAndCyan)
{
   // In CSS, fuchsia equals magenta and aqua equals cyan. The table keeps the second name of each
   // pair one step off, as 0xFE00FE and 0xFEFE00, so that the exact CSS values find Magenta and
   // Cyan.
   const struct {
      COLORREF color;
      const wchar_t* name;
   } cases[] = {
       {0xFF00FF, L"Magenta"},         {0xFFFF00, L"Cyan"}, {0xFE00FE, L"Fuchsia"}, {0xFEFE00, L"Aqua"},
       {0x4F4F4F, L"Dark Slate Gray"},
   };
   for (const auto& c : cases) {
      const int cell = FindColorCell(c.color);
      ASSERT_GE(cell, 0);
      EXPECT_STREQ(ColorPickerTable()[std::size_t(cell)].name, c.name);
   }
   // A colour that is not in the table gives -1, not the nearest cell.
   EXPECT_EQ(FindColorCell(0x123456), -1);
}

TEST(PopupMetrics, ScaleWithTheScreenResolution)
{
   const struct {
      int dpi, cell, margin;
   } cases[] = {{96, 18, 2}, {100, 18, 2}, {105, 18, 2}, {106, 20, 2}, {120, 23, 3}, {144, 27, 3}};
   // The rows pin the rounding as well as the common sizes: 105 dpi still gives cells of 18, while
   // 106 gives 20.
   for (const auto& c : cases) {
      const PopupMetrics m = ComputePopupMetrics(c.dpi, 2);
      EXPECT_EQ(m.cell, c.cell) << c.dpi;
      EXPECT_EQ(m.margin, c.margin) << c.dpi;
   }
   // A huge edge would leave no swatch: the cell grows to keep one.
   EXPECT_EQ(ComputePopupMetrics(96, 8).cell, 5 + 2 + 16);
}

TEST_F(ColorPickerTest, PopupAtOneHundredTwentyDotsPerInch)
{
   // The resolution is global, so it is set before the popup opens and put back to 96 at the end,
   // as the other layout tests count on it.
   GdiSetDefaultResolution(120, 120);
   QWidget* popup = ClickPicker();
   CColorPickerPopup* p = PopupObject(popup);
   EXPECT_EQ(p->GetCellSize(), 23);
   EXPECT_EQ(popup->width(), 14 * 23 + 2 * 3);
   QTest::keyClick(popup, Qt::Key_Escape);
   GdiSetDefaultResolution(96, 96);
}

} // namespace
