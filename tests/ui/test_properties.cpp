// The properties sheet as a user works it: tabs, the three pages, the track editor, OK, Cancel
// and Help, through mouse and key events on the offscreen widgets.
#include "PagelatheExtension.h"
#include "UiTest.h"
#include "ui/Pages.h"
#include "ui/Resource.h"

#include "platform/afx/Archive.h"
#include "platform/wnd/CommonDialogs.h"
#include "platform/wnd/Shell.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTreeWidget>

#include <dlfcn.h>

using namespace uitest;

namespace {

// Works the property sheet of a CPagelatheExtension with synthetic mouse and key events, then
// checks what reached the object's fields. Edit arms a script through WhenModal and then calls
// Properties, which blocks until the sheet closes, so each script has to end by closing the sheet.
// The track editor and message boxes block in the same way, so their handlers are armed before the
// click that opens them. The tests without the fixture cover the manual: how its path is derived,
// Help in the loaded module, and the PDF itself.
class PropertiesTest : public testing::Test {
protected:
   static void SetUpTestSuite() { StartApplication(); }
   // Clears a responder left by an earlier test; the browse test installs one and does not take it
   // away.
   void SetUp() override { SetCommonDialogResponder(nullptr); }

   // Opens the sheet on the object, runs script inside it, and returns once it is closed.
   void Edit(std::function<void(QWidget* sheet)> script)
   {
      WhenModal(std::move(script));
      object.Properties(nullptr);
   }

   // Clicks the tab instead of setting the index, so the page being left can refuse the change.
   // The ASSERT returns from this helper alone, and the calling script carries on.
   static void ShowTab(QWidget* sheet, int index)
   {
      auto* tabs = sheet->findChild<QTabBar*>();
      ASSERT_NE(tabs, nullptr);
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
   }

   static QTreeWidget* List(QWidget* sheet) { return ControlAs<QTreeWidget>(sheet, IDC_TRACK_LIST); }

   // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
   // list widget. Passing ControlModifier adds the row to the selection.
   static void ClickRow(QWidget* sheet, int row, Qt::KeyboardModifiers modifiers = {})
   {
      QTreeWidget* list = List(sheet);
      const QRect r = list->visualItemRect(list->topLevelItem(row));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
   }

   static QStringList Column(QWidget* sheet, int column)
   {
      QStringList texts;
      QTreeWidget* list = List(sheet);
      for (int i = 0; i < list->topLevelItemCount(); ++i)
         texts << list->topLevelItem(i)->text(column);
      return texts;
   }

   static QList<int> SelectedRows(QWidget* sheet)
   {
      QList<int> rows;
      QTreeWidget* list = List(sheet);
      for (int i = 0; i < list->topLevelItemCount(); ++i)
         if (list->topLevelItem(i)->isSelected())
            rows << i;
      return rows;
   }

   // A track is one string with its fields in the order file, title, artist, image, album. The
   // list shows album before image, so fields four and five swap places between the string and the
   // columns. Shorter strings are accepted and leave the later fields empty.
   void SetTracks(std::initializer_list<const wchar_t*> tracks)
   {
      object.m_Tracks.RemoveAll();
      for (const wchar_t* t : tracks)
         object.m_Tracks.Add(t);
   }

   // GoogleTest builds a new fixture for each test, so every test starts from the object's default
   // values.
   CPagelatheExtension object;
};

TEST_F(PropertiesTest, TracksPageShowsFourColumnsAndKeepsTheImageHidden)
{
   SetTracks({L"a.mp3|Title A|Artist A|a.jpg|Album A"});
   Edit([](QWidget* sheet) {
      QTreeWidget* list = List(sheet);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->columnCount(), 5);
      const QStringList headers{"Filename", "Title", "Artist", "Album", "Image"};
      for (int c = 0; c < 5; ++c)
         EXPECT_EQ(list->headerItem()->text(c), headers[c]);
      // The image column has no width but still holds its text. The row carries the image name
      // this way, and the check on column 4 below reads it.
      EXPECT_EQ(list->header()->sectionSize(4), 0);
      const int quarter = list->header()->sectionSize(0);
      EXPECT_GT(quarter, 50);
      for (int c = 1; c < 4; ++c)
         EXPECT_EQ(list->header()->sectionSize(c), quarter);
      EXPECT_EQ(Column(sheet, 3), QStringList{"Album A"});
      EXPECT_EQ(Column(sheet, 4), QStringList{"a.jpg"});
      SheetButton(sheet, IDCANCEL);
   });
}

