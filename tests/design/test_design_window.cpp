// The design view as a designer works it: real mouse and key events on the offscreen window,
// and the project's bytes as the proof of what each step did and undid.
#include "DesignTest.h"
#include "support/RunCommand.h"

#include "host/design/DesignSession.h"
#include "host/design/PublishPanel.h"
#include "host/design/ToolbarIcon.h"
#include "platform/gdi/DeviceContext.h"
#include "ui/Resource.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEvent>
#include <QSpinBox>
#include <QTabBar>

#include <filesystem>

using namespace designtest;
using namespace uitest;

namespace {

TEST_F(DesignWindowTest, PlaceDragResizeAndNudgeThenUndoAllTheWayBackToTheFileAndRedo)
{
   const std::vector<BYTE> original = FileBytes(file);
   ASSERT_EQ(Now(), original);

   // The module's toolbar button places a third player, selected, where no corner is taken.
   Press("place-player");
   ASSERT_EQ(document->Page().players.size(), 3u);
   const int id = Canvas().Selected();
   EXPECT_EQ(id, 3);
   EXPECT_EQ(RectOf(id).left, 44);
   EXPECT_EQ(RectOf(id).top, 44);
   EXPECT_EQ(document->Find(id)->name, CString(L"player3"));

   // Dragging its body moves it (with snapping held off, exactly as far); the module is told
   // with Move.
   const RECT placed = RectOf(id);
   Drag(Centre(placed), Centre(placed) + QPoint(100, 50), Qt::AltModifier);
   EXPECT_EQ(RectOf(id).left, placed.left + 100);
   EXPECT_EQ(RectOf(id).top, placed.top + 50);
   EXPECT_EQ(document->Find(id)->object->m_Rect.left, RectOf(id).left);

   // Dragging the bottom-right handle far up and left stops at the module's minimum size.
   const RECT moved = RectOf(id);
   const SIZE minimum = document->MinimumSize(id);
   ASSERT_GT(minimum.cx, 0);
   Drag(QPoint(moved.right - 1, moved.bottom - 1), QPoint(moved.left + 5, moved.top + 5), Qt::AltModifier);
   EXPECT_EQ(RectOf(id).left, moved.left);
   EXPECT_EQ(RectOf(id).top, moved.top);
   EXPECT_EQ(RectWidth(RectOf(id)), minimum.cx);
   EXPECT_EQ(RectHeight(RectOf(id)), minimum.cy);
   // The top-left handle keeps the opposite corner where it was.
   const RECT small = RectOf(id);
   Drag(QPoint(small.left, small.top), QPoint(small.left - 30, small.top - 20), Qt::AltModifier);
   EXPECT_EQ(RectOf(id).left, small.left - 30);
   EXPECT_EQ(RectOf(id).top, small.top - 20);
   EXPECT_EQ(RectOf(id).right, small.right);
   EXPECT_EQ(RectOf(id).bottom, small.bottom);

   // Arrow keys move by one pixel, with Shift by ten.
   const RECT before = RectOf(id);
   Key(Qt::Key_Right);
   Key(Qt::Key_Down, Qt::ShiftModifier);
   EXPECT_EQ(RectOf(id).left, before.left + 1);
   EXPECT_EQ(RectOf(id).top, before.top + 10);
   EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("status"))->text().indexOf(QStringLiteral("player3 at")), -1);

   // Delete removes the player.
   Key(Qt::Key_Delete);
   EXPECT_EQ(document->Page().players.size(), 2u);
   EXPECT_EQ(Canvas().Selected(), 0);
   const std::vector<BYTE> edited = Now();

   // Ctrl+Z takes back every step; the project is then the file's bytes again.
   int steps = 0;
   while (document->History().CanUndo()) {
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_LT(++steps, 20);
   }
   EXPECT_EQ(steps, 7); // place, move, two resizes, two nudges, delete
   EXPECT_EQ(Now(), original);
   EXPECT_FALSE(document->IsModified());

   // Ctrl+Shift+Z does them all again.
   for (int i = 0; i < steps; ++i)
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
   EXPECT_FALSE(document->History().CanRedo());
   EXPECT_EQ(Now(), edited);

   // Ctrl+S writes exactly that, and a fresh design view reads it back.
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_EQ(FileBytes(file), edited);
   EXPECT_FALSE(document->IsModified());
   Close();
   Open();
   EXPECT_EQ(Now(), edited);
}

