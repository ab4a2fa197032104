// Window records, message sending and CWnd, over Qt Widgets.
//
// Sections: records; messages and notifications; generic windows; CWnd; system values;
// capture and focus; message boxes.
#include "Window_p.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <unordered_map>
#include <unordered_set>

namespace wnd {

// ---- records ----------------------------------------------------------------------------

namespace {
// A handle is the address of its record. Keeping the set of live addresses lets Lookup test a
// handle by membership, without reading memory that may already be freed.
std::unordered_set<Window*>& LiveRecords()
{
   static std::unordered_set<Window*> records;
   return records;
}
// The key is used only as an address, so an entry can still be found and erased while its widget
// is being destroyed. This map and LiveRecords change together: Register adds to both, and Retire
// and the destroyed handler remove from both.
std::unordered_map<const QWidget*, Window*>& RecordByWidget()
{
   static std::unordered_map<const QWidget*, Window*> map;
   return map;
}
// May name a window that is gone; GetCapture checks it with Lookup before handing it out.
HWND g_capture = nullptr;
QPoint g_messagePos;
} // namespace

Window* Lookup(HWND handle)
{
   // Membership is tested before the record is read, so a stale handle gives null instead of a bad
   // access. A record whose widget pointer is null counts as dead too.
   auto* w = reinterpret_cast<Window*>(handle);
   return w && LiveRecords().count(w) && w->widget ? w : nullptr;
}

HWND HandleOf(const Window* window)
{
   return reinterpret_cast<HWND>(const_cast<Window*>(window));
}

// Climbs to the nearest registered ancestor, so a part inside a composite control resolves to the
// control itself. Callers that need an exact match must also compare the record's widget with the
// one they passed.
Window* RecordOf(const QWidget* widget)
{
   for (; widget; widget = widget->parentWidget()) {
      auto it = RecordByWidget().find(widget);
      if (it != RecordByWidget().end())
         return it->second;
   }
   return nullptr;
}

QWidget* WidgetOf(HWND handle)
{
   Window* w = Lookup(handle);
   return w ? w->widget.data() : nullptr;
}

// The library owns the record and the caller gets only its handle. No CWnd is attached yet, so
// messages go straight to ControlProc until Attach is called.
HWND Register(QWidget* widget, Kind kind, int id, DWORD style)
{
   auto* w = new Window;
   w->widget = widget;
   w->kind = kind;
   w->id = id;
   w->style = style;
   LiveRecords().insert(w);
   RecordByWidget()[widget] = w;
   // A widget that Qt deletes on its own (with its parent) takes its record along.
   QObject::connect(widget, &QObject::destroyed, [w, widget]() {
      // DestroyWindow retires the record before the widget dies, and then w dangles here.
      // Comparing it with the map entry reads no freed memory and ends the handler in that case.
      auto it = RecordByWidget().find(widget);
      if (it == RecordByWidget().end() || it->second != w)
         return;
      // On this path the object only loses its handle: no WM_DESTROY is sent and PostNcDestroy is
      // not called.
      if (w->object)
         w->object->m_hWnd = nullptr;
      RecordByWidget().erase(widget);
      LiveRecords().erase(w);
      delete w;
   });
   return HandleOf(w);
}

namespace {
bool IsDescendant(const QObject* child, const QObject* ancestor)
{
   // The search starts at the parent, so an object is not its own descendant, and a null child
   // gives false.
   for (const QObject* o = child ? child->parent() : nullptr; o; o = o->parent())
      if (o == ancestor)
         return true;
   return false;
}

// Ends a record's life: the object forgets its handle and is told, the record goes.
void Retire(Window* w)
{
   // Copied out because the record is deleted before the object is told.
   CWnd* object = w->object;
   if (object)
      object->m_hWnd = nullptr;
   w->object = nullptr;
   RecordByWidget().erase(w->widget.data());
   // Must come before the delete: a temporary CWnd owned by the record looks its handle up in its
   // destructor and has to find nothing.
   LiveRecords().erase(w);
   if (g_capture == HandleOf(w))
      g_capture = nullptr;
   delete w;
   // Runs last, with the handle already null and the record gone. Retire does not touch the object
   // afterwards, so an override may delete it.
   if (object)
      object->PostNcDestroy();
}
} // namespace

// ---- messages and notifications --------------------------------------------------------

void NotifyCommand(HWND control, UINT code)
{
   Window* w = Lookup(control);
   if (!w)
      return;
   // The control id goes in the low word and the notification code in the high word: id 5 with
   // code 1 gives 0x00010005.
   const WPARAM wParam = MAKEWPARAM(WORD(w->id), WORD(code));
   const auto lParam = reinterpret_cast<LPARAM>(control);
   LRESULT result = 0;
   // The control's own object is asked first, and a nonzero answer keeps the notification from the
   // parent.
   if (w->object && w->object->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
      return;
   // If the object destroyed the control while handling the notification, GetParent finds no
   // record and nothing more is sent.
   if (HWND parent = ::GetParent(control))
      SendMessageW(parent, WM_COMMAND, wParam, lParam);
}

LRESULT NotifyParent(HWND control, NMHDR* header)
{
   Window* w = Lookup(control);
   if (!w)
      return 0;
   // The sender's handle and id are filled in here, so callers need to set only the code and any
   // fields that follow the header.
   header->hwndFrom = control;
   header->idFrom = UINT_PTR(w->id);
   LRESULT result = 0;
   if (w->object && w->object->OnChildNotify(WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(header), &result))
      return result;
   // The answer is the control object's own result if it handled the notification, otherwise the
   // parent's, or 0 without a parent.
   HWND parent = ::GetParent(control);
   return parent ? SendMessageW(parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(header)) : 0;
}

void SetMessagePos(QPoint global)
{
   g_messagePos = global;
}

// ---- generic windows -------------------------------------------------------------------

namespace {
UINT VirtualKeyOf(int key)
{
   // Returns 0 for a key that has no message, which makes the caller leave the event to Qt.
   // Letters and digits need no table, because Qt's codes equal the virtual keys: Qt::Key_A is
   // 0x41, as is the key code for A.
   switch (key) {
   case Qt::Key_Return:
   case Qt::Key_Enter:
      return VK_RETURN;
   case Qt::Key_Escape:
      return VK_ESCAPE;
   case Qt::Key_Space:
      return VK_SPACE;
   case Qt::Key_Left:
      return VK_LEFT;
   case Qt::Key_Up:
      return VK_UP;
   case Qt::Key_Right:
      return VK_RIGHT;
   case Qt::Key_Down:
      return VK_DOWN;
   default:
      return key >= 0x20 && key < 0x7F ? UINT(key) : 0;
   }
}

// Gives the attached object a look at the message first, then sends it; TRUE when sent.
bool Deliver(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, QPoint global)
{
   Window* w = RecordOf(widget);
   // RecordOf may have climbed to an ancestor. Without the second test, an event for an
   // unregistered widget would be sent to its parent's window.
   if (!w || w->widget != widget)
      return false;
   // Stored before any handler runs, so that GetMessagePos answers for the message being handled.
   SetMessagePos(global);
   HWND handle = HandleOf(w);
   if (w->object) {
      MSG msg{handle, message, wParam, lParam, 0, {global.x(), global.y()}};
      if (w->object->PreTranslateMessage(&msg))
         return true;
   }
   // PreTranslateMessage may have destroyed the window, so the handle is checked again and w is
   // not used from here on. A vanished window still counts as delivered.
   if (!Lookup(handle))
      return true;
   SendMessageW(handle, message, wParam, lParam);
   return true;
}
} // namespace

GenericWidget::GenericWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
   // Without tracking, Qt reports moves only while a button is held, and WM_MOUSEMOVE would not
   // arrive for plain hovering.
   setMouseTracking(true);
   setFocusPolicy(Qt::StrongFocus);
   // Passing this as the context ends the connection with the widget. Only leaving the active
   // state is reported; no message is sent on return.
   QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive)
         Deliver(this, WM_ACTIVATEAPP, FALSE, 0, QCursor::pos());
   });
}