TEST_F(PropertiesTest, AddTypesFiveFieldsAndOkWritesThemInTrackOrder)
{
   SetTracks({});
   Edit([](QWidget* sheet) {
      // Has to be armed before the click on Add, because that click does not return until the
      // editor has closed.
      WhenModal([](QWidget* editor) {
         EXPECT_EQ(editor->windowTitle(), "Track");
         TypeInto(Control(editor, IDC_FILENAME), "song.mp3");
         TypeInto(Control(editor, IDC_IMAGE), "cover.png");
         TypeInto(Control(editor, IDC_TITLE), "Song");
         TypeInto(Control(editor, IDC_ARTIST), "Singer");
         TypeInto(Control(editor, IDC_ALBUM), "Record");
         Click(Control(editor, IDOK));
      });
      Click(Control(sheet, IDC_ADD));
      EXPECT_EQ(Column(sheet, 0), QStringList{"song.mp3"});
      EXPECT_TRUE(SelectedRows(sheet).isEmpty()); // a new row is not selected
      // An empty track may be added too.
      WhenModal([](QWidget* editor) { Click(Control(editor, IDOK)); });
      Click(Control(sheet, IDC_ADD));
      SheetButton(sheet, IDOK);
   });
   ASSERT_EQ(object.m_Tracks.GetSize(), 2);
   // The fields were typed with the image second, yet it is stored fourth: the order comes from
   // the record format, not from the order of entry.
   EXPECT_EQ(object.m_Tracks[0], CString(L"song.mp3|Song|Singer|cover.png|Record"));
   // Four separators stand for five empty fields, so an empty track still has the full shape.
   EXPECT_EQ(object.m_Tracks[1], CString(L"||||"));
}

TEST_F(PropertiesTest, TheEditorRefusesTheFieldSeparatorInsteadOfShiftingTheFields)
{
   SetTracks({L"a.mp3|A|X|a.jpg|Album"});
   Edit([](QWidget* sheet) {
      ClickRow(sheet, 0);
      WhenModal([](QWidget* editor) {
         TypeInto(Control(editor, IDC_TITLE), "Rock | Roll");
         QString message;
         // Armed from inside the editor's own handler, because the message box opens on top of the
         // editor. Capturing message by reference works since the click on OK returns only after
         // the box has closed.
         WhenModal([&message](QWidget* box) {
            if (auto* m = qobject_cast<QMessageBox*>(box))
               message = m->text();
            // Return is pressed whatever kind of box came up. A box of another class then fails
            // the text comparison below instead of leaving the test blocked.
            QTest::keyClick(box, Qt::Key_Return);
         });
         Click(Control(editor, IDOK));
         EXPECT_EQ(message, "A track's fields cannot contain \"|\".");
         EXPECT_TRUE(editor->isVisible());
         // Focus goes back to the field that holds the separator, so the user can correct it at
         // once. The second OK then closes the editor, which the outer script needs before it can
         // go on.
         EXPECT_EQ(editor->focusWidget(), Control(editor, IDC_TITLE));
         TypeInto(Control(editor, IDC_TITLE), "Rock and Roll");
         Click(Control(editor, IDOK));
      });
      Click(Control(sheet, IDC_EDIT));
      SheetButton(sheet, IDOK);
   });
   ASSERT_EQ(object.m_Tracks.GetSize(), 1);
   EXPECT_EQ(object.m_Tracks[0], CString(L"a.mp3|Rock and Roll|X|a.jpg|Album"));
}

