// Faults of the design view found by driving it as a designer does, each with the real input
// that showed it.
#include "DesignTest.h"

#include <QComboBox>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QSpinBox>

#include <filesystem>
#include <sys/stat.h>

using namespace designtest;
using namespace uitest;

namespace {

// What the canvas shows on screen (its visible part), as the last paints left it.
QImage OnScreen(design::PageCanvas& canvas)
{
   QApplication::processEvents();
   QWidget* viewport = canvas.parentWidget();
   QWidget* window = canvas.window();
   const QPoint at = viewport->mapTo(window, QPoint(0, 0));
   return window->screen()
       ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
       .toImage();
}

// A logo of 32 x 32 pixels in stripes four pixels wide, every other one the colour the module
// takes as transparent: drawn at twice its size, it shows what lay beneath the pixels it reads.
void GiveStripedLogo(CPagelatheExtension& object)
{
   constexpr int kSide = 32;
   CDC memory;
   memory.CreateCompatibleDC(nullptr);
   CBitmap bitmap;
   bitmap.CreateCompatibleBitmap(&memory, kSide, kSide);
   CBitmap* old = memory.SelectObject(&bitmap);
   for (int x = 0; x < kSide; x += 4)
      memory.FillSolidRect(x, 0, 4, kSide, (x / 4) % 2 ? RGB(0xC0, 0xC0, 0xC0) : RGB(0x20, 0x40, 0x90));
   memory.SelectObject(old);
   object.m_LogoImage.DeleteImageList();
   object.m_LogoImage.Create(kSide, kSide, ILC_COLOR32 | ILC_MASK, 0, 1);
   object.m_LogoImage.Add(&bitmap, RGB(0xC0, 0xC0, 0xC0));
   object.m_LogoWidth = object.m_LogoHeight = kSide;
}

TEST_F(DesignWindowTest, AfterDragsOverAnotherPlayerTheCanvasIsWhatAFullRepaintDraws)
{
   // Player 2 drawn over player 1, its top-left corner near player 1's logo (about 160 to 230
   // pixels right of player 1's left edge and 100 to 165 below its top), so that dragging it
   // about sweeps the edges of what is repainted across that logo.
   GiveStripedLogo(*document->Find(1)->object);
   document->BeginGesture();
   document->SetRectLive(2, RECT{150, 90, 1010, 550});
   document->EndGesture("Move");
   Canvas().Reload();
   // A full repaint: a second canvas on the same page draws it whole, at once.
   const auto differing = [&] {
      const QImage shown = OnScreen(Canvas());
      design::PageCanvas fresh(*document);
      fresh.resize(Canvas().size());
      fresh.Select(Canvas().Selected());
      const QRect visible(-Canvas().pos(), shown.size());
      const QImage full = fresh.grab(visible).toImage().convertToFormat(shown.format());
      int n = 0;
      for (int y = 0; y < full.height(); ++y)
         for (int x = 0; x < full.width(); ++x)
            n += shown.pixel(x, y) != full.pixel(x, y);
      return n;
   };
   const QPoint steps[] = {{6, 5}, {-3, 4}, {5, -2}, {-4, -3}, {2, 6}};
   for (const QPoint step : steps) {
      QPoint at = Centre(RectOf(2));
      QTest::mousePress(&Canvas(), Qt::LeftButton, {}, at);
      for (int i = 0; i < 8; ++i) {
         at += step;
         QTest::mouseMove(&Canvas(), at);
         QApplication::processEvents(); // each motion painted on its own, as a slow hand makes it
      }
      QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, at);
      EXPECT_EQ(differing(), 0) << "after the drag by " << step.x() << ", " << step.y();
   }
}

TEST_F(DesignWindowTest, AfterAddingABreakpointTheKeysStillMoveTheSelectedPlayer)
{
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   ASSERT_EQ(Canvas().Selected(), 1);
   auto* box = window->findChild<QComboBox*>(QStringLiteral("breakpoint-box"));
   ASSERT_NE(box, nullptr);
   WhenModal([](QWidget* dialog) {
      auto* spin = dialog->findChild<QSpinBox*>();
      ASSERT_NE(spin, nullptr);
      spin->selectAll();
      QTest::keyClicks(spin, QStringLiteral("600"));
      QTest::keyClick(spin, Qt::Key_Return);
   });
   box->setFocus(Qt::MouseFocusReason);
   QTest::keyClick(box, Qt::Key_End);
   ASSERT_EQ(document->Page().currentBreakpoint, 600);
   // Were the keys left in the selector, Down would open the add dialog and wait for it.
   ASSERT_EQ(window->focusWidget(), &Canvas());

   // On a breakpoint the keys move the player as shown there.
   const auto shown = [&] { return document->ShownRect(*document->Find(1)); };
   const RECT before = shown();
   Key(Qt::Key_Right);
   Key(Qt::Key_Down);
   Key(Qt::Key_Up);
   EXPECT_EQ(shown().left, before.left + 1);
   EXPECT_EQ(shown().top, before.top);
   EXPECT_EQ(document->Page().currentBreakpoint, 600);
   EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
   EXPECT_EQ(document->History().UndoLabel(), "Move");
}

