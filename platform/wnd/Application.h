// What a host needs to show windows: the application object and a top-level window.
//
// Stands in for the part of a Windows program's start-up that gives it a message loop and
// a main window. The host calls these before it hands a window to the module; everything
// else of the window layer works only after StartWindowApplication.
#pragma once

#include "Window.h"

// Starts the widget application once (later calls do nothing); FALSE when no display works.
PLURA_WND_API BOOL StartWindowApplication(int& argc, char** argv);
// A top-level window the host owns, shown or not; it becomes the application's main window.
PLURA_WND_API HWND CreateHostWindow(const wchar_t* title, BOOL show);
// The offscreen rendering of a window and its children, as a PNG file. Tests and
// screenshots only; FALSE when the window does not exist or the file cannot be written.
PLURA_WND_API BOOL SaveWindowImage(HWND window, const char* pngPath);
// Presses the button with this id (IDOK, IDCANCEL) of the next modal dialog or sheet as soon
// as it is up: for scripted runs of the host, which have no one to click.
PLURA_WND_API void AnswerNextDialog(int buttonId);
// Lets queued events (painting, layout) run.
PLURA_WND_API void PumpWindowEvents();