TEST_F(PropertiesTest, DoubleClickEditsTheRowIncludingTheHiddenImage)
{
   SetTracks({L"a.mp3|A|X|a.jpg", L"b.mp3|B|Y|b.jpg"});
   Edit([](QWidget* sheet) {
      QTreeWidget* list = List(sheet);
      const QRect r = list->visualItemRect(list->topLevelItem(1));
      WhenModal([](QWidget* editor) {
         EXPECT_EQ(ControlAs<QLineEdit>(editor, IDC_FILENAME)->text(), "b.mp3");
         EXPECT_EQ(ControlAs<QLineEdit>(editor, IDC_IMAGE)->text(), "b.jpg");
         EXPECT_EQ(ControlAs<QLineEdit>(editor, IDC_TITLE)->text(), "B");
         TypeInto(Control(editor, IDC_ALBUM), "Second");
         Click(Control(editor, IDOK));
      });
      // A user's double-click: press, release, and the second press that Qt reports as a double-click.
      QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
      // The first track was given four fields, so its album column is empty. The new album appears
      // in the second row alone.
      EXPECT_EQ(Column(sheet, 3), (QStringList{"", "Second"}));
      // Edit then Cancel in the editor changes nothing.
      WhenModal([](QWidget* editor) {
         TypeInto(Control(editor, IDC_TITLE), "Changed");
         Click(Control(editor, IDCANCEL));
      });
      // Edit acts on the selected row, and the double-click above left row 1 selected. Without a
      // selection no editor would open and the armed handler would not be used here.
      Click(Control(sheet, IDC_EDIT));
      EXPECT_EQ(Column(sheet, 1), (QStringList{"A", "B"}));
      SheetButton(sheet, IDOK);
   });
   ASSERT_EQ(object.m_Tracks.GetSize(), 2);
   // The untouched default-style track gains its fifth field on OK.
   EXPECT_EQ(object.m_Tracks[0], CString(L"a.mp3|A|X|a.jpg|"));
   EXPECT_EQ(object.m_Tracks[1], CString(L"b.mp3|B|Y|b.jpg|Second"));
}

TEST_F(PropertiesTest, ButtonsWithNoSelectionDoNothing)
{
   SetTracks({L"1", L"2", L"3"});
   Edit([](QWidget* sheet) {
      for (int id : {IDC_MOVE_DOWN, IDC_MOVE_UP, IDC_REMOVE})
         Click(Control(sheet, id));
      Click(Control(sheet, IDC_EDIT)); // would open the editor and block if it acted
      EXPECT_EQ(Column(sheet, 0), (QStringList{"1", "2", "3"}));
      SheetButton(sheet, IDOK);
   });
   // The tracks went in as a single field each, and OK writes them out with all five, so "3"
   // becomes "3||||" even though no button acted on it.
   EXPECT_EQ(object.m_Tracks[2], CString(L"3||||"));
}

TEST_F(PropertiesTest, MoveUpAndDownStopAtTheEnds)
{
   SetTracks({L"1", L"2", L"3"});
   Edit([](QWidget* sheet) {
      ClickRow(sheet, 1);
      Click(Control(sheet, IDC_MOVE_UP));
      EXPECT_EQ(Column(sheet, 0), (QStringList{"2", "1", "3"}));
      // The selection travels with the moved track, so a second click on Move Up would go on with
      // the same track. Here it is already at row 0, and the order stays 2, 1, 3.
      EXPECT_EQ(SelectedRows(sheet), QList<int>{0});
      Click(Control(sheet, IDC_MOVE_UP));
      EXPECT_EQ(Column(sheet, 0), (QStringList{"2", "1", "3"}));
      // Row 2 now holds "3". Move Down has nowhere to take it, then Move Up swaps it with "1",
      // which gives 2, 3, 1 with row 1 selected.
      ClickRow(sheet, 2);
      Click(Control(sheet, IDC_MOVE_DOWN));
      EXPECT_EQ(Column(sheet, 0), (QStringList{"2", "1", "3"}));
      Click(Control(sheet, IDC_MOVE_UP));
      EXPECT_EQ(Column(sheet, 0), (QStringList{"2", "3", "1"}));
      EXPECT_EQ(SelectedRows(sheet), QList<int>{1});
      SheetButton(sheet, IDCANCEL);
   });
   // Cancel discards the reorder.
   ASSERT_EQ(object.m_Tracks.GetSize(), 3);
   EXPECT_EQ(object.m_Tracks[0], CString(L"1"));
   EXPECT_EQ(object.m_Tracks[2], CString(L"3"));
}

