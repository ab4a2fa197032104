// The shell's "open" verb and the module's own file name.
//
// Stands in for SHELL's ShellExecuteW (only the verb "open", handed to the desktop's opener
// through Qt) and KERNEL's GetModuleFileNameW (the file a module's resource table was loaded
// from). Left out: every other verb, parameters, working folders, show modes.
#pragma once

#include "Window.h"

using HINSTANCE_RESULT = HINSTANCE;
PLURA_WND_API HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                                      const wchar_t* folder, int show);
// The full path of the shared object that contains the given module handle's table.
PLURA_WND_API DWORD GetModuleFileNameW(HINSTANCE module, wchar_t* buffer, DWORD size);

// Tests see what the shell was asked to open instead of it opening. Null: open for real.
using ShellOpenObserver = void (*)(const wchar_t* verb, const wchar_t* file);
PLURA_WND_API void SetShellOpenObserver(ShellOpenObserver observer);