bool GenericWidget::event(QEvent* event)
{
   switch (event->type()) {
   case QEvent::MouseMove:
   case QEvent::MouseButtonPress:
   case QEvent::MouseButtonRelease:
   case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint local = e->position().toPoint();
      // Each coordinate is kept as a signed 16-bit value, since a captured pointer can lie left of
      // or above the window. An x of -3 is stored as 0xFFFD, and GET_X_LPARAM turns it back into
      // -3.
      const LPARAM lParam = MAKELPARAM(WORD(short(local.x())), WORD(short(local.y())));
      UINT message = WM_MOUSEMOVE;
      if (event->type() != QEvent::MouseMove) {
         // Other buttons are consumed without a message, and the base class does not see them.
         if (e->button() != Qt::LeftButton)
            return true;
         message = event->type() == QEvent::MouseButtonPress     ? WM_LBUTTONDOWN
                   : event->type() == QEvent::MouseButtonRelease ? WM_LBUTTONUP
                                                                 : WM_LBUTTONDBLCLK;
      }
      Deliver(this, message, 0, lParam, e->globalPosition().toPoint());
      return true;
   }
   case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      // A mapped key stops here whatever the handler did with it; an unmapped one goes on to
      // QWidget.
      if (UINT vk = VirtualKeyOf(e->key())) {
         Deliver(this, WM_KEYDOWN, vk, 0, QCursor::pos());
         return true;
      }
      break;
   }
   case QEvent::FocusOut:
      // The handler may close this window. DestroyWindow defers the deletion of generic widgets,
      // so the base class can still process the event below.
      Deliver(this, WM_KILLFOCUS, 0, 0, QCursor::pos());
      break;
   default:
      break;
   }
   return QWidget::event(event);
}