TEST_F(PropertiesTest, RemoveDeletesEverySelectedRowAndRemoveAllTheRest)
{
   SetTracks({L"1", L"2", L"3", L"4"});
   Edit([](QWidget* sheet) {
      ClickRow(sheet, 0);
      // Rows 0, 2 and 3 are selected with a gap between them. Removing one row shifts those below
      // it, so a loop that kept the old indices would delete the wrong tracks; "2" has to be the
      // survivor.
      ClickRow(sheet, 2, Qt::ControlModifier);
      ClickRow(sheet, 3, Qt::ControlModifier);
      Click(Control(sheet, IDC_REMOVE));
      EXPECT_EQ(Column(sheet, 0), QStringList{"2"});
      SheetButton(sheet, IDOK);
   });
   ASSERT_EQ(object.m_Tracks.GetSize(), 1);
   EXPECT_EQ(object.m_Tracks[0], CString(L"2||||"));
   Edit([](QWidget* sheet) {
      // No row is clicked first: Remove All does not depend on a selection as Remove does.
      Click(Control(sheet, IDC_REMOVE_ALL));
      SheetButton(sheet, IDOK);
   });
   EXPECT_EQ(object.m_Tracks.GetSize(), 0);
}

TEST_F(PropertiesTest, BrowseFillsThePickedPathAndKeepsWhatWasTyped)
{
   // Answers in place of the file dialog, so no real dialog opens. The filter is a list of
   // description and pattern pairs split by "|" and ended by "||", and the comparison pins the
   // whole string.
   SetCommonDialogResponder([](const wchar_t* kind, COLORREF, const wchar_t* filter) {
      EXPECT_STREQ(kind, L"open");
      EXPECT_STREQ(filter, L"Audio Files (*.mp3, *.m4a)|*.mp3;*.m4a|All Files (*.*)|*.*||");
      return CommonDialogAnswer{IDOK, 0, L"/music/picked.mp3"};
   });
   SetTracks({});
   Edit([](QWidget* sheet) {
      WhenModal([](QWidget* editor) {
         TypeInto(Control(editor, IDC_TITLE), "Typed");
         Click(Control(editor, IDC_BROWSE_FILENAME));
         EXPECT_EQ(ControlAs<QLineEdit>(editor, IDC_FILENAME)->text(), "/music/picked.mp3");
         // The title was typed before browsing. Filling in the picked path must not refresh the
         // other boxes from older values.
         EXPECT_EQ(ControlAs<QLineEdit>(editor, IDC_TITLE)->text(), "Typed");
         Click(Control(editor, IDOK));
      });
      Click(Control(sheet, IDC_ADD));
      SheetButton(sheet, IDOK);
   });
   ASSERT_EQ(object.m_Tracks.GetSize(), 1);
   EXPECT_EQ(object.m_Tracks[0], CString(L"/music/picked.mp3|Typed|||"));
}

TEST_F(PropertiesTest, OkWithoutChangesKeepsEverythingAndStoresTheBreakpoint)
{
   object.m_Preset = 0;
   // Emptied first, so that a record found under "-1" afterwards can only have been written by OK.
   object.m_BreakpointData.RemoveAll();
   const int size = object.m_FontSize;
   const CString font = object.m_FontName;
   Edit([](QWidget* sheet) {
      // A page is created when its tab is first shown. Visiting both makes the font name and size
      // pass through real controls before OK, which is where an unchanged value could be altered.
      ShowTab(sheet, 1);
      ShowTab(sheet, 2);
      SheetButton(sheet, IDOK);
   });
   EXPECT_EQ(object.m_FontSize, size);
   EXPECT_EQ(object.m_FontName, font);
   CString record;
   EXPECT_TRUE(object.m_BreakpointData.Lookup(L"-1", record));
   EXPECT_FALSE(record.IsEmpty());
}

// A player unlike the defaults in every page's values, whose breakpoint entry for the current
// breakpoint is already what OK stores.
void MakeUnusual(CPagelatheExtension& o)
{
   o.m_Tracks.RemoveAll();
   o.m_Tracks.Add(L"b.mp3|Bee|Artist|b.png|Album");
   // Both tracks already have five fields. OK pads shorter ones, and that would change the stored
   // bytes.
   o.m_Tracks.Add(L"a.mp3||||");
   o.m_Preset = 7;
   // OK writes the preset's colours again, so the object has to hold them from the start, or the
   // comparison would fail for the wrong reason. The shadow colour is set by hand below because OK
   // leaves it alone.
   o.ApplyPreset(7);
   o.m_ShadowColor = 0x010203;
   o.m_FontName = L"Verdana";
   o.m_FontSize = 13;
   o.m_Padding = 5;
   o.m_CoverSize = 120;
   o.m_ShadowOffsetX = -4;
   o.m_Layout = 1;
   o.m_Breakpoint = 700;
   o.m_LabelPlay = L"Spiel";
   o.m_LabelVolume = L"";
   o.m_IconPlay = L"fa-play-circle";
   o.m_DisplayMode = 2;
   o.m_BreakpointData.SetAt(L"1200", L"16|30|20|10|50|300");
   o.m_BreakpointData.SetAt(L"480", L"9|8|7|6|20|90");
   // Loads the entry for 480, so it has to come after that entry is added above.
   o.LoadBreakpointData(480, 0);
   // An entry with one value and five empty fields. It has to come back exactly as it is, without
   // its gaps being filled in.
   o.m_BreakpointData.SetAt(L"900", L"12|||||");
}

