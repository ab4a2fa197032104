// The builder's gestures of the design view, each with the real mouse and key events a designer
// makes, and each one step of the undo history that gives back the project's bytes.
#include "DesignTest.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QWheelEvent>

#include <filesystem>
#include <set>

using namespace designtest;
using namespace uitest;

namespace {

// Runs script on the next popup menu once it is open.
void WhenMenu(std::function<void(QMenu*)> script)
{
   auto* timer = new QTimer;
   timer->setInterval(5);
   QObject::connect(timer, &QTimer::timeout, timer, [timer, script] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible())
         return;
      timer->stop();
      timer->deleteLater();
      script(menu);
   });
   timer->start();
}

void ClickItem(QMenu* menu, const char* name)
{
   for (QAction* action : menu->actions())
      if (action->objectName() == QString::fromLatin1(name)) {
         QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
         return;
      }
   ADD_FAILURE() << "no item " << name;
   menu->close();
}

class GestureTest : public DesignWindowTest {
protected:
   // A right click as the window system reports it: the press, then the context menu event.
   void RightClick(QPoint at)
   {
      QTest::mousePress(&Canvas(), Qt::RightButton, {}, at);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Canvas().mapToGlobal(at));
      QApplication::sendEvent(&Canvas(), &menu);
      QTest::mouseRelease(&Canvas(), Qt::RightButton, {}, at);
   }
   // A point inside a player that the window shows (player 2 reaches below the window).
   QPoint Inside(int id) { return QPoint((RectOf(id).left + RectOf(id).right) / 2, RectOf(id).top + 60); }
   QString Status() { return window->findChild<QLabel*>(QStringLiteral("status"))->text(); }
   // Chooses an item of the menu bar's menu with the mouse.
   void FromMenu(const char* title, const char* item)
   {
      QMenuBar* bar = window->menuBar();
      for (QAction* menu : bar->actions())
         if (menu->text().remove('&') == QString::fromLatin1(title)) {
            bool chosen = false;
            WhenMenu([item, &chosen](QMenu* open) {
               ClickItem(open, item);
               chosen = true;
            });
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, 5000))
                << title << " " << item;
            return;
         }
      ADD_FAILURE() << "no menu " << title;
   }
   // Takes back every step with the toolbar's Undo; how many there were.
   int Steps()
   {
      int n = 0;
      while (document->History().CanUndo() && n < 50) {
         Press("undo");
         ++n;
      }
      return n;
   }
};

TEST_F(GestureTest, ShiftClickRubberBandAndCtrlASelectManyThatMoveNudgeAndDeleteTogether)
{
   const std::vector<BYTE> original = FileBytes(file);
   // Shift+click adds a player, and takes it away again.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(1));
   QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ShiftModifier, Inside(2));
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{1, 2}));
   QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ShiftModifier, Inside(2));
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{1}));
   // A click on the empty page selects none; a band from there selects what it touches.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, QPoint(950, 30));
   EXPECT_TRUE(Canvas().Selection().empty());
   Drag(QPoint(950, 30), QPoint(860, 600));
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{1, 2}));
   EXPECT_FALSE(document->History().CanUndo()); // selecting is no edit
   EXPECT_NE(Status().indexOf(QStringLiteral("2 players selected")), -1) << Status().toStdString();

   // Dragging one of them moves both by the same amount, in one step.
   const RECT a = RectOf(1), b = RectOf(2);
   Drag(Inside(1), Inside(1) + QPoint(37, 21), Qt::AltModifier);
   EXPECT_EQ(RectOf(1).left - a.left, 37);
   EXPECT_EQ(RectOf(2).left - b.left, 37);
   EXPECT_EQ(RectOf(2).top - b.top, 21);
   EXPECT_EQ(document->History().UndoLabel(), "Move");

   // Ctrl+A, an arrow and Delete act on all of them.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(1));
   Key(Qt::Key_A, Qt::ControlModifier);
   EXPECT_EQ(Canvas().Selection().size(), 2u);
   Key(Qt::Key_Left, Qt::ShiftModifier);
   EXPECT_EQ(RectOf(1).left - a.left, 27);
   EXPECT_EQ(RectOf(2).left - b.left, 27);
   // At the page's edge the group stops as one: the player further left reaches 0 and the
   // other keeps its distance.
   document->BeginGesture();
   document->SetRectLive(2, design::MovedRect(RectOf(2), 30, 0));
   document->EndGesture("Move");
   Canvas().SelectAll();
   const int gap = RectOf(2).left - RectOf(1).left;
   for (int i = 0; i < 10; ++i)
      Key(Qt::Key_Left, Qt::ShiftModifier);
   EXPECT_EQ(RectOf(1).left, 0);
   EXPECT_EQ(RectOf(2).left - RectOf(1).left, gap);
   Key(Qt::Key_Delete);
   EXPECT_TRUE(document->Page().players.empty());
   EXPECT_EQ(document->History().UndoLabel(), "Delete");
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(document->Page().players.size(), 2u);
   Steps();
   EXPECT_EQ(Now(), original);
}