void GenericWidget::paintEvent(QPaintEvent*)
{
   QPainter painter(this);
   PaintGeneric(this, painter);
}

} // namespace wnd

using namespace wnd;

// ---- sending ---------------------------------------------------------------------------

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
   Window* w = Lookup(window);
   if (!w)
      return 0;
   // An attached object sees the message first and reaches ControlProc through DefWindowProc. A
   // temporary object from FromHandle is not attached and so is bypassed.
   if (w->object)
      return w->object->WindowProc(message, wParam, lParam);
   return ControlProc(w, message, wParam, lParam);
}

BOOL IsWindow(HWND window)
{
   return Lookup(window) != nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
   QWidget* parent = WidgetOf(dialog);
   if (!parent)
      return nullptr;
   // Only direct children are searched, and the first one with the id wins. For an unregistered
   // child RecordOf would return the dialog's own record, hence the comparison with the child.
   for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      Window* w = RecordOf(child);
      if (w && w->widget == child && w->id == id)
         return HandleOf(w);
   }
   return nullptr;
}

int GetDlgCtrlID(HWND window)
{
   Window* w = Lookup(window);
   return w ? w->id : 0;
}

HWND GetParent(HWND window)
{
   Window* w = Lookup(window);
   if (!w)
      return nullptr;
   // A popup answers with the owner given to CreateEx, not with its Qt parent, which is the
   // owner's top-level window. Other windows get the nearest registered ancestor, skipping plain
   // Qt widgets in between.
   if (w->owner)
      return w->owner;
   Window* parent = w->widget->parentWidget() ? RecordOf(w->widget->parentWidget()) : nullptr;
   return parent ? HandleOf(parent) : nullptr;
}

HWND SetCapture(HWND window)
{
   HWND previous = GetCapture();
   QWidget* widget = WidgetOf(window);
   // A dead handle changes nothing here and leaves the present capture in place.
   if (widget) {
      // Qt keeps its own grabber, which may be a widget that did not go through SetCapture, so it
      // is released explicitly.
      if (QWidget* grabber = QWidget::mouseGrabber(); grabber && grabber != widget)
         grabber->releaseMouse();
      widget->grabMouse();
      g_capture = window;
   }
   return previous;
}