// Records the regions the canvas is asked to paint.
class PaintSpy : public QObject {
public:
   explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
   QRegion painted;

protected:
   bool eventFilter(QObject*, QEvent* event) override
   {
      if (event->type() == QEvent::Paint)
         painted += static_cast<QPaintEvent*>(event)->region();
      return false;
   }
};

TEST_F(DesignWindowTest, ADragRepaintsOnlyThePlayersOldAndNewPlace)
{
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   QApplication::processEvents();
   const QRect before(RectOf(1).left, RectOf(1).top, RectWidth(RectOf(1)), RectHeight(RectOf(1)));
   PaintSpy spy(&Canvas());
   const QPoint from = Centre(RectOf(1));
   QTest::mousePress(&Canvas(), Qt::LeftButton, {}, from);
   Move(from + QPoint(6, 4), Qt::AltModifier);
   QApplication::processEvents();
   const QRect after(RectOf(1).left, RectOf(1).top, RectWidth(RectOf(1)), RectHeight(RectOf(1)));
   QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, from + QPoint(6, 4));

   const int m = design::kHandleSize;
   const QRegion allowed = QRegion(before.adjusted(-m, -m, m, m)) + after.adjusted(-m, -m, m, m);
   EXPECT_FALSE(spy.painted.isEmpty());
   EXPECT_TRUE((spy.painted - allowed).isEmpty());
   // The other player, well below, is not drawn again.
   const RECT& other = RectOf(2);
   EXPECT_FALSE(
       spy.painted.intersects(QRect(other.left, other.top + m + 1, RectWidth(other), RectHeight(other) - m - 1)));
}

TEST_F(DesignWindowTest, FiftyAndMoreStepsCanAllBeUndone)
{
   const std::vector<BYTE> original = FileBytes(file);
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   ASSERT_EQ(Canvas().Selected(), 1);
   for (int i = 0; i < 60; ++i)
      Key(i % 2 ? Qt::Key_Down : Qt::Key_Right);
   EXPECT_EQ(RectOf(1).left, 20 + 30);
   for (int i = 0; i < 60; ++i)
      Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_FALSE(document->History().CanUndo());
   EXPECT_EQ(Now(), original);
}

TEST_F(DesignWindowTest, UndoShowsThePageTheStepWasMadeOn)
{
   // A second page, empty, at a breakpoint of its own.
   {
      project::Project p = project::Project::Load(Module(), file);
      project::Page about;
      about.fileName = L"about.html";
      about.title = L"About";
      about.breakpoints = {700};
      about.currentBreakpoint = 700;
      p.pages.push_back(std::move(about));
      Close();
      p.Save(project::ProjectLock(file));
   }
   Open();
   const std::vector<BYTE> original = FileBytes(file);
   auto* pages = window->findChild<QListWidget*>(QStringLiteral("page-list"));
   ASSERT_NE(pages, nullptr);
   ASSERT_EQ(pages->count(), 2);
   QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(1)).center());
   ASSERT_EQ(document->PageIndex(), 1u);
   EXPECT_EQ(Canvas().PageWidth(), 700);

   // Insert places a player on this page, at this page's breakpoint.
   Canvas().setFocus();
   Key(Qt::Key_Insert);
   ASSERT_EQ(document->Page().players.size(), 1u);
   EXPECT_EQ(document->Page().players.front()->id, 3);
   EXPECT_EQ(document->Page().players.front()->object->m_CurrentBreakpoint, 700);

   QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(0)).center());
   ASSERT_EQ(document->PageIndex(), 0u);
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(document->PageIndex(), 1u);
   EXPECT_EQ(pages->currentRow(), 1);
   EXPECT_TRUE(document->Page().players.empty());
   EXPECT_EQ(Now(), original);
}