TEST_F(GestureTest, CopyPasteAndDuplicateMakeNewPlayersWithTheSameSettingsAndTracks)
{
   document->Find(1)->object->m_Tracks.SetAt(0, L"media/one.mp3|One");
   document->Find(1)->object->m_FontSize = 13;
   const std::vector<BYTE> start = Now();
   const project::PlayerData source = project::PlayerToData(*document->Find(1));

   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(1));
   Key(Qt::Key_C, Qt::ControlModifier);
   Key(Qt::Key_V, Qt::ControlModifier);
   ASSERT_EQ(document->Page().players.size(), 3u);
   const project::Player& pasted = *document->Page().players.back();
   EXPECT_EQ(pasted.id, 3);
   EXPECT_EQ(pasted.name, CString(L"player3"));
   // The same settings and tracks (the record holds the object's own id and place besides).
   EXPECT_EQ(pasted.object->m_FontSize, 13);
   EXPECT_EQ(pasted.object->m_Tracks.GetSize(), document->Find(1)->object->m_Tracks.GetSize());
   EXPECT_EQ(pasted.object->m_Tracks[0], CString(L"media/one.mp3|One"));
   EXPECT_EQ(pasted.rect.left, source.rect.left + 16);
   EXPECT_EQ(pasted.rect.top, source.rect.top + 16);
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{3}));
   EXPECT_EQ(document->History().UndoLabel(), "Paste");
   // A second paste lands a step further; the original being gone is no matter.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, QPoint(950, 30));
   document->Delete(1);
   Canvas().Reload();
   Key(Qt::Key_V, Qt::ControlModifier);
   ASSERT_EQ(document->Page().players.size(), 3u);
   EXPECT_EQ(document->Page().players.back()->rect.left, source.rect.left + 32);
   EXPECT_EQ(document->Page().players.back()->name, CString(L"player4"));

   // Ctrl+D duplicates what is selected, each copy selected after.
   Key(Qt::Key_A, Qt::ControlModifier);
   Key(Qt::Key_D, Qt::ControlModifier);
   ASSERT_EQ(document->Page().players.size(), 6u);
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{5, 6, 7}));
   EXPECT_EQ(document->History().UndoLabel(), "Duplicate");
   std::set<std::string> names;
   for (const auto& player : document->Page().players)
      names.insert(player->name.ToUtf8());
   EXPECT_EQ(names.size(), 6u);
   EXPECT_EQ(Steps(), 4); // paste, delete, paste, duplicate
   EXPECT_EQ(Now(), start);
}

// What the canvas shows on screen, as the last paints left it.
QImage Shown(design::PageCanvas& canvas)
{
   QApplication::processEvents();
   QWidget* window = canvas.window();
   const QPoint at = canvas.mapTo(window, QPoint(0, 0));
   return window->screen()->grabWindow(window->winId(), at.x(), at.y(), canvas.width(), canvas.height()).toImage();
}

