// What the dialog tests share: the application, finding a dialog's controls by id, and
// running a script inside the modal loop that a dialog starts.
#pragma once

#include "platform/wnd/Application.h"
#include "platform/wnd/Window_p.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace uitest {

inline void StartApplication()
{
   int argc = 1;
   char name[] = "ui_tests";
   char* argv[] = {name, nullptr};
   ASSERT_TRUE(StartWindowApplication(argc, argv));
}

// The control with this id anywhere inside the window.
inline QWidget* Control(QWidget* window, int id)
{
   if (!window)
      return nullptr;
   for (QWidget* child : window->findChildren<QWidget*>()) {
      wnd::Window* w = wnd::RecordOf(child);
      if (w && w->widget == child && w->id == id && w->kind != wnd::Kind::Generic && w->kind != wnd::Kind::Page)
         return child;
   }
   return nullptr;
}

template <class T> T* ControlAs(QWidget* window, int id)
{
   return qobject_cast<T*>(Control(window, id));
}

inline QWidget* Modal()
{
   return QApplication::activeModalWidget();
}

// Runs script once the next modal dialog is up (inside its loop), then returns to the caller.
inline void WhenModal(std::function<void(QWidget*)> script)
{
   QWidget* outer = Modal();
   auto* timer = new QTimer;
   timer->setInterval(5);
   QObject::connect(timer, &QTimer::timeout, timer, [timer, outer, script] {
      QWidget* modal = Modal();
      if (!modal || modal == outer)
         return;
      timer->stop();
      timer->deleteLater();
      script(modal);
   });
   timer->start();
}

// The colour popup that is open, or null.
inline QWidget* OpenPopup()
{
   for (QWidget* top : QApplication::topLevelWidgets()) {
      wnd::Window* w = wnd::RecordOf(top);
      if (top->isVisible() && w && w->widget == top && w->kind == wnd::Kind::Generic && w->owner)
         return top;
   }
   return nullptr;
}

inline void Click(QWidget* widget)
{
   ASSERT_NE(widget, nullptr);
   QTest::mouseClick(widget, Qt::LeftButton);
}

inline void SheetButton(QWidget* sheet, int id)
{
   auto* button = sheet->findChild<QWidget*>(QStringLiteral("sheet-button-%1").arg(id));
   ASSERT_NE(button, nullptr);
   QTest::mouseClick(button, Qt::LeftButton);
}

inline void TypeInto(QWidget* edit, const QString& text)
{
   ASSERT_NE(edit, nullptr);
   edit->setFocus();
   QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
   QTest::keyClick(edit, Qt::Key_Delete);
   QTest::keyClicks(edit, text);
}

} // namespace uitest