TEST_F(PropertiesTest, OkOrCancelWithoutChangesKeepsTheRecordByteForByte)
{
   MakeUnusual(object);
   const std::vector<BYTE> before = StoreObjectBytes(object);
   for (int button : {IDOK, IDCANCEL}) {
      Edit([button](QWidget* sheet) {
         // Tab 0 comes last because the sheet opens on it, and a click there would change nothing
         // at first. Going through 1 and 2 creates those pages and moves their values through the
         // controls.
         for (int tab : {1, 2, 0})
            ShowTab(sheet, tab);
         SheetButton(sheet, button);
      });
      // Compares the whole serialized record, so a change in a field that no other test names is
      // caught too. The same object goes through OK and then Cancel.
      EXPECT_EQ(StoreObjectBytes(object), before) << (button == IDOK ? "OK" : "Cancel");
   }
}

TEST_F(PropertiesTest, OkWritesTheChosenPresetsColoursAgain)
{
   object.m_Preset = 6; // Ocean
   object.m_BackgroundColor = 0x123456;
   object.m_ShadowColor = 0x654321;
   Edit([](QWidget* sheet) { SheetButton(sheet, IDOK); }); // the Settings page never shown
   EXPECT_EQ(object.m_Preset, 6);
   // Colours are stored with blue in the high byte, so 0x1F1805 is red 05, green 18, blue 1F. Both
   // preset colours replace the values set above, while the shadow colour, which no preset owns,
   // stays.
   EXPECT_EQ(object.m_BackgroundColor, 0x1F1805u);
   EXPECT_EQ(object.m_ControlsColor, 0xF8F6E1u);
   EXPECT_EQ(object.m_ShadowColor, 0x654321u);
}

TEST_F(PropertiesTest, SettingsPageKeepsAnUnlistedFontSizeAndResetsAnUnknownPreset)
{
   object.m_FontSize = 17;
   object.m_Preset = 15;
   object.m_FontName = L"No Such Face";
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      // 17 is not among the listed sizes, so nothing is selected. OK has to treat index -1 as
      // "leave the size alone" and not look up a value for it.
      EXPECT_EQ(ControlAs<QComboBox>(sheet, IDC_FONT_SIZE)->currentIndex(), -1);
      EXPECT_EQ(ControlAs<QComboBox>(sheet, IDC_PRESET)->currentText(), "Custom");
      SheetButton(sheet, IDOK);
   });
   EXPECT_EQ(object.m_FontSize, 17);
   // Unlike the size and the font name, an unknown preset is not kept: 15 is shown as Custom and
   // stored as 0.
   EXPECT_EQ(object.m_Preset, 0);
   EXPECT_EQ(object.m_FontName, CString(L"No Such Face"));
}