TEST_F(DesignWindowTest, EnterAndDoubleClickOpenThePropertiesOverTheMainWindow)
{
   const std::vector<BYTE> original = FileBytes(file);
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(2)));
   ASSERT_EQ(Canvas().Selected(), 2);

   // Cancel: no step, nothing changed.
   QWidget* parent = nullptr;
   WhenModal([&](QWidget* sheet) {
      parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
      SheetButton(sheet, IDCANCEL);
   });
   Key(Qt::Key_Return);
   EXPECT_EQ(parent, window.get());
   EXPECT_FALSE(document->History().CanUndo());
   EXPECT_EQ(Now(), original);

   // OK after choosing the Compact layout: one step, and the player grows to its new minimum.
   QRect shrinkTo;
   document->BeginGesture();
   document->SetRectLive(2, RECT{20, 520, 20 + 320, 520 + 360});
   document->EndGesture("Resize");
   WhenModal([&](QWidget* sheet) {
      auto* tabs = sheet->findChild<QTabBar*>();
      ASSERT_NE(tabs, nullptr);
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
      auto* layout = ControlAs<QComboBox>(sheet, IDC_LAYOUT);
      ASSERT_NE(layout, nullptr);
      layout->setFocus();
      QTest::keyClick(layout, Qt::Key_Down);
      SheetButton(sheet, IDOK);
   });
   QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(2)));
   EXPECT_EQ(document->Find(2)->object->m_Layout, 1);
   EXPECT_EQ(document->History().UndoLabel(), "Properties");
   EXPECT_EQ(RectHeight(RectOf(2)), document->MinimumSize(2).cy);
   EXPECT_GT(RectHeight(RectOf(2)), 360);

   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(document->Find(2)->object->m_Layout, 0);
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(Now(), original);
}

TEST_F(DesignWindowTest, ABreakpointAddedInTheSelectorIsWhatTheBreakpointCommandMakes)
{
   const std::vector<BYTE> original = FileBytes(file);
   auto* box = window->findChild<QComboBox*>(QStringLiteral("breakpoint-box"));
   ASSERT_NE(box, nullptr);
   ASSERT_EQ(box->currentData().toInt(), -1);

   // The last item asks for a width and switches to it.
   WhenModal([](QWidget* dialog) {
      auto* spin = dialog->findChild<QSpinBox*>();
      ASSERT_NE(spin, nullptr);
      spin->selectAll();
      QTest::keyClicks(spin, QStringLiteral("600"));
      QTest::keyClick(spin, Qt::Key_Return);
   });
   box->setFocus();
   QTest::keyClick(box, Qt::Key_End);
   EXPECT_EQ(document->Page().currentBreakpoint, 600);
   EXPECT_EQ(box->currentText(), QStringLiteral("600 px"));
   EXPECT_EQ(Canvas().PageWidth(), 600);
   for (const auto& player : document->Page().players)
      EXPECT_EQ(player->object->m_CurrentBreakpoint, 600);

   // The same switch through the command line gives the same project.
   const std::string copy = dir / "copy.plp";
   std::filesystem::copy_file(file, copy);
   const CommandResult command = Pagelathe("breakpoint " + copy + " 600");
   ASSERT_EQ(command.status, 0);
   EXPECT_EQ(Now(), FileBytes(copy));

   // Back to the base width through the selector's first item, then undo both switches.
   QTest::keyClick(box, Qt::Key_Home);
   EXPECT_EQ(document->Page().currentBreakpoint, -1);
   EXPECT_EQ(Canvas().PageWidth(), Canvas().width());
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(document->Page().currentBreakpoint, 600);
   EXPECT_EQ(document->Find(1)->object->m_CurrentBreakpoint, 600);
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(Now(), original);
}

TEST_F(DesignWindowTest, ClosingWithUnsavedChangesAsksFirst)
{
   const std::string original = ReadFile(file);
   Press("place-player");
   const auto answer = [](QMessageBox::StandardButton which) {
      WhenModal([which](QWidget* modal) {
         auto* box = qobject_cast<QMessageBox*>(modal);
         ASSERT_NE(box, nullptr);
         QTest::mouseClick(box->button(which), Qt::LeftButton);
      });
   };
   answer(QMessageBox::Cancel);
   EXPECT_FALSE(window->close());
   EXPECT_TRUE(window->isVisible());
   answer(QMessageBox::Discard);
   EXPECT_TRUE(window->close());
   EXPECT_EQ(ReadFile(file), original);

   Open();
   Press("place-player");
   answer(QMessageBox::Save);
   EXPECT_TRUE(window->close());
   EXPECT_EQ(FileBytes(file), Now());
   EXPECT_NE(ReadFile(file), original);

   // Nothing changed: no question.
   Open();
   EXPECT_TRUE(window->close());
}

