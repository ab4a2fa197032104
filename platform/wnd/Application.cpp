// The widget application and the host's top-level window.
#include "Application.h"
#include "HostWidget_p.h"
#include "Window_p.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <xcb/xcb.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {
// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_name[] = "pagelathe";
char* g_argv[] = {g_name, nullptr};

// The platform named first in QT_QPA_PLATFORM ("xcb" of "xcb:option;offscreen"), or empty.
std::string RequestedPlatform()
{
   const char* value = std::getenv("QT_QPA_PLATFORM");
   std::string name = value ? value : "";
   return name.substr(0, name.find_first_of(";:"));
}

// Whether an X server answers at DISPLAY. Qt's X11 plugin ends the process (abort) when it
// cannot connect, so the connection is tried here first and closed again.
bool XDisplayAnswers()
{
   const char* display = std::getenv("DISPLAY");
   if (!display || !*display)
      return false;
   xcb_connection_t* connection = xcb_connect(display, nullptr);
   const bool ok = xcb_connection_has_error(connection) == 0;
   xcb_disconnect(connection);
   return ok;
}

bool Mentions(const char* variable, const char* word)
{
   std::string value = std::getenv(variable) ? std::getenv(variable) : "";
   for (char& c : value)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
   return value.find(word) != std::string::npos;
}

// Whether Qt will start on X11: asked for by name, or by default. Qt 6 leaves its default (X11
// here) for Wayland only in a Wayland session, and not even there on GNOME.
bool StartsOnX11(const std::string& platform)
{
   if (!platform.empty())
      return platform == "xcb";
   const char* session = std::getenv("XDG_SESSION_TYPE");
   if (!session || std::string(session) != "wayland")
      return true;
   return Mentions("XDG_CURRENT_DESKTOP", "gnome") || Mentions("XDG_SESSION_DESKTOP", "gnome");
}
} // namespace

BOOL StartWindowApplication(int& argc, char** argv)
{
   if (QApplication::instance())
      return TRUE;
   (void)argc;
   (void)argv;
   // Qt ends the process when it finds no display, so look before starting it.
   const std::string platform = RequestedPlatform();
   if (platform.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      return FALSE;
   if (StartsOnX11(platform) && !XDisplayAnswers())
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

HWND HostWindowOf(QWidget* widget)
{
   if (!widget)
      return nullptr;
   if (wnd::Window* w = wnd::RecordOf(widget); w && w->widget == widget)
      return wnd::HandleOf(w);
   return wnd::Register(widget, wnd::Kind::Host, 0, WS_OVERLAPPED | WS_CAPTION);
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