TEST_F(PropertiesTest, OceanSetsSevenButtonsAndAHandPickedColourMakesItCustom)
{
   object.m_Preset = 0;
   object.m_ShadowColor = 0x123456;
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      auto* presets = ControlAs<QComboBox>(sheet, IDC_PRESET);
      presets->setFocus();
      // The list starts on Custom at index 0, so six presses of Down reach index 6, Ocean. Key
      // presses go through the control's own handling, as a user's do.
      for (int i = 0; i < 6; ++i)
         QTest::keyClick(presets, Qt::Key_Down);
      EXPECT_EQ(presets->currentText(), "Ocean");
      // The pickers are members of the page, not of its widgets. The page is found by going from
      // the combo's widget to its window handle, then to the parent handle and the CWnd attached
      // to it.
      auto* page =
          dynamic_cast<CSettingsPage*>(CWnd::FromHandlePermanent(::GetParent(wnd::HandleOf(wnd::RecordOf(presets)))));
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->m_BackgroundPicker.GetColor(), 0x1F1805u);   // #05181F
      EXPECT_EQ(page->m_PlaylistTextPicker.GetColor(), 0xF8F6E1u); // #E1F6F8
      EXPECT_EQ(page->m_ControlsPicker.GetColor(), 0xF8F6E1u);
      EXPECT_EQ(page->m_ShadowPicker.GetColor(), 0x123456u);

      // A colour picked in the shadow button leaves the preset alone.
      Click(Control(sheet, IDC_SHADOW_COLOR));
      QWidget* popup = OpenPopup();
      ASSERT_NE(popup, nullptr);
      // Escape closes the popup without choosing. The second time Return confirms the colour
      // already there, and the shadow colour ends the test as it began.
      QTest::keyClick(popup, Qt::Key_Escape);
      Click(Control(sheet, IDC_SHADOW_COLOR));
      QTest::keyClick(OpenPopup(), Qt::Key_Return);
      EXPECT_EQ(presets->currentText(), "Ocean");

      // Confirming a colour in the Track button, even through the keyboard, makes it Custom.
      Click(Control(sheet, IDC_TRACK_COLOR));
      popup = OpenPopup();
      QTest::keyClick(popup, Qt::Key_Right);
      QTest::keyClick(popup, Qt::Key_Right);
      QTest::keyClick(popup, Qt::Key_Return);
      EXPECT_EQ(presets->currentText(), "Custom");
      EXPECT_EQ(page->m_TrackPicker.GetColor(), 0u); // cell 0, Black
      SheetButton(sheet, IDOK);
   });
   // Switching to Custom changes the preset number but not the colours: the Ocean background
   // stays, and only the track colour differs from the preset.
   EXPECT_EQ(object.m_Preset, 0);
   EXPECT_EQ(object.m_BackgroundColor, 0x1F1805u);
   EXPECT_EQ(object.m_TrackColor, 0u);
   EXPECT_EQ(object.m_ShadowColor, 0x123456u);
}

TEST_F(PropertiesTest, TypedValuesOutOfRangeAreClampedOnOk)
{
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      TypeInto(Control(sheet, IDC_CONTROL_SIZE), "500");
      TypeInto(Control(sheet, IDC_COVER_SIZE), "10");
      TypeInto(Control(sheet, IDC_BREAKPOINT), "2400");
      TypeInto(Control(sheet, IDC_PLAYLIST_OPACITY), "300");
      // The spaces around the number are accepted and the sign is kept, so the value is read as
      // -999 and then limited to -255. The other four are limited in the same way, such as 500 to
      // 160 and 10 to 80.
      TypeInto(Control(sheet, IDC_SHADOW_OFFSET_X), " -999 ");
      SheetButton(sheet, IDOK);
   });
   EXPECT_EQ(object.m_ControlSize, 160);
   EXPECT_EQ(object.m_CoverSize, 80);
   EXPECT_EQ(object.m_Breakpoint, 2000);
   EXPECT_EQ(object.m_PlaylistOpacity, 255);
   EXPECT_EQ(object.m_ShadowOffsetX, -255);
}

TEST_F(PropertiesTest, LettersInANumberBoxAskForAnIntegerAndKeepTheSheetOnThatPage)
{
   const int before = object.m_Spacing;
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      TypeInto(Control(sheet, IDC_SPACING), "abc");
      QString message;
      WhenModal([&message](QWidget* box) {
         if (auto* m = qobject_cast<QMessageBox*>(box))
            message = m->text();
         QTest::keyClick(box, Qt::Key_Return);
      });
      // Returns with the sheet still open, because the failed conversion stops OK. The checks that
      // follow rely on this.
      SheetButton(sheet, IDOK);
      EXPECT_EQ(message, "Please enter an integer.");
      EXPECT_TRUE(sheet->isVisible());
      EXPECT_EQ(sheet->findChild<QTabBar*>()->currentIndex(), 1);
      EXPECT_EQ(sheet->focusWidget(), Control(sheet, IDC_SPACING));
      // Leaving the page for another tab is refused the same way.
      WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
      ShowTab(sheet, 2);
      EXPECT_EQ(sheet->findChild<QTabBar*>()->currentIndex(), 1);
      // The box needs a valid number before the last OK, or the sheet would refuse again and Edit
      // would not return.
      TypeInto(Control(sheet, IDC_SPACING), "12");
      SheetButton(sheet, IDOK);
   });
   // Guards the next check: if the default spacing were 12, that check would pass even with
   // nothing stored.
   EXPECT_NE(before, 12);
   EXPECT_EQ(object.m_Spacing, 12);
}

