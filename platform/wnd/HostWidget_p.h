// For a host whose own windows are Qt widgets: a window handle for such a widget.
//
// On Windows every window of the host has a handle it can pass to a module as a parent. Here
// a host that builds its main window with Qt Widgets registers the widget once; the handle
// lives as long as the widget. The widget stays the host's: nothing here paints it or takes
// its events.
#pragma once

#include "Window.h"

class QWidget;

// The handle of widget, registering it as a top-level host window the first time; null for null.
PLURA_WND_API HWND HostWindowOf(QWidget* widget);