TEST_F(DesignWindowTest, PublishingShowsThePagesAndWarningsAndLeavesTheProjectAsItIs)
{
   // A track whose local file is missing, given by a path relative to the project.
   document->Find(1)->object->m_Tracks.SetAt(0, L"media/missing.mp3|Gone");
   const std::vector<BYTE> before = Now();
   const std::string out = dir / "out";
   WhenModal([&](QWidget* dialog) {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      std::filesystem::create_directories(out);
      name->setText(QString::fromStdString(out));
      QTest::keyClick(name, Qt::Key_Return);
   });
   Press("publish");
   EXPECT_TRUE(std::filesystem::is_regular_file(out + "/index.html"));
   const QStringList lines = window->Panel().Lines();
   EXPECT_TRUE(window->Panel().isVisible());
   EXPECT_EQ(lines.filter(QStringLiteral("index.html")).size(), 1) << lines.join('\n').toStdString();
   EXPECT_EQ(lines.filter(QStringLiteral("warning:")).filter(QStringLiteral("missing.mp3")).size(), 1)
       << lines.join('\n').toStdString();
   EXPECT_TRUE(window->Panel().Summary().startsWith(QStringLiteral("published 1 page, 2 players:")))
       << window->Panel().Summary().toStdString();
   // The host's absolute asset paths for publishing never reach what is saved.
   EXPECT_EQ(Now(), before);

   // An output that cannot be written is an error in the panel, not a crash.
   window->PublishTo(QString::fromStdString(out + "/index.html/inside"));
   EXPECT_EQ(window->Panel().Lines().filter(QStringLiteral("error:")).size(), 1);
}

TEST_F(DesignWindowTest, OpenInBrowserHandsThePublishedPageToTheDesktopOpenerOrPrintsIt)
{
   const std::string bin = dir / "bin";
   const std::string seen = dir / "opened.txt";
   WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + "'\n");
   std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
   const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";

   setenv("PATH", bin.c_str(), 1);
   Press("open-in-browser");
   for (int i = 0; i < 200 && ReadFile(seen).empty(); ++i)
      QTest::qWait(10);
   const std::string page = ReadFile(seen);
   EXPECT_EQ(page.substr(page.size() - 11), "/index.html");
   EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;

   // With no opener on the PATH the page's path is printed instead.
   setenv("PATH", (dir / "empty").c_str(), 1);
   testing::internal::CaptureStdout();
   Press("open-in-browser");
   const std::string printed = testing::internal::GetCapturedStdout();
   setenv("PATH", path.c_str(), 1);
   EXPECT_EQ(printed, page + "\n");
   std::filesystem::remove_all(std::filesystem::path(page).parent_path());
}

TEST_F(DesignWindowTest, TheToolbarButtonShowsTheModulesBitmapAndText)
{
   QToolButton* button = Button("place-player");
   ASSERT_NE(button, nullptr);
   EXPECT_EQ(button->text(), QStringLiteral("Plura Music Player"));
   const QImage icon = button->icon().pixmap(16, 16).toImage();
   ASSERT_FALSE(icon.isNull());
   // Not a blank square: the bitmap's pixels arrived.
   QSet<QRgb> colours;
   for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x)
         colours.insert(icon.pixel(x, y));
   EXPECT_GT(colours.size(), 2);

   // The bitmap handle the module handed over is deleted again, and so is every context.
   const int objects = GdiLiveObjectCount(), contexts = GdiLiveDCCount();
   EXPECT_FALSE(design::ToolbarIcon(Module()).isNull());
   EXPECT_EQ(GdiLiveObjectCount(), objects);
   EXPECT_EQ(GdiLiveDCCount(), contexts);
}