TEST_F(PropertiesTest, SpinArrowsStepWithinTheirRangeAndTheArrowKeysFollow)
{
   // One step below the upper limit of 48, so the first click moves the value and the second has
   // to stop there.
   object.m_ThumbSize = 47;
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      // A spin control's ID is that of its number box plus kSpinOffset, which is how the two are
      // paired.
      QWidget* spin = Control(sheet, IDC_THUMB_SIZE + kSpinOffset);
      ASSERT_NE(spin, nullptr);
      auto* up = spin->findChild<QWidget*>("up");
      Click(up);
      Click(up);
      EXPECT_EQ(ControlAs<QLineEdit>(sheet, IDC_THUMB_SIZE)->text(), "48");
      QWidget* box = Control(sheet, IDC_BREAKPOINT);
      // The same idea from the keyboard: the first Up takes 1999 to 2000, and the second has no
      // effect.
      TypeInto(box, "1999");
      QTest::keyClick(box, Qt::Key_Up);
      QTest::keyClick(box, Qt::Key_Up);
      EXPECT_EQ(ControlAs<QLineEdit>(sheet, IDC_BREAKPOINT)->text(), "2000");
      SheetButton(sheet, IDOK);
   });
   EXPECT_EQ(object.m_ThumbSize, 48);
   EXPECT_EQ(object.m_Breakpoint, 2000);
}

TEST_F(PropertiesTest, LabelsPageKeepsClearedAndSpacedTexts)
{
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 2);
      const QStringList defaults{"Playlist", "No tracks", "Unknown Title", "Unknown Artist", "Repeat", "Previous",
                                 "Play",     "Pause",     "Next",          "Shuffle",        "Seek",   "Volume"};
      // The twelve label boxes have consecutive IDs in the order of the list above, so index 1 is
      // "No tracks" and index 6 is "Play". Reordering the IDs would break the two edits below.
      for (int i = 0; i < 12; ++i)
         EXPECT_EQ(ControlAs<QLineEdit>(sheet, IDC_LABEL_FIRST + i)->text(), defaults[i]);
      TypeInto(Control(sheet, IDC_LABEL_FIRST + 1), "");
      TypeInto(Control(sheet, IDC_LABEL_FIRST + 6), "  Go  ");
      SheetButton(sheet, IDOK);
   });
   // A cleared label stays empty and does not fall back to its default, and spaces around a label
   // are kept, whereas a number box drops them.
   EXPECT_EQ(object.m_LabelNoTracks, CString(L""));
   EXPECT_EQ(object.m_LabelPlay, CString(L"  Go  "));
   EXPECT_EQ(object.m_LabelVolume, CString(L"Volume"));
}

TEST_F(PropertiesTest, CancelChangesNothing)
{
   const CString label = object.m_LabelPlaylist;
   const int padding = object.m_Padding;
   Edit([](QWidget* sheet) {
      ShowTab(sheet, 1);
      TypeInto(Control(sheet, IDC_PADDING), "42");
      // Leaving the Settings page is accepted because 42 is a valid number. The value may leave
      // the edit box at that point but must not reach the object before OK.
      ShowTab(sheet, 2);
      TypeInto(Control(sheet, IDC_LABEL_FIRST), "Changed");
      QTest::keyClick(sheet, Qt::Key_Escape);
   });
   EXPECT_EQ(object.m_Padding, padding);
   EXPECT_EQ(object.m_LabelPlaylist, label);
}

TEST_F(PropertiesTest, ThePagesAreInOrderWithHelpAndNoApply)
{
   Edit([](QWidget* sheet) {
      EXPECT_EQ(sheet->windowTitle(), "Plura Music Player");
      auto* tabs = sheet->findChild<QTabBar*>();
      ASSERT_EQ(tabs->count(), 3);
      EXPECT_EQ(tabs->tabText(0), "Tracks");
      EXPECT_EQ(tabs->tabText(1), "Settings");
      EXPECT_EQ(tabs->tabText(2), "Labels");
      EXPECT_EQ(tabs->currentIndex(), 0);
      EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("sheet-button-%1").arg(ID_HELP)), nullptr);
      EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("sheet-button-%1").arg(0x3021)), nullptr);
      // The pages are made when first shown.
      EXPECT_EQ(Control(sheet, IDC_PRESET), nullptr);
      ShowTab(sheet, 1);
      EXPECT_NE(Control(sheet, IDC_PRESET), nullptr);
      SheetButton(sheet, IDCANCEL);
   });
}

