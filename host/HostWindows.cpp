/*
 * Starts the window application with an argument list holding only the program's name. When that
 * fails, it throws a UsageError that tells an unreachable display from none; an empty DISPLAY
 * counts as none.
 */
#include "host/HostWindows.h"

#include "host/Command.h"
#include "platform/wnd/Application.h"

#include <cstdlib>

void StartHostWindows()
{
   int argc = 1;
   char name[] = "pagelathe";
   char* argv[] = {name, nullptr};
   if (StartWindowApplication(argc, argv))
      return;
   const char* display = std::getenv("DISPLAY");
   if (display && *display)
      throw UsageError(std::string("cannot reach the display \"") + display +
                       "\" (set DISPLAY to a running X server, or QT_QPA_PLATFORM=offscreen)");
   throw UsageError("no display to show the window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)");
}