TEST_F(DesignWindowTest, PaintingAndDeletingLeaveNoObjectBehind)
{
   Canvas().repaint();
   const int objects = GdiLiveObjectCount(), contexts = GdiLiveDCCount();
   Canvas().repaint();
   EXPECT_EQ(GdiLiveObjectCount(), objects);
   EXPECT_EQ(GdiLiveDCCount(), contexts);

   // A player's object holds GDI objects of its own (its logo), which its deletion through the
   // module gives back.
   Press("place-player");
   const int placed = GdiLiveObjectCount();
   EXPECT_GT(placed, objects);
   Key(Qt::Key_Delete);
   EXPECT_EQ(document->Page().players.size(), 2u);
   EXPECT_LT(GdiLiveObjectCount(), placed);
}

TEST_F(DesignWindowTest, ANewProjectIsMadeOnlyWhenTheUserAgrees)
{
   for (const auto& [button, made] : {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}}) {
      WhenModal([button = button](QWidget* modal) {
         auto* box = qobject_cast<QMessageBox*>(modal);
         ASSERT_NE(box, nullptr);
         QTest::mouseClick(box->button(button), Qt::LeftButton);
      });
      EXPECT_EQ(design::AskToCreate(dir / "fresh.plp"), made);
   }
   // Agreeing writes nothing yet: the new project is written by the first save.
   design::DesignDocument fresh(Module(), dir / "fresh.plp");
   EXPECT_TRUE(fresh.IsModified());
   EXPECT_EQ(fresh.Page().players.size(), 1u);
   EXPECT_FALSE(std::filesystem::exists(dir / "fresh.plp"));
   fresh.Save();
   EXPECT_FALSE(fresh.IsModified());
   EXPECT_EQ(FileBytes(dir / "fresh.plp"), Bytes(fresh.Project()));
}

} // namespace

namespace {

// On a breakpoint the page shows the players where a visitor just below its width sees them,
// and a drag there sets places at that breakpoint only: the dragged player's where it was
// dropped, every other player's where it is shown, so that nothing else moves.
TEST_F(DesignWindowTest, ADragOnABreakpointSetsThePlacesThereAndLeavesTheBaseAlone)
{
   const std::vector<BYTE> original = FileBytes(file);
   window->SwitchBreakpoint(480);
   ASSERT_EQ(document->Page().currentBreakpoint, 480);
   project::Player& first = *document->Find(1);
   project::Player& second = *document->Find(2);
   // 860 px players do not fit 479 px: one column, 8 px from either edge, the designed gap kept.
   EXPECT_TRUE(design::SameRect(document->ShownRect(first), RECT{8, 20, 471, 480}));
   EXPECT_TRUE(design::SameRect(document->ShownRect(second), RECT{8, 520, 471, 980}));

   Drag(QPoint(200, 700), QPoint(205, 760), Qt::AltModifier); // Alt: exactly as far, no snapping
   EXPECT_TRUE(design::SameRect(document->ShownRect(second), RECT{13, 580, 476, 1040}));
   EXPECT_TRUE(design::SameRect(document->ShownRect(first), RECT{8, 20, 471, 480}));
   ASSERT_EQ(second.places.size(), 1u);
   EXPECT_EQ(second.places[0].breakpoint, 480);
   ASSERT_EQ(first.places.size(), 1u);
   EXPECT_TRUE(design::SameRect(first.places[0].rect, RECT{8, 20, 471, 480}));
   EXPECT_TRUE(design::SameRect(RectOf(1), RECT{20, 20, 880, 480}));
   EXPECT_TRUE(design::SameRect(RectOf(2), RECT{20, 520, 880, 980}));

   // The base width shows the base places; saved and opened again, the places are there.
   window->SwitchBreakpoint(-1);
   EXPECT_TRUE(design::SameRect(document->ShownRect(*document->Find(2)), RECT{20, 520, 880, 980}));
   document->Save();
   Open();
   ASSERT_EQ(document->Find(2)->places.size(), 1u);
   EXPECT_TRUE(design::SameRect(document->Find(2)->places[0].rect, RECT{13, 580, 476, 1040}));
   const CommandResult shown = Pagelathe("show --json " + file);
   EXPECT_NE(shown.out.find("\"places\":[{\"breakpoint\":480,\"rect\":[13,580,476,1040]}]"), std::string::npos)
       << shown.out;
   EXPECT_NE(original, FileBytes(file));
}

} // namespace