TEST(ManualPath, ModuleSuffixesBecomePdf)
{
   // The whole suffix is replaced, so ".qzx64" leaves no "64" behind. A path with no module suffix
   // comes back unchanged, without ".pdf" added.
   const struct {
      const wchar_t* module;
      const wchar_t* manual;
   } cases[] = {
       {L"/opt/x/PluraMusicPlayer.uqzx", L"/opt/x/PluraMusicPlayer.pdf"},
       {L"/opt/x/PluraMusicPlayer.qzx", L"/opt/x/PluraMusicPlayer.pdf"},
       {L"/opt/x/PluraMusicPlayer.qzx64", L"/opt/x/PluraMusicPlayer.pdf"},
       {L"/opt/x/PluraMusicPlayer", L"/opt/x/PluraMusicPlayer"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(ManualPathFor(c.module), CString(c.manual)) << CString(c.module).ToUtf8();
}

// Through the module file itself, as the host loads it: Help on each page opens the PDF beside it.
TEST(ModuleHelp, HelpOpensTheManualBesideTheModuleOnEveryPage)
{
   uitest::StartApplication();
   // RTLD_NOW resolves the module's symbols at load, so a missing one fails here with a message
   // from dlerror and not later in the middle of the test.
   void* module = dlopen(PLURA_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
   ASSERT_NE(module, nullptr) << dlerror();
   auto create = reinterpret_cast<CreateExtensionObjectFn>(dlsym(module, "CreateExtensionObject"));
   auto destroy = reinterpret_cast<DeleteExtensionObjectFn>(dlsym(module, "DeleteExtensionObject"));
   ASSERT_TRUE(create && destroy);
   // The observer captures nothing, so the list has to be static for it to be reached. A static
   // also outlives the test, which is why it is cleared before use.
   static std::vector<CString> opened;
   opened.clear();
   SetShellOpenObserver([](const wchar_t* verb, const wchar_t* file) {
      EXPECT_STREQ(verb, L"open");
      opened.push_back(file);
   });
   CPagelatheExtension* object = create();
   WhenModal([](QWidget* sheet) {
      auto* tabs = sheet->findChild<QTabBar*>();
      for (int page = 0; page < 3; ++page) {
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
         // Help leaves the sheet open, so one script can press it on each of the three pages and
         // the list ends with three entries.
         SheetButton(sheet, ID_HELP);
      }
      SheetButton(sheet, IDCANCEL);
   });
   object->Properties(nullptr);
   // The object is returned to the module's own delete function, and the module is unloaded only
   // at the very end, because the object's code lives in it.
   destroy(object);
   SetShellOpenObserver(nullptr);
   std::string expected = PLURA_MODULE_FILE;
   // 5 is the length of ".uqzx". If the module's name lacked that suffix, rfind would return npos
   // and replace would throw.
   expected.replace(expected.rfind(".uqzx"), 5, ".pdf");
   ASSERT_EQ(opened.size(), 3u);
   for (const CString& path : opened)
      EXPECT_EQ(path.ToUtf8(), expected);
   dlclose(module);
}

} // namespace

namespace {

// The build writes the manual where Help looks for it.
TEST(Manual, IsARealPdfBesideTheModule)
{
   std::string path = PLURA_MODULE_FILE;
   path.replace(path.rfind(".uqzx"), 5, ".pdf");
   QFile file(QString::fromStdString(path));
   ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
   const QByteArray bytes = file.readAll();
   EXPECT_TRUE(bytes.startsWith("%PDF-"));
   // PDF writers differ in whether they put a space between key and value, so either spelling
   // counts. The search runs over the raw bytes, so it relies on these dictionaries not being
   // compressed.
   EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));
   EXPECT_TRUE(bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image")); // the preview picture
   // A lower bound that a nearly empty document would not reach.
   EXPECT_GT(bytes.size(), 20000);
}

} // namespace