TEST_F(GestureTest, MovesSnapToEdgesWithAGuideLineAndToTheGridUnlessAltIsHeld)
{
   // Player 2 dragged so that its left edge comes within a few pixels of player 1's centre.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(2));
   const RECT b = RectOf(2);
   const int centre1 = (RectOf(1).left + RectOf(1).right) / 2; // 450
   const QPoint from = Inside(2);
   QTest::mousePress(&Canvas(), Qt::LeftButton, {}, from);
   Move(from + QPoint(centre1 - b.left + 3, 7));
   EXPECT_EQ(RectOf(2).left, centre1);
   EXPECT_EQ(RectOf(2).top % design::kGrid, 0); // no edge near: the grid
   // The guide is drawn down the page at that x, where nothing else is.
   const QImage shown = Shown(Canvas());
   EXPECT_EQ(QColor(shown.pixel(centre1, 505)), QColor(0xE8, 0x3E, 0x8C));
   // The status line follows the drag.
   EXPECT_NE(Status().indexOf(QStringLiteral("%1, %2 - 860 x 460").arg(RectOf(2).left).arg(RectOf(2).top)), -1)
       << Status().toStdString();
   // Alt holds snapping off: the player follows the mouse exactly.
   Move(from + QPoint(centre1 - b.left + 3, 7), Qt::AltModifier);
   EXPECT_EQ(RectOf(2).left, centre1 + 3);
   EXPECT_EQ(RectOf(2).top, b.top + 7);
   QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::AltModifier, from + QPoint(centre1 - b.left + 3, 7));
   EXPECT_EQ(QColor(Shown(Canvas()).pixel(centre1, 505)), QColor(Qt::white)); // the guide is gone
   EXPECT_EQ(Steps(), 1);
}

TEST_F(GestureTest, EscapeCancelsADragAndLeavesNoStep)
{
   const std::vector<BYTE> original = FileBytes(file);
   const RECT a = RectOf(1);
   for (const QPoint start : {Inside(1), QPoint(a.right - 1, a.bottom - 1)}) { // a move, then a resize
      QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(1));
      QTest::mousePress(&Canvas(), Qt::LeftButton, {}, start);
      Move(start + QPoint(60, 40));
      EXPECT_FALSE(design::SameRect(RectOf(1), a));
      Key(Qt::Key_Escape);
      EXPECT_TRUE(design::SameRect(RectOf(1), a));
      QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, start + QPoint(60, 40));
      EXPECT_TRUE(design::SameRect(RectOf(1), a));
      EXPECT_FALSE(document->History().CanUndo());
      EXPECT_EQ(Canvas().Selection(), (std::vector<int>{1}));
   }
   // Escape with nothing dragged lets go of the selection.
   Key(Qt::Key_Escape);
   EXPECT_TRUE(Canvas().Selection().empty());
   EXPECT_EQ(Now(), original);
}

TEST_F(GestureTest, ShiftKeepsTheProportionsWhileResizing)
{
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Inside(1));
   const RECT a = RectOf(1); // 860 x 460
   QTest::mousePress(&Canvas(), Qt::LeftButton, {}, QPoint(a.right - 1, a.bottom - 1));
   Move(QPoint(a.right - 1 + 86, a.bottom - 1 + 5), Qt::ShiftModifier);
   QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(a.right - 1 + 86, a.bottom - 1 + 5));
   EXPECT_EQ(RectWidth(RectOf(1)), 946);
   EXPECT_EQ(RectHeight(RectOf(1)), 506);
   EXPECT_EQ(document->History().UndoLabel(), "Resize");
}

TEST_F(GestureTest, BringToFrontAndSendToBackChangeThePageOrder)
{
   // Player 2 over player 1 at first (later in the page, so drawn later).
   document->BeginGesture();
   document->SetRectLive(2, RECT{200, 200, 1060, 660});
   document->EndGesture("Move");
   Canvas().Reload();
   const QPoint both(450, 300);
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, both);
   EXPECT_EQ(Canvas().Selected(), 2);
   Key(Qt::Key_BracketLeft, Qt::ControlModifier); // send to back
   EXPECT_EQ(document->Page().players.front()->id, 2);
   EXPECT_EQ(document->History().UndoLabel(), "Order");
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, both);
   EXPECT_EQ(Canvas().Selected(), 1); // now on top
   Key(Qt::Key_BracketLeft, Qt::ControlModifier);
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, both);
   EXPECT_EQ(Canvas().Selected(), 2);
   Key(Qt::Key_BracketRight, Qt::ControlModifier); // already on top: no step
   EXPECT_EQ(Steps(), 3);
}

