// Inside the window stand-in: what a window handle points at, and the Qt widgets behind the
// controls. Includes Qt; only the files of platform/wnd include it.
#pragma once

#include "Controls.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace wnd {

enum class Kind { Generic, Host, Dialog, Page, Sheet, Button, GroupBox, Static, Edit, Combo, List, UpDown, ToolTip };

struct Window {
   QPointer<QWidget> widget;
   Kind kind = Kind::Generic;
   CWnd* object = nullptr;          // the permanent object attached, if any
   std::unique_ptr<CWnd> temporary; // made by CWnd::FromHandle when nothing is attached
   int id = 0;
   DWORD style = 0;
   DWORD extendedStyle = 0;              // list views: LVS_EX_ flags
   HWND owner = nullptr;                 // popups: the window that opened them
   std::vector<std::uintptr_t> itemData; // combo boxes: one per item, in item order
   int low = 0, high = 100;              // up-down range
   HWND buddy = nullptr;                 // up-down buddy
   bool destroying = false;
};

Window* Lookup(HWND handle); // null for a destroyed or foreign handle
HWND HandleOf(const Window* window);
// The record of a widget (or of its nearest ancestor that has one).
Window* RecordOf(const QWidget* widget);
HWND Register(QWidget* widget, Kind kind, int id, DWORD style);
QWidget* WidgetOf(HWND handle);

// Sends a control's notification to its parent: first back to the control (reflection),
// then to the parent, as WM_COMMAND with the id and code.
void NotifyCommand(HWND control, UINT code);
LRESULT NotifyParent(HWND control, NMHDR* header);

// The pointer position stamped on the message being dispatched.
void SetMessagePos(QPoint global);

// The built-in procedure of each control kind.
LRESULT ControlProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints a window through GDI on the painter: owner-drawn buttons and generic windows.
void PaintOwnerDrawn(QWidget* widget, QPainter& painter);
void PaintGeneric(QWidget* widget, QPainter& painter);
HDC PainterDC(QPainter& painter); // a context over the painter; release with ReleasePainterDC

// Widgets for windows made by CreateEx: every event becomes a message.
class GenericWidget : public QWidget {
public:
   GenericWidget(QWidget* parent, Qt::WindowFlags flags);

protected:
   bool event(QEvent* event) override;
   void paintEvent(QPaintEvent* event) override;
};

// The dialog surface font with its base units.
struct DialogFont {
   QFont font;
   int baseX = 6;  // average character width, pixels
   int baseY = 13; // character height, pixels
};
DialogFont MakeDialogFont(const QString& face, int points);

} // namespace wnd

namespace wnd {
// Makes one control of the given kind as a child of parent, registered under id and style.
HWND CreateControl(QWidget* parent, Kind kind, const QString& text, int id, DWORD style, const QRect& geometry);
// Ties an up-down control to its buddy: shrinks the buddy to make room when aligned right.
void AttachBuddy(HWND upDown, HWND buddy);
} // namespace wnd
