// Dialog templates in their readable text form, and the controls made from them.
//
// A template file reads like a resource script's DIALOGEX block:
//
//   31978 DIALOGEX 0, 0, 360, 127
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   CAPTION "Track"
//   FONT 8, "MS Sans Serif"
//   BEGIN
//       LTEXT           "Filename:", IDC_STATIC, 7, 10, 55, 8
//       EDITTEXT        1001, 66, 8, 230, 12, ES_AUTOHSCROLL
//       CONTROL         "", 1000, "SysListView32", LVS_REPORT | WS_BORDER, 6, 6, 278, 344
//   END
//
// Statements: LTEXT, CTEXT, RTEXT, EDITTEXT, PUSHBUTTON, DEFPUSHBUTTON, GROUPBOX, COMBOBOX,
// CONTROL (classes Button, Static, Edit, ComboBox, SysListView32, msctls_updown32). Ids are
// numbers or IDOK, IDCANCEL, IDC_STATIC; styles are names joined by "|", with "NOT name" to
// take a default away. "//" starts a comment.
#pragma once

#include "Window_p.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace wnd {

struct ControlTemplate {
   QString statement; // LTEXT, EDITTEXT, CONTROL...
   QString text;
   QString className; // Button, Static, Edit, ComboBox, SysListView32, msctls_updown32
   int id = IDC_STATIC;
   DWORD style = 0;
   DWORD exStyle = 0;
   int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
   int cx = 0, cy = 0;
   DWORD style = 0;
   QString caption;
   QString fontFace = QStringLiteral("MS Sans Serif");
   int fontPoints = 8;
   std::vector<ControlTemplate> controls;
};

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text);
// The resource RT_DIALOG with this id of the module, parsed; nothing when missing or unreadable.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id);

// Makes the template's controls as children of the dialog surface, in template order (which
// is also the tab order), and returns the surface's client size in pixels.
QSize BuildControls(QWidget* surface, const DialogTemplate& dialog);

} // namespace wnd