TEST_F(GestureTest, TheContextMenuOffersPropertiesDuplicateDeleteAndTheOrder)
{
   QStringList items;
   WhenMenu([&](QMenu* menu) {
      for (QAction* action : menu->actions())
         if (!action->isSeparator())
            items << action->objectName();
      ClickItem(menu, "duplicate");
   });
   RightClick(Inside(1));
   for (int i = 0; i < 100 && document->Page().players.size() < 3; ++i)
      QTest::qWait(5);
   EXPECT_EQ(items.join(' '), QStringLiteral("properties duplicate delete bring-to-front send-to-back"));
   ASSERT_EQ(document->Page().players.size(), 3u);
   EXPECT_EQ(document->History().UndoLabel(), "Duplicate");
   EXPECT_EQ(Canvas().Selection(), (std::vector<int>{3}));

   WhenMenu([](QMenu* menu) { ClickItem(menu, "delete"); });
   RightClick(Inside(3));
   for (int i = 0; i < 100 && document->Page().players.size() > 2; ++i)
      QTest::qWait(5);
   EXPECT_EQ(document->Page().players.size(), 2u);
   EXPECT_EQ(Steps(), 2);
}

TEST_F(GestureTest, CtrlWheelZoomsAndCtrl0GoesBackToActualSize)
{
   const QSize actual = Canvas().minimumSize();
   QPoint at = Inside(1);
   QWheelEvent out(at, Canvas().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
   QApplication::sendEvent(&Canvas(), &out);
   EXPECT_DOUBLE_EQ(Canvas().Zoom(), 0.75);
   EXPECT_NEAR(Canvas().minimumSize().width(), actual.width() * 0.75, 2);
   EXPECT_NE(Status().indexOf(QStringLiteral("zoom 75 %")), -1) << Status().toStdString();
   // Clicks and drags are in page pixels: the player is where it is drawn.
   const QPoint drawn(Inside(1).x() * 3 / 4, Inside(1).y() * 3 / 4);
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, drawn);
   EXPECT_EQ(Canvas().Selected(), 1);
   const RECT a = RectOf(1);
   Drag(drawn, drawn + QPoint(30, 15), Qt::AltModifier);
   EXPECT_EQ(RectOf(1).left - a.left, 40);
   EXPECT_EQ(RectOf(1).top - a.top, 20);
   Key(Qt::Key_0, Qt::ControlModifier);
   EXPECT_DOUBLE_EQ(Canvas().Zoom(), 1.0);
   EXPECT_EQ(Canvas().minimumSize(), actual + QSize(40, 0)); // the player moved 40 pixels right
}

TEST_F(GestureTest, AlignAndDistributeFromTheArrangeMenu)
{
   Press("place-player"); // player 3 at 44, 44
   Key(Qt::Key_A, Qt::ControlModifier);
   FromMenu("Arrange", "align-right");
   for (const auto& player : document->Page().players)
      EXPECT_EQ(player->rect.right, 880 + 24) << player->id;
   EXPECT_EQ(document->History().UndoLabel(), "Align");
   FromMenu("Arrange", "distribute-down");
   // Tops 20, 44, 520 with heights 460 each: 1380 pixels in 20..980, gaps of -210.
   EXPECT_EQ(RectOf(1).top, 20);
   EXPECT_EQ(RectOf(3).top, 270);
   EXPECT_EQ(RectOf(2).top, 520);
   EXPECT_EQ(document->History().UndoLabel(), "Distribute");
   EXPECT_EQ(Steps(), 3);
}

