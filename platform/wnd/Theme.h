// The visual-style library, found at run time as "UxTheme.dll".
//
// Stands in for KERNEL's run-time loading (GetModuleHandleW, LoadLibraryW, GetProcAddress,
// FreeLibrary) for that one library, and for UxTheme's OpenThemeData, CloseThemeData,
// DrawThemeBackground and IsAppThemed, which paint with the application's Qt style. Only the
// combo box's drop-down button (part 1, states normal, hot, pressed, disabled) is drawn.
// Left out: every other library, class and part. Tests can make the library missing.
#pragma once

#include "Window.h"

using HTHEME = void*;
using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = 0x80004005L;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1;
constexpr int CBXS_HOT = 2;
constexpr int CBXS_PRESSED = 3;
constexpr int CBXS_DISABLED = 4;

PLURA_WND_API HMODULE GetModuleHandleW(const wchar_t* name);
PLURA_WND_API HMODULE LoadLibraryW(const wchar_t* name);
PLURA_WND_API BOOL FreeLibrary(HMODULE module);
PLURA_WND_API void* GetProcAddress(HMODULE module, const char* name);

using OpenThemeDataFn = HTHEME (*)(HWND, const wchar_t*);
using CloseThemeDataFn = HRESULT (*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using IsAppThemedFn = BOOL (*)();

// Not in Windows: tests take the library away (FALSE) to see the classic look.
PLURA_WND_API void SetThemeLibraryAvailable(BOOL available);