BOOL ReleaseCapture()
{
   // The stored handle is cleared even when its widget no longer exists, and the result is TRUE
   // either way.
   if (QWidget* widget = WidgetOf(g_capture))
      widget->releaseMouse();
   g_capture = nullptr;
   return TRUE;
}

HWND GetCapture()
{
   return Lookup(g_capture) ? g_capture : nullptr;
}

HWND GetFocus()
{
   // Qt may focus an inner part of a control; RecordOf climbs from there to the control's own
   // window.
   Window* w = RecordOf(QApplication::focusWidget());
   return w ? HandleOf(w) : nullptr;
}

HWND SetFocus(HWND window)
{
   HWND previous = GetFocus();
   if (QWidget* widget = WidgetOf(window))
      widget->setFocus(Qt::OtherFocusReason);
   return previous;
}

DWORD GetMessagePos()
{
   // The halves are signed 16-bit values, because a screen left of or above the primary one has
   // negative coordinates. The point (-10, 20) packs to 0x0014FFF6.
   return DWORD(WORD(short(g_messagePos.x()))) | (DWORD(WORD(short(g_messagePos.y()))) << 16);
}

int GetSystemMetrics(int index)
{
   QScreen* screen = QGuiApplication::primaryScreen();
   switch (index) {
   case SM_CXSCREEN:
      return screen ? screen->geometry().width() : 1024;
   case SM_CYSCREEN:
      return screen ? screen->geometry().height() : 768;
   case SM_CXVSCROLL:
   case SM_CYHSCROLL:
   case SM_CYVTHUMB:
   case SM_CXHTHUMB:
      // Fixed sizes that do not follow the Qt style or the screen scaling. An index not listed
      // here gives 0.
      return 17;
   case SM_CXBORDER:
   case SM_CYBORDER:
      return 1;
   case SM_CXEDGE:
   case SM_CYEDGE:
      return 2;
   default:
      return 0;
   }
}

namespace {

// Moves a point from a window's client coordinates to the screen's, or back.
BOOL MapPoint(HWND window, POINT* point, bool toScreen)
{
   QWidget* widget = WidgetOf(window);
   if (!widget || !point)
      return FALSE;
   const QPoint from(point->x, point->y);
   const QPoint p = toScreen ? widget->mapToGlobal(from) : widget->mapFromGlobal(from);
   *point = {p.x(), p.y()};
   return TRUE;
}

} // namespace

BOOL ClientToScreen(HWND window, POINT* point)
{
   return MapPoint(window, point, true);
}

BOOL ScreenToClient(HWND window, POINT* point)
{
   return MapPoint(window, point, false);
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
   QWidget* widget = WidgetOf(window);
   if (!widget || !rect)
      return FALSE;
   // Right and bottom are exclusive: a widget at x 100 with width 50 gives 100 to 150. The origin
   // is the widget's own corner, so a title bar or frame drawn by the window system is not
   // included.
   const QPoint p = widget->mapToGlobal(QPoint(0, 0));
   *rect = {p.x(), p.y(), p.x() + widget->width(), p.y() + widget->height()};
   return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
   QWidget* widget = WidgetOf(window);
   if (!widget || !rect)
      return FALSE;
   Window* w = Lookup(window);
   QSize size = widget->size();
   // maximumViewportSize is the viewport as it would be without scroll bars, so the reported width
   // does not shrink when one appears.
   if (w->kind == Kind::List) // the list's client area is inside its frame
      if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
         size = area->maximumViewportSize();
   *rect = {0, 0, size.width(), size.height()};
   return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
   QWidget* widget = WidgetOf(window);
   if (!widget)
      return FALSE;
   // The result tells whether the window was disabled before the call, not whether the call
   // worked; a dead handle gives FALSE as well. Qt also reports a widget as disabled when its
   // parent is.
   const BOOL wasDisabled = !widget->isEnabled();
   widget->setEnabled(enable != FALSE);
   return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
   QWidget* widget = WidgetOf(window);
   return widget && widget->isEnabled();
}