TEST_F(GestureTest, PagesAreAddedRenamedAndRemovedFromThePageList)
{
   const std::vector<BYTE> original = FileBytes(file);
   auto* pages = window->findChild<QListWidget*>(QStringLiteral("page-list"));
   const auto button = [&](const char* name) {
      auto* found = window->findChild<QToolButton*>(QString::fromLatin1(name));
      EXPECT_TRUE(found && found->isVisible()) << name;
      return found;
   };
   const auto typeName = [](const QString& name) {
      WhenModal([name](QWidget* dialog) {
         auto* edit = dialog->findChild<QLineEdit*>();
         ASSERT_NE(edit, nullptr);
         edit->selectAll();
         QTest::keyClicks(edit, name);
         QTest::keyClick(edit, Qt::Key_Return);
      });
   };
   const auto answer = [](QMessageBox::StandardButton which) {
      WhenModal([which](QWidget* modal) {
         auto* box = qobject_cast<QMessageBox*>(modal);
         ASSERT_NE(box, nullptr);
         QTest::mouseClick(box->button(which) ? box->button(which) : box->buttons().front(), Qt::LeftButton);
      });
   };

   typeName(QStringLiteral("about.html"));
   QTest::mouseClick(button("page-add"), Qt::LeftButton);
   ASSERT_EQ(document->Project().pages.size(), 2u);
   EXPECT_EQ(document->PageIndex(), 1u);
   EXPECT_EQ(pages->count(), 2);
   EXPECT_EQ(pages->currentRow(), 1);
   EXPECT_EQ(document->Page().title, CString(L"about")); // as the pages command titles it
   EXPECT_TRUE(document->Page().players.empty());
   Press("place-player");

   // A name of another kind, or another page's, is refused and changes nothing.
   for (const char* bad : {"Index.HTML", "sub/page.html", "notes.txt"}) {
      typeName(QString::fromLatin1(bad));
      answer(QMessageBox::Ok);
      QTest::mouseClick(button("page-rename"), Qt::LeftButton);
      EXPECT_EQ(document->Page().fileName, CString(L"about.html")) << bad;
   }
   typeName(QStringLiteral("team.htm"));
   QTest::mouseClick(button("page-rename"), Qt::LeftButton);
   EXPECT_EQ(document->Page().fileName, CString(L"team.htm"));
   EXPECT_NE(pages->item(1)->text().indexOf(QStringLiteral("team.htm")), -1);
   EXPECT_EQ(document->History().UndoLabel(), "Rename page");

   answer(QMessageBox::Yes);
   QTest::mouseClick(button("page-remove"), Qt::LeftButton);
   EXPECT_EQ(document->Project().pages.size(), 1u);
   EXPECT_EQ(pages->count(), 1);
   // The last page stays.
   answer(QMessageBox::Ok);
   QTest::mouseClick(button("page-remove"), Qt::LeftButton);
   EXPECT_EQ(document->Project().pages.size(), 1u);

   // Undo brings the removed page back with its player, then takes back each step.
   Key(Qt::Key_Z, Qt::ControlModifier);
   ASSERT_EQ(document->Project().pages.size(), 2u);
   EXPECT_EQ(pages->count(), 2);
   EXPECT_EQ(document->Project().pages[1].players.size(), 1u);
   EXPECT_EQ(Steps() + 1, 4); // add, place, rename, remove
   EXPECT_EQ(Now(), original);
   // And the same names come back with redo.
   for (int i = 0; i < 4; ++i)
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
   EXPECT_EQ(document->Project().pages.size(), 1u);
}

TEST_F(GestureTest, SaveAsWritesTheProjectToAnotherFileWhichItIsFromThenOn)
{
   const std::string original = ReadFile(file);
   Press("place-player");
   const std::string other = dir / "copy.plp";
   EXPECT_TRUE(window->SaveAs(QString::fromStdString(other)));
   EXPECT_EQ(FileBytes(other), Now());
   EXPECT_EQ(ReadFile(file), original);
   EXPECT_EQ(document->Path(), other);
   EXPECT_FALSE(document->IsModified());
   EXPECT_NE(window->windowTitle().indexOf(QStringLiteral("copy.plp")), -1);
   // The old file's lock is let go, the new one's held.
   EXPECT_NO_THROW(project::ProjectLock(file, std::chrono::milliseconds(0)));
   EXPECT_THROW(project::ProjectLock(other, std::chrono::milliseconds(0)), project::ProjectError);
   // Later saves go to the new file.
   Key(Qt::Key_Delete);
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_EQ(FileBytes(other), Now());
   EXPECT_EQ(ReadFile(file), original);
}

} // namespace
