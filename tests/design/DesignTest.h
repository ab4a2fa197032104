// What the design view's tests share: the module loaded as the host loads it, a project file
// to open, the window shown offscreen, and helpers that act as a user does.
#pragma once

#include "host/ModuleLoader.h"
#include "host/design/DesignDocument.h"
#include "host/design/DesignWindow.h"
#include "host/design/PageCanvas.h"
#include "support/TempFolder.h"
#include "ui/UiTest.h"

#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace designtest {

inline const ExtensionModule& Module()
{
   static ExtensionModule module(PLURA_MODULE_FILE);
   return module;
}

inline std::vector<BYTE> Bytes(project::Project& p)
{
   return project::FormatProject(p.ToData());
}

inline std::vector<BYTE> FileBytes(const std::string& path)
{
   const std::string text = ReadFile(path);
   return std::vector<BYTE>(text.begin(), text.end());
}

inline QPoint Centre(const RECT& r)
{
   return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class DesignWindowTest : public testing::Test {
protected:
   static void SetUpTestSuite() { uitest::StartApplication(); }

   // A project of one page with two players: id 1 at (20, 20), id 2 at (20, 520).
   void SetUp() override
   {
      file = dir / "site.plp";
      project::Project p = project::Project::New(Module());
      project::Player& second = p.AddPlayer(p.pages.front());
      second.rect = RECT{20, 520, 880, 980};
      second.object->Move(&second.rect);
      p.Save(project::ProjectLock(file));
      Open();
   }
   void TearDown() override { Close(); }

   // Reopening lets go of the open document first: it holds the project's lock.
   void Open()
   {
      Close();
      document = std::make_unique<design::DesignDocument>(Module(), file);
      window = std::make_unique<design::DesignWindow>(*document);
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
   }
   void Close()
   {
      if (window)
         window->setAttribute(Qt::WA_DeleteOnClose, false);
      window.reset();
      document.reset();
   }

   design::PageCanvas& Canvas() { return window->Canvas(); }
   const RECT& RectOf(int id) { return document->Find(id)->rect; }
   std::vector<BYTE> Now() { return Bytes(document->Project()); }

   // A drag in two motions, with modifiers held while the mouse moves (Alt: no snapping).
   void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
   {
      QTest::mousePress(&Canvas(), Qt::LeftButton, {}, from);
      Move(from + (to - from) / 2, modifiers);
      Move(to, modifiers);
      QTest::mouseRelease(&Canvas(), Qt::LeftButton, modifiers, to);
   }
   void Move(QPoint to, Qt::KeyboardModifiers modifiers = {})
   {
      QTest::mouseEvent(QTest::MouseMove, &Canvas(), Qt::NoButton, modifiers, to);
   }
   void Key(int key, Qt::KeyboardModifiers modifiers = {})
   {
      // Shortcuts reach only the active window, which a closed modal dialog may leave unset.
      if (QApplication::activeWindow() != window.get()) {
         window->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      }
      // A menu just closed may still hold the application's focus: the keys go to this window.
      QWidget* target = QApplication::focusWidget();
      if (!target || target->window() != window.get())
         target = window->focusWidget() ? window->focusWidget() : window.get();
      QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
   }
   QToolButton* Button(const char* action)
   {
      auto* bar = window->findChild<QToolBar*>(QStringLiteral("toolbar"));
      auto* a = window->findChild<QAction*>(QString::fromLatin1(action));
      return bar && a ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
   }
   void Press(const char* action)
   {
      QToolButton* button = Button(action);
      ASSERT_NE(button, nullptr) << action;
      QTest::mouseClick(button, Qt::LeftButton);
   }

   TempFolder dir;
   std::string file;
   std::unique_ptr<design::DesignDocument> document;
   std::unique_ptr<design::DesignWindow> window;
};

} // namespace designtest
