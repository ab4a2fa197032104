// The widget application and the host's top-level window.
#include "Application.h"
#include "Window_p.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <cstdlib>

namespace {
// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_name[] = "pagelathe";
char* g_argv[] = {g_name, nullptr};
} // namespace

BOOL StartWindowApplication(int& argc, char** argv)
{
   if (QApplication::instance())
      return TRUE;
   (void)argc;
   (void)argv;
   // Qt ends the process when it finds no display, so look before starting it.
   const char* platform = std::getenv("QT_QPA_PLATFORM");
   if ((!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      return FALSE;
   static QApplication* app = new QApplication(g_argc, g_argv);
   return app != nullptr;
}

HWND CreateHostWindow(const wchar_t* title, BOOL show)
{
   if (!QApplication::instance())
      return nullptr;
   auto* widget = new QWidget(nullptr);
   widget->setWindowTitle(QString::fromWCharArray(title ? title : L""));
   widget->resize(640, 480);
   HWND handle = wnd::Register(widget, wnd::Kind::Host, 0, WS_OVERLAPPED | WS_CAPTION);
   if (show)
      widget->show();
   return handle;
}

BOOL SaveWindowImage(HWND window, const char* pngPath)
{
   QWidget* widget = wnd::WidgetOf(window);
   if (!widget || !pngPath)
      return FALSE;
   return widget->grab().toImage().save(QString::fromLocal8Bit(pngPath), "PNG");
}

void PumpWindowEvents()
{
   QApplication::processEvents();
}

void AnswerNextDialog(int buttonId)
{
   // Polls from the event loop that the modal dialog runs, until that dialog is there.
   auto* timer = new QTimer;
   timer->setInterval(10);
   QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonId] {
      QWidget* modal = QApplication::activeModalWidget();
      wnd::Window* w = modal ? wnd::RecordOf(modal) : nullptr;
      if (!w || w->widget != modal)
         return;
      timer->stop();
      timer->deleteLater();
      SendMessageW(wnd::HandleOf(w), WM_COMMAND, MAKEWPARAM(WORD(buttonId), 0), 0);
   });
   timer->start();
}