BOOL DestroyWindow(HWND window)
{
   Window* w = Lookup(window);
   // The flag turns a nested call into FALSE, for example when a WM_DESTROY handler calls
   // DestroyWindow on the same window.
   if (!w || w->destroying)
      return FALSE;
   // The widget and kind are copied because Retire deletes the record before they are needed at
   // the end.
   QWidget* widget = w->widget;
   const Kind doomedKind = w->kind;
   // The window and everything it owns, parents before children as USER sends WM_DESTROY.
   std::vector<HWND> doomed{window};
   // Descent follows Qt parents, so a popup goes down with the top-level window it was created
   // over.
   for (Window* other : std::vector<Window*>(LiveRecords().begin(), LiveRecords().end()))
      if (other != w && other->widget && IsDescendant(other->widget, widget))
         doomed.push_back(HandleOf(other));
   // All are marked before the first message goes out, so a handler cannot start destroying
   // another window of the group. Each handle is looked up again in every pass, because handlers
   // may have ended some of them.
   for (HWND h : doomed)
      if (Window* d = Lookup(h))
         d->destroying = true;
   for (HWND h : doomed)
      if (Lookup(h))
         SendMessageW(h, WM_DESTROY, 0, 0);
   // The reverse order puts the window itself last, after everything below it has been retired.
   for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
      if (Window* d = Lookup(*it)) {
         SendMessageW(*it, WM_NCDESTROY, 0, 0);
         // Looked up once more, since the WM_NCDESTROY handler may already have ended the record.
         if ((d = Lookup(*it)))
            Retire(d);
      }
   if (widget) {
      // Retire clears only g_capture; Qt's own mouse grab is separate and has to be released here.
      if (widget == QWidget::mouseGrabber())
         widget->releaseMouse();
      // Hiding can make Qt send FocusOut. The records are already gone, so Deliver does not turn
      // it into a late WM_KILLFOCUS.
      widget->hide();
      // A popup ends itself from inside one of its own event handlers; others go at once.
      if (doomedKind == Kind::Generic)
         widget->deleteLater();
      else
         delete widget;
   }
   return TRUE;
}

// ---- CWnd ------------------------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd()
{
   if (Window* w = Lookup(m_hWnd); w && w->object == this) {
      // Unhooked before the window is destroyed, so the destruction messages go to ControlProc and
      // not to an object whose derived part is already gone. PostNcDestroy is therefore not
      // called. For a temporary object the test above fails and the window stays.
      w->object = nullptr;
      HWND self = m_hWnd;
      m_hWnd = nullptr;
      ::DestroyWindow(self);
   }
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
   Window* w = Lookup(window);
   return w ? w->object : nullptr;
}

CWnd* CWnd::FromHandle(HWND window)
{
   Window* w = Lookup(window);
   if (!w)
      return nullptr;
   if (w->object)
      return w->object;
   // The temporary is made once and kept by the record, so repeated calls return the same pointer
   // until the window goes. Callers must not delete it or keep it beyond the window's life.
   if (!w->temporary) {
      w->temporary = std::make_unique<CWnd>();
      w->temporary->m_hWnd = window;
   }
   return w->temporary.get();
}

BOOL CWnd::Attach(HWND window)
{
   Window* w = Lookup(window);
   // A window has at most one attached object; a second Attach fails and leaves the first in
   // place.
   if (!w || w->object)
      return FALSE;
   w->object = this;
   m_hWnd = window;
   return TRUE;
}

HWND CWnd::Detach()
{
   HWND h = m_hWnd;
   // The window lives on without an object, and its messages then go straight to ControlProc.
   if (Window* w = Lookup(h); w && w->object == this)
      w->object = nullptr;
   m_hWnd = nullptr;
   return h;
}