TEST_F(DesignWindowTest, TheToolbarsButtonsStayWhereTheyAreWhateverUndoSays)
{
   auto* bar = window->findChild<QToolBar*>(QStringLiteral("toolbar"));
   ASSERT_NE(bar, nullptr);
   const auto places = [&] {
      QApplication::processEvents();
      std::vector<QRect> rects;
      for (QAction* action : bar->actions())
         if (QWidget* w = bar->widgetForAction(action))
            rects.push_back(w->geometry());
      return rects;
   };
   const std::vector<QRect> start = places();
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   Key(Qt::Key_Right);
   EXPECT_EQ(places(), start) << "after a move";
   Press("place-player");
   EXPECT_EQ(places(), start) << "after placing";
   window->SwitchBreakpoint(700);
   EXPECT_EQ(places(), start) << "after a breakpoint";
   Key(Qt::Key_Z, Qt::ControlModifier);
   EXPECT_EQ(places(), start) << "after an undo";
   // The text is whole, not cut.
   QToolButton* undo = Button("undo");
   ASSERT_NE(undo, nullptr);
   EXPECT_GE(undo->width(), undo->fontMetrics().horizontalAdvance(undo->text()));
}

TEST_F(DesignWindowTest, SavingAProjectChangedOnDiskAsksToReloadOrOverwrite)
{
   // Another program writes the file while it is open (the lock holds off only our commands).
   const auto changeOnDisk = [&] {
      std::string text = ReadFile(file);
      text += "\n";
      WriteFile(file, text);
      return text;
   };
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   Key(Qt::Key_Right);
   std::string theirs = changeOnDisk();
   const auto answer = [](const char* button) {
      WhenModal([button](QWidget* modal) {
         auto* box = qobject_cast<QMessageBox*>(modal);
         ASSERT_NE(box, nullptr);
         EXPECT_NE(box->text().indexOf(QStringLiteral("changed")), -1) << box->text().toStdString();
         for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == QString::fromLatin1(button)) {
               QTest::mouseClick(b, Qt::LeftButton);
               return;
            }
         ADD_FAILURE() << "no button " << button;
      });
   };
   answer("Cancel");
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_TRUE(ReadFile(file) == theirs);
   EXPECT_TRUE(document->IsModified());

   answer("Overwrite");
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_TRUE(FileBytes(file) == Now());
   EXPECT_FALSE(document->IsModified());

   // Reload takes what is on disk and drops the changes made here.
   Key(Qt::Key_Right);
   project::Project other = project::Project::Load(Module(), file);
   other.pages.front().players.front()->rect = RECT{100, 100, 960, 560};
   theirs = std::string(reinterpret_cast<const char*>(Bytes(other).data()), Bytes(other).size());
   WriteFile(file, theirs);
   answer("Reload");
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_TRUE(ReadFile(file) == theirs);
   EXPECT_EQ(RectOf(1).left, 100);
   EXPECT_FALSE(document->IsModified());
   EXPECT_FALSE(document->History().CanUndo());
}

TEST_F(DesignWindowTest, SavingWithNothingChangedWritesNothing)
{
   const auto written = std::filesystem::last_write_time(file);
   const auto inode = [&] {
      struct stat st {};
      ::stat(file.c_str(), &st);
      return st.st_ino;
   };
   const auto before = inode();
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_EQ(inode(), before); // a save replaces the file by a rename, a new inode
   EXPECT_EQ(std::filesystem::last_write_time(file), written);
   // A change and its undo leave nothing to save either.
   QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, Centre(RectOf(1)));
   Key(Qt::Key_Right);
   Key(Qt::Key_Z, Qt::ControlModifier);
   Key(Qt::Key_S, Qt::ControlModifier);
   EXPECT_EQ(inode(), before);
}

} // namespace