BOOL CWnd::SubclassWindow(HWND window)
{
   if (!Attach(window))
      return FALSE;
   // Called after attaching, so an override can already use m_hWnd and send messages to the
   // control.
   PreSubclassWindow();
   return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
   HWND control = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
   return control && SubclassWindow(control);
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT_PTR id)
{
   QWidget* parentWidget = WidgetOf(parent);
   GenericWidget* widget;
   if (style & WS_CHILD) {
      if (!parentWidget)
         return FALSE;
      widget = new GenericWidget(parentWidget, {});
   } else {
      // A popup is a frameless window of its own, kept above its owner's window.
      widget = new GenericWidget(parentWidget ? parentWidget->window() : nullptr,
                                 Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
   }
   // Qt will not clear the background before painting, so the paint code has to cover the whole
   // area itself.
   widget->setAttribute(Qt::WA_OpaquePaintEvent);
   widget->setWindowTitle(QString::fromWCharArray(title ? title : L""));
   // The position is relative to the parent for a child and in screen coordinates for a popup.
   widget->setGeometry(x, y, width, height);
   HWND handle = Register(widget, Kind::Generic, int(id), style);
   // Must be set before WM_CREATE, whose handler may ask for the parent.
   Lookup(handle)->owner = (style & WS_CHILD) ? nullptr : parent;
   Attach(handle);
   // Attached just above, so the object's own WindowProc receives WM_CREATE. An answer of -1
   // cancels the creation and destroys the window again.
   if (SendMessage(WM_CREATE, 0, 0) == -1) {
      DestroyWindow();
      return FALSE;
   }
   // The WM_CREATE handler may have destroyed the window without returning -1; m_hWnd is then
   // null, and both the showing and the result depend on it.
   if (m_hWnd && (style & WS_VISIBLE)) {
      widget->show();
      if (!(style & WS_CHILD)) {
         widget->raise();
         widget->activateWindow();
         // Key messages come from Qt key events, which go to the focused widget, so a popup needs
         // the focus to react to the keyboard.
         widget->setFocus(Qt::PopupFocusReason);
      }
   }
   return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
   return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
   return SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   switch (message) {
   case WM_COMMAND:
      // A nonzero answer from OnCommand or OnNotify ends the handling; otherwise the control's
      // built-in procedure gets the message.
      if (OnCommand(wParam, lParam))
         return 0;
      break;
   case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result))
         return result;
      break;
   }
   default:
      break;
   }
   return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   // Goes to ControlProc directly and not through SendMessage, so a WindowProc override can call
   // it without being entered again.
   Window* w = Lookup(m_hWnd);
   return w ? ControlProc(w, message, wParam, lParam) : 0;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
   // FALSE in this and the next three defaults means not handled, so the message continues on its
   // usual way.
   return FALSE;
}
BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
   return FALSE;
}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
   return FALSE;
}
BOOL CWnd::PreTranslateMessage(MSG*)
{
   return FALSE;
}
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

CWnd* CWnd::GetParent() const
{
   return CWnd::FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int id) const
{
   return CWnd::FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const
{
   return ::GetDlgCtrlID(m_hWnd);
}

void CWnd::SetDlgCtrlID(int id)
{
   // Changes only the record; later notifications and GetDlgItem calls use the new id.
   if (Window* w = Lookup(m_hWnd))
      w->id = id;
}

DWORD CWnd::GetStyle() const
{
   Window* w = Lookup(m_hWnd);
   return w ? w->style : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
   Window* w = Lookup(m_hWnd);
   if (!w)
      return FALSE;
   // Bits are removed before others are added, so a bit named in both ends up set: style 5 with
   // remove 4 and add 6 gives 7. Only the stored style changes; the widget is not touched.
   w->style = (w->style & ~remove) | add;
   return TRUE;
}

void CWnd::SetWindowText(const wchar_t* text)
{
   SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}

void CWnd::GetWindowText(CString& text) const
{
   const int length = int(SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
   // One extra character leaves room for the terminator, and the later resize cuts the buffer to
   // what was copied. For a dead window both messages return 0 and the text becomes empty.
   std::wstring buffer(std::size_t(length) + 1, L'\0');
   const int copied =
       int(SendMessageW(m_hWnd, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(buffer.data())));
   buffer.resize(std::size_t(copied));
   text = CString(std::move(buffer));
}

CString CWnd::GetWindowText() const
{
   CString text;
   GetWindowText(text);
   return text;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
   return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const
{
   return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
   QWidget* widget = WidgetOf(m_hWnd);
   // Qt counts a widget as hidden while any of its parents is hidden.
   return widget && widget->isVisible();
}

void CWnd::ShowWindow(int show)
{
   if (QWidget* widget = WidgetOf(m_hWnd))
      widget->setVisible(show != SW_HIDE);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
   if (QWidget* widget = WidgetOf(m_hWnd))
      widget->setGeometry(x, y, width, height);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
   MoveWindow(rect->left, rect->top, RectWidth(*rect), RectHeight(*rect), repaint);
}

void CWnd::GetWindowRect(RECT* rect) const
{
   ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(RECT* rect) const
{
   ::GetClientRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(POINT* point) const
{
   ::ClientToScreen(m_hWnd, point);
}
void CWnd::ScreenToClient(POINT* point) const
{
   ::ScreenToClient(m_hWnd, point);
}

void CWnd::ClientToScreen(RECT* rect) const
{
   POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
   ::ClientToScreen(m_hWnd, &a);
   ::ClientToScreen(m_hWnd, &b);
   *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* rect) const
{
   POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
   ::ScreenToClient(m_hWnd, &a);
   ::ScreenToClient(m_hWnd, &b);
   *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::Invalidate(BOOL)
{
   // Only schedules a repaint; Qt may merge several requests into one.
   if (QWidget* widget = WidgetOf(m_hWnd))
      widget->update();
}

BOOL CWnd::RedrawWindow(const RECT* update, void*, UINT flags)
{
   QWidget* widget = WidgetOf(m_hWnd);
   if (!widget)
      return FALSE;
   // No rectangle means the whole widget.
   const QRect area =
       update ? QRect(update->left, update->top, RectWidth(*update), RectHeight(*update)) : widget->rect();
   // RDW_UPDATENOW wins over RDW_INVALIDATE and paints before the call returns, while the latter
   // only queues the area. With neither flag nothing is painted, but the result is still TRUE.
   if (flags & RDW_UPDATENOW)
      widget->repaint(area);
   else if (flags & RDW_INVALIDATE)
      widget->update(area);
   return TRUE;
}

void CWnd::UpdateWindow()
{
   if (QWidget* widget = WidgetOf(m_hWnd))
      widget->repaint();
}

CWnd* CWnd::SetFocus()
{
   return CWnd::FromHandle(::SetFocus(m_hWnd));
}
HWND CWnd::SetCapture()
{
   return ::SetCapture(m_hWnd);
}
CWnd* CWnd::GetCapture()
{
   return CWnd::FromHandle(::GetCapture());
}
CWnd* CWnd::GetFocus()
{
   return CWnd::FromHandle(::GetFocus());
}

CWnd* CWnd::AfxGetMainWnd()
{
   // The set has no order, so with more than one host window it is unspecified which is returned.
   for (Window* w : LiveRecords())
      if (w->kind == Kind::Host)
         return CWnd::FromHandle(HandleOf(w));
   return nullptr;
}

// ---- message boxes ---------------------------------------------------------------------

int AfxMessageBox(const wchar_t* text, UINT type, UINT)
{
   // An open modal dialog is preferred as parent, so the box appears over it and not behind it.
   QWidget* parent = QApplication::activeModalWidget();
   if (!parent)
      parent = QApplication::activeWindow();
   QMessageBox box(parent);
   box.setWindowTitle(QStringLiteral("Plura Music Player"));
   box.setText(QString::fromWCharArray(text ? text : L""));
   box.setIcon((type & MB_ICONEXCLAMATION) ? QMessageBox::Warning : QMessageBox::NoIcon);
   box.setStandardButtons(QMessageBox::Ok);
   // Runs a nested event loop until the box closes, so other events and their handlers can run
   // before this returns.
   box.exec();
   return IDOK;
}
