// The controls behind template ids: Qt widgets that speak Win32 messages and notifications.
//
// Sections: widgets; creation; the built-in procedure; the MFC wrappers.
#include "Window_p.h"

#include "platform/gdi/PainterDC_p.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cwctype>

namespace wnd {

namespace {

// Message parameters may carry a null text pointer, which counts as an empty string here.
QString Q(const wchar_t* text)
{
   return QString::fromWCharArray(text ? text : L"");
}

// Copies as Win32 text messages do: size is the buffer's room in characters with the terminator,
// and the result is the count without it. "hello" with size 4 writes "hel" and a terminator and
// returns 3. A null buffer or size 0 writes nothing and returns 0.
int CopyText(const QString& text, WPARAM size, LPARAM buffer)
{
   auto* out = reinterpret_cast<wchar_t*>(buffer);
   if (!out || size == 0)
      return 0;
   const std::wstring w = text.toStdWString();
   const std::size_t n = std::min<std::size_t>(w.size(), size - 1);
   std::copy_n(w.data(), n, out);
   out[n] = L'\0';
   return int(n);
}

// ---- widgets ----

class ButtonWidget : public QPushButton {
public:
   using QPushButton::QPushButton;

protected:
   // An owner-drawn button is painted wholly through WM_DRAWITEM, without Qt's own drawing
   // beneath. The record must belong to this very widget before its style decides; otherwise the
   // button is painted as a normal one.
   void paintEvent(QPaintEvent* event) override
   {
      Window* w = RecordOf(this);
      if (w && w->widget == this && (w->style & BS_TYPEMASK) == BS_OWNERDRAW) {
         QPainter painter(this);
         PaintOwnerDrawn(this, painter);
         return;
      }
      QPushButton::paintEvent(event);
   }
};

// A group box as Windows draws one: an etched frame whose top edge runs through the middle of
// the title, so that the template's coordinates mean the same thing.
class GroupBoxWidget : public QGroupBox {
public:
   using QGroupBox::QGroupBox;

protected:
   void paintEvent(QPaintEvent*) override
   {
      QPainter p(this);
      const QFontMetrics fm(font());
      const int mid = fm.height() / 2;
      // The frame starts at half the title's height and leaves one pixel at the right and bottom
      // for the light line. With a font height of 16 in a 100 by 50 box, the dark rectangle covers
      // y 8 to 48 and the light one, shifted by one pixel, y 9 to 49, which is the last row.
      const QRect frame = rect().adjusted(0, mid, -1, -1);
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(frame.adjusted(0, 0, -1, -1));
      p.setPen(palette().color(QPalette::Light));
      p.drawRect(frame.adjusted(1, 1, 0, 0));
      const QString text = title();
      if (!text.isEmpty()) {
         const QRect label(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
         // Painting the background behind the title cuts the gap in the frame line, so this has to
         // come after both rectangles and before the text.
         p.fillRect(label, palette().color(QPalette::Window));
         p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
         p.drawText(label, Qt::AlignCenter, text);
      }
   }
};

// Two arrow buttons, one above the other, that step a number. The range, the style and the buddy's
// handle are in the window record; only the position is kept here, where Step and the
// CSpinButtonCtrl methods share it.
class UpDownWidget : public QWidget {
public:
   explicit UpDownWidget(QWidget* parent) : QWidget(parent)
   {
      auto* layout = new QVBoxLayout(this);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      for (int i = 0; i < 2; ++i) {
         auto* arrow = new QToolButton(this);
         arrow->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
         // While an arrow is held down, auto-repeat emits clicked again and again, and each click
         // is one Step.
         arrow->setAutoRepeat(true);
         // Clicking an arrow must not take the keyboard focus away from the buddy's edit box.
         arrow->setFocusPolicy(Qt::NoFocus);
         arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
         arrow->setObjectName(i == 0 ? QStringLiteral("up") : QStringLiteral("down"));
         layout->addWidget(arrow);
         connect(arrow, &QToolButton::clicked, this, [this, i] { Step(i == 0 ? 1 : -1); });
      }
   }

   // What an arrow does: read the buddy's number, move it by one within the range, write it.
   void Step(int delta)
   {
      Window* w = RecordOf(this);
      Window* buddy = w ? Lookup(w->buddy) : nullptr;
      if (!w)
         return;
      // A range may be given backwards, and then the up arrow counts down. With low 100 and high 0
      // the bounds become 0 and 100 and delta changes sign, so up moves 50 to 49.
      const int low = std::min(w->low, w->high), high = std::max(w->low, w->high);
      if (w->low > w->high)
         delta = -delta;
      // A number typed into the buddy wins over the stored position; text that is no number falls
      // back to the stored one.
      int pos = position;
      if (buddy) {
         bool ok = false;
         const int typed = GetBuddyText(buddy).trimmed().toInt(&ok);
         if (ok)
            pos = typed;
      }
      // The clamp comes after the step, so it also pulls in a typed number outside the range: with
      // 0 to 10 and 50 typed, up gives 51 and then 10.
      pos = std::clamp(pos + delta, low, high);
      position = pos;
      // The new text goes in as WM_SETTEXT. The temporary string lives until the call returns, so
      // the pointer is good only during the message.
      if (buddy && (w->style & UDS_SETBUDDYINT))
         SendMessageW(HandleOf(buddy), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_wstring(pos).c_str()));
   }
   // Only a line edit supplies text. Any other buddy gives an empty string, which does not parse
   // as a number, so Step uses the stored position.
   static QString GetBuddyText(Window* buddy)
   {
      auto* edit = qobject_cast<QLineEdit*>(buddy->widget.data());
      return edit ? edit->text() : QString();
   }
   // The last position set or stepped to. SetPos32 stores it as given; Step brings it into the
   // range.
   int position = 0;
};

// Up and Down in the buddy box move the number as the arrows do (UDS_ARROWKEYS).
class ArrowKeyFilter : public QObject {
public:
   // The parent is the buddy's widget, so the filter is deleted together with the widget it
   // watches.
   ArrowKeyFilter(QObject* parent, UpDownWidget* upDown) : QObject(parent), m_upDown(upDown) {}
   // Returning true consumes Up and Down before the edit box sees them; every other event passes
   // on unchanged.
   bool eventFilter(QObject*, QEvent* event) override
   {
      if (event->type() == QEvent::KeyPress && m_upDown) {
         const int key = static_cast<QKeyEvent*>(event)->key();
         if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_upDown->Step(key == Qt::Key_Up ? 1 : -1);
            return true;
         }
      }
      return false;
   }

private:
   // The arrows can be destroyed before the buddy is; the QPointer then turns null and the keys go
   // to the edit box again.
   QPointer<UpDownWidget> m_upDown;
};

// Adds nothing to QTreeWidget, but as a type of its own it lets CreateControl recognise a list by
// dynamic_cast.
class ListWidget : public QTreeWidget {
public:
   using QTreeWidget::QTreeWidget;
};

} // namespace

// ---- creation ----

HWND CreateControl(QWidget* parent, Kind kind, const QString& text, int id, DWORD style, const QRect& geometry)
{
   // The switch builds the widget and applies the style bits that matter to its kind. The steps
   // after it are common to all kinds: geometry, focus, enabled and visible state, then
   // registration, and the signals last because their handlers capture the handle that Register
   // returns.
   QWidget* widget = nullptr;
   QRect area = geometry;
   switch (kind) {
   case Kind::Button: {
      auto* b = new ButtonWidget(text, parent);
      // In a dialog, Qt makes push buttons auto-default, so the focused one would take over Enter.
      // With that off, only BS_DEFPUSHBUTTON makes a default button.
      b->setAutoDefault(false);
      b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      widget = b;
      break;
   }
   case Kind::GroupBox: {
      auto* g = new GroupBoxWidget(text, parent);
      // A group box covers the area of the controls it frames, which may be its siblings; letting
      // the mouse through keeps it from taking their clicks.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = g;
      break;
   }
   case Kind::Static: {
      auto* l = new QLabel(text, parent);
      // The low two bits of the style choose the horizontal alignment; whatever is neither centre
      // nor right is aligned left.
      Qt::Alignment h = (style & 3) == SS_CENTER  ? Qt::AlignHCenter
                        : (style & 3) == SS_RIGHT ? Qt::AlignRight
                                                  : Qt::AlignLeft;
      l->setAlignment(h | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
      // By default QLabel guesses whether a text is rich text; a caption that contains tags has to
      // appear as it is written.
      l->setTextFormat(Qt::PlainText);
      widget = l;
      break;
   }
   case Kind::Edit: {
      auto* e = new QLineEdit(text, parent);
      e->setFrame((style & WS_BORDER) != 0);
      widget = e;
      break;
   }
   case Kind::Combo: {
      auto* c = new QComboBox(parent);
      c->setEditable(false);
      // The template height sets how many rows the open list shows, with at least five: height 120
      // with 16-pixel text gives 7 rows, height 40 gives 2 and so 5. The inner maximum prevents a
      // division by zero.
      c->setMaxVisibleItems(std::max(5, geometry.height() / std::max(1, c->fontMetrics().height())));
      widget = c;
      // The template's height includes the dropped list; the field keeps its own height.
      area.setHeight(std::min(geometry.height(), c->sizeHint().height()));
      break;
   }
   case Kind::List: {
      auto* l = new ListWidget(parent);
      // A tree widget without root decoration and expansion looks and behaves like a flat report
      // list.
      l->setRootIsDecorated(false);
      l->setItemsExpandable(false);
      l->setUniformRowHeights(true);
      l->setAllColumnsShowFocus(true);
      l->setSelectionBehavior(QAbstractItemView::SelectRows);
      l->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
      l->setColumnCount(0);
      l->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
      // Without a minimum a column may be as narrow as its caller asks, down to width 0.
      l->header()->setMinimumSectionSize(0);
      // The last column keeps the width it was given instead of filling the rest of the list.
      l->header()->setStretchLastSection(false);
      l->setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
      widget = l;
      break;
   }
   case Kind::UpDown:
      widget = new UpDownWidget(parent);
      break;
   default:
      widget = new QWidget(parent);
      break;
   }
   widget->setGeometry(area);
   // Without WS_TABSTOP the Tab key skips the control. Edit boxes and combo boxes can still be
   // clicked into; the other kinds take no focus at all, except a list, which keeps Qt's own
   // policy.
   if (!(style & WS_TABSTOP) && kind != Kind::List)
      widget->setFocusPolicy(kind == Kind::Edit || kind == Kind::Combo ? Qt::ClickFocus : Qt::NoFocus);
   widget->setEnabled(!(style & WS_DISABLED));
   widget->setVisible((style & WS_VISIBLE) != 0);
   HWND handle = Register(widget, kind, id, style);

   // The signal also fires for QPushButton::click, so CButton::Click reaches the parent the same
   // way as a user's click.
   if (auto* b = qobject_cast<QPushButton*>(widget))
      QObject::connect(b, &QPushButton::clicked, b, [handle] { NotifyCommand(handle, BN_CLICKED); });
   // textEdited fires only for the user's edits. Text set through WM_SETTEXT, by the arrows for
   // example, sends no EN_CHANGE from here.
   if (auto* e = qobject_cast<QLineEdit*>(widget))
      QObject::connect(e, &QLineEdit::textEdited, e, [handle] { NotifyCommand(handle, EN_CHANGE); });
   // activated reports only a choice made by the user, so CB_SETCURSEL and CB_SELECTSTRING send no
   // CBN_SELCHANGE.
   if (auto* c = qobject_cast<QComboBox*>(widget))
      QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c,
                       [handle] { NotifyCommand(handle, CBN_SELCHANGE); });
   if (auto* l = dynamic_cast<ListWidget*>(widget))
      QObject::connect(l, &QTreeWidget::itemDoubleClicked, l, [handle, l](QTreeWidgetItem* item, int column) {
         // The notification lives on the stack, so its receiver may use the pointer only while
         // NotifyParent runs.
         NMITEMACTIVATE n{};
         n.hdr.code = NM_DBLCLK;
         n.iItem = l->indexOfTopLevelItem(item);
         n.iSubItem = column;
         NotifyParent(handle, &n.hdr);
      });
   return handle;
}

// Ties the arrows to the control whose number they step. Both windows must exist, and the kind is
// checked because the static_cast below relies on it.
void AttachBuddy(HWND upDown, HWND buddy)
{
   Window* w = Lookup(upDown);
   Window* b = Lookup(buddy);
   if (!w || !b || w->kind != Kind::UpDown)
      return;
   w->buddy = buddy;
   auto* arrows = static_cast<UpDownWidget*>(w->widget.data());
   if (w->style & UDS_ALIGNRIGHT) {
      // The arrows take the right end of the buddy's rectangle, as the common control does.
      const QRect r = b->widget->geometry();
      // The width follows the buddy's height, is at most half its width and at least 12. A buddy
      // of 100 by 20 gives 20 * 3 / 4 + 2 = 17: the edit box shrinks to 83, and the arrows start
      // 83 pixels from its left edge.
      const int width = std::max(12, std::min(r.height() * 3 / 4 + 2, r.width() / 2));
      b->widget->setGeometry(r.x(), r.y(), r.width() - width, r.height());
      // r still holds the rectangle from before the shrinking. QRect::right() is the last pixel
      // inside, x + width - 1, hence the + 1.
      arrows->setGeometry(r.right() - width + 1, r.y(), width, r.height());
   }
   if (w->style & UDS_ARROWKEYS)
      b->widget->installEventFilter(new ArrowKeyFilter(b->widget, arrows));
}

// ---- the built-in procedure ----

namespace {

// Answers the CB_ messages on the Qt combo box. Qt holds the texts and the selection, the window
// record holds the item data, and the two must keep the same length and order.
LRESULT ComboProc(Window* w, QComboBox* c, UINT message, WPARAM wParam, LPARAM lParam)
{
   auto& data = w->itemData;
   // Items put into the widget without a message have no data entry yet; they get 0 here, so a
   // valid index is also valid in data.
   data.resize(std::size_t(c->count()), 0);
   // WPARAM is unsigned, so an index of -1 arrives as a huge number; the cast to int makes it
   // negative again, and it is refused.
   auto validIndex = [&](WPARAM i) { return int(i) >= 0 && int(i) < c->count(); };
   switch (message) {
   case CB_ADDSTRING:
   case CB_INSERTSTRING: {
      const QString text = Q(reinterpret_cast<const wchar_t*>(lParam));
      // Appending is the default, also for CB_INSERTSTRING with -1 or an index past the end.
      int index = c->count();
      if (message == CB_INSERTSTRING && int(wParam) >= 0 && int(wParam) <= c->count())
         index = int(wParam);
      else if (message == CB_ADDSTRING && (w->style & CBS_SORT)) {
         // After the last item that is not greater, ignoring case, as the list box sorts.
         int lo = 0, hi = c->count();
         // A binary search, which needs the items to be sorted already. Adding "apple" to "Apple",
         // "Pear": "Pear" is greater, so hi becomes 1; "Apple" counts as equal, so lo becomes 1,
         // and the new item goes in behind "Apple".
         while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (QString::compare(c->itemText(mid), text, Qt::CaseInsensitive) <= 0)
               lo = mid + 1;
            else
               hi = mid;
         }
         index = lo;
      }
      // A list box selects nothing on its own; QComboBox would select its first item.
      const int selected = c->currentIndex();
      c->insertItem(index, text);
      // The selection stays on the same item, not on the same index. With item 2 selected, an
      // insertion at 1 or 2 moves it to 3, one at 3 leaves it at 2, and no selection stays none.
      c->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
      // The new data entry goes in at the same index, so the entries behind it move along with
      // their items.
      data.insert(data.begin() + index, 0);
      return index;
   }
   case CB_DELETESTRING:
      if (!validIndex(wParam))
         return LRESULT(int(CB_ERR));
      c->removeItem(int(wParam));
      data.erase(data.begin() + int(wParam));
      // The result is the number of items that remain, not the index removed.
      return c->count();
   case CB_RESETCONTENT:
      c->clear();
      data.clear();
      return 0;
   case CB_GETCOUNT:
      return c->count();
   case CB_GETCURSEL:
      return c->currentIndex();
   case CB_SETCURSEL:
      // An index out of range, -1 included, clears the selection and returns CB_ERR.
      c->setCurrentIndex(validIndex(wParam) ? int(wParam) : -1);
      return validIndex(wParam) ? LRESULT(wParam) : LRESULT(int(CB_ERR));
   case CB_GETLBTEXTLEN:
      // The length is counted in wchar_t, the unit CopyText copies. QString counts a character
      // outside the basic plane as two, while a 32-bit wchar_t holds it in one.
      return validIndex(wParam) ? c->itemText(int(wParam)).toStdWString().size() : LRESULT(int(CB_ERR));
   case CB_GETLBTEXT:
      if (!validIndex(wParam))
         return LRESULT(int(CB_ERR));
      // The message carries no buffer size, so the whole text is copied. The caller must have made
      // room for CB_GETLBTEXTLEN characters and the terminator.
      return CopyText(c->itemText(int(wParam)), c->itemText(int(wParam)).toStdWString().size() + 1, lParam);
   case CB_FINDSTRING:
   case CB_SELECTSTRING: {
      // The first item after startAfter, wrapping round, that begins with the text, ignoring case.
      const QString prefix = Q(reinterpret_cast<const wchar_t*>(lParam));
      const int n = c->count();
      // The search ends with the item it started after: with 4 items and startAfter 2 the order is
      // 3, 0, 1, 2. For -1 or an index out of range it begins at 0. An empty list never enters the
      // loop, so n is not 0 in the modulo.
      const int start = int(wParam) >= 0 && int(wParam) < n ? int(wParam) + 1 : 0;
      for (int k = 0; k < n; ++k) {
         const int i = (start + k) % n;
         if (c->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            if (message == CB_SELECTSTRING)
               c->setCurrentIndex(i);
            return i;
         }
      }
      return LRESULT(int(CB_ERR));
   }
   case CB_GETITEMDATA:
      return validIndex(wParam) ? LRESULT(data[wParam]) : LRESULT(int(CB_ERR));
   case CB_SETITEMDATA:
      if (!validIndex(wParam))
         return LRESULT(int(CB_ERR));
      data[wParam] = std::uintptr_t(lParam);
      return 0;
   default:
      return 0;
   }
}

// Each kind of widget keeps its text elsewhere; a combo box answers with its current item, and a
// widget of no listed type with its window title. The widget must still exist.
QString TextOf(Window* w)
{
   QWidget* widget = w->widget;
   if (auto* e = qobject_cast<QLineEdit*>(widget))
      return e->text();
   if (auto* b = qobject_cast<QPushButton*>(widget))
      return b->text();
   if (auto* l = qobject_cast<QLabel*>(widget))
      return l->text();
   if (auto* g = qobject_cast<QGroupBox*>(widget))
      return g->title();
   if (auto* c = qobject_cast<QComboBox*>(widget))
      return c->currentText();
   return widget->windowTitle();
}

void SetTextOf(Window* w, const QString& text)
{
   QWidget* widget = w->widget;
   if (auto* e = qobject_cast<QLineEdit*>(widget)) {
      e->setText(text);
      // setText leaves the cursor at the end, which would scroll a long text so that its beginning
      // is hidden.
      e->setCursorPosition(0);
   } else if (auto* b = qobject_cast<QPushButton*>(widget))
      b->setText(text);
   else if (auto* l = qobject_cast<QLabel*>(widget))
      l->setText(text);
   else if (auto* g = qobject_cast<QGroupBox*>(widget))
      g->setTitle(text);
   else
      widget->setWindowTitle(text);
}

} // namespace

// Text messages and WM_DRAWITEM are handled here for every kind of window. What is left goes to
// ComboProc if the widget is a combo box, and gets 0 otherwise.
LRESULT ControlProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
   switch (message) {
   case WM_SETTEXT:
      SetTextOf(w, Q(reinterpret_cast<const wchar_t*>(lParam)));
      return TRUE;
   case WM_GETTEXTLENGTH:
      return LRESULT(TextOf(w).toStdWString().size());
   case WM_GETTEXT:
      return CopyText(TextOf(w), wParam, lParam);
   case WM_DRAWITEM: {
      // Owner-drawn children are painted by their own objects (MFC's reflection).
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Only a child with a lasting C++ object can paint itself, so only the permanent map is
      // searched and no temporary wrapper is made.
      CWnd* child = item ? CWnd::FromHandlePermanent(item->hwndItem) : nullptr;
      LRESULT result = 0;
      // The answer says whether the child handled the message; result only gives OnChildNotify a
      // place to write.
      return child && child->OnChildNotify(WM_DRAWITEM, wParam, lParam, &result);
   }
   default:
      break;
   }
   if (auto* c = qobject_cast<QComboBox*>(w->widget.data()))
      return ComboProc(w, c, message, wParam, lParam);
   return 0;
}

// Turns a Qt paint event into the Win32 owner-draw round trip: WM_DRAWITEM goes to the parent,
// ControlProc passes it to the child's object, and CButton::OnChildNotify calls DrawItem. All of
// it happens inside the paint event, while painter is active.
void PaintOwnerDrawn(QWidget* widget, QPainter& painter)
{
   Window* w = RecordOf(widget);
   if (!w)
      return;
   DRAWITEMSTRUCT item{};
   item.CtlType = ODT_BUTTON;
   item.CtlID = UINT(w->id);
   item.itemAction = ODA_DRAWENTIRE;
   auto* button = qobject_cast<QPushButton*>(widget);
   if (button && button->isDown())
      item.itemState |= ODS_SELECTED;
   if (!widget->isEnabled())
      item.itemState |= ODS_DISABLED;
   if (widget->hasFocus())
      item.itemState |= ODS_FOCUS;
   item.hwndItem = HandleOf(w);
   // The rectangle is in the widget's own coordinates, so its origin is 0, 0 wherever the control
   // stands in its parent.
   item.rcItem = {0, 0, widget->width(), widget->height()};
   // The device context draws through painter and has to be released before the caller's painter
   // ends. Once it is obtained there is no early return, so the release below is always reached.
   item.hDC = PainterDC(painter);
   if (!item.hDC)
      return;
   if (HWND parent = ::GetParent(HandleOf(w)))
      SendMessageW(parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&item));
   ReleasePainterDC(item.hDC);
}

} // namespace wnd

using namespace wnd;

// ---- MFC wrappers ----

namespace {
// Null for a missing window or one that is no list; the list methods test for it and return their
// failure or empty value.
QTreeWidget* TreeOf(HWND h)
{
   return dynamic_cast<QTreeWidget*>(WidgetOf(h));
}
} // namespace

// Draws nothing by itself; OnChildNotify calls it whenever the button has to be painted.
void CButton::DrawItem(DRAWITEMSTRUCT*) {}

// The end of the owner-draw path: TRUE tells the sender that the button has painted itself. Other
// messages go on to CWnd.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
   if (message == WM_DRAWITEM) {
      DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      if (result)
         *result = TRUE;
      return TRUE;
   }
   return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// Runs the clicked signal as a user's click would, so the parent gets BN_CLICKED; Qt ignores the
// call on a disabled button.
void CButton::Click()
{
   if (auto* b = qobject_cast<QPushButton*>(WidgetOf(m_hWnd)))
      b->click();
}

void CEdit::SetSel(int start, int end)
{
   if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(m_hWnd))) {
      // A negative end selects everything, whatever start is. Otherwise Qt wants a length and not
      // an end: SetSel(2, 5) selects 3 characters from position 2.
      if (end < 0)
         e->selectAll();
      else
         e->setSelection(start, end - start);
   }
}

// The combo methods keep no state; each sends a message that ComboProc answers. The result here is
// the index where the item landed, which with CBS_SORT need not be the last.
int CComboBox::AddString(const wchar_t* text)
{
   return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, const wchar_t* text)
{
   return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(int index)
{
   return int(SendMessage(CB_DELETESTRING, WPARAM(index), 0));
}
void CComboBox::ResetContent()
{
   SendMessage(CB_RESETCONTENT, 0, 0);
}
int CComboBox::GetCount() const
{
   return int(SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0));
}
int CComboBox::GetCurSel() const
{
   return int(SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0));
}
int CComboBox::SetCurSel(int index)
{
   return int(SendMessage(CB_SETCURSEL, WPARAM(index), 0));
}
// startAfter -1 searches from the first item. A match becomes the selection; without one the
// selection stays and CB_ERR comes back.
int CComboBox::SelectString(int startAfter, const wchar_t* text)
{
   return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindString(int startAfter, const wchar_t* text) const
{
   return int(SendMessageW(m_hWnd, CB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
}
void CComboBox::GetLBText(int index, CString& text) const
{
   // The length is asked first because CB_GETLBTEXT does not know the buffer's size. "Blue" gives
   // 4, so the buffer has 5 characters with the terminator and is cut back to 4 after the copy. A
   // bad index gives a negative length and empties text.
   const int length = int(SendMessageW(m_hWnd, CB_GETLBTEXTLEN, WPARAM(index), 0));
   if (length < 0) {
      text.Empty();
      return;
   }
   std::wstring buffer(std::size_t(length) + 1, L'\0');
   const int copied = int(SendMessageW(m_hWnd, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data())));
   buffer.resize(std::size_t(std::max(0, copied)));
   text = CString(std::move(buffer));
}
int CComboBox::SetItemData(int index, std::uintptr_t data)
{
   return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data)));
}
std::uintptr_t CComboBox::GetItemData(int index) const
{
   return std::uintptr_t(SendMessageW(m_hWnd, CB_GETITEMDATA, WPARAM(index), 0));
}
void CComboBox::DrawItem(DRAWITEMSTRUCT*) {}
void CComboBox::MeasureItem(MEASUREITEMSTRUCT*) {}

// Qt adds columns only at the end, so headings and widths are read out, the new ones put in place,
// and all written back. Inserting C of width 70 at 1 into A (50) and B (60) gives A, C, B with 50,
// 70, 60. The format argument is not used; headings are left-aligned.
int CListCtrl::InsertColumn(int column, const wchar_t* heading, int, int width)
{
   QTreeWidget* t = TreeOf(m_hWnd);
   if (!t)
      return -1;
   const int count = t->columnCount();
   column = std::clamp(column, 0, count);
   QStringList labels;
   for (int i = 0; i < count; ++i)
      labels << t->headerItem()->text(i);
   labels.insert(column, QString::fromWCharArray(heading ? heading : L""));
   std::vector<int> widths;
   for (int i = 0; i < count; ++i)
      widths.push_back(t->header()->sectionSize(i));
   // A negative width stands for the default of 100 pixels.
   widths.insert(widths.begin() + column, width < 0 ? 100 : width);
   // The column count must grow before the loop below, since resizeSection needs the new section
   // to exist.
   t->setColumnCount(count + 1);
   t->setHeaderLabels(labels);
   for (int i = 0; i <= count; ++i) {
      t->header()->resizeSection(i, widths[std::size_t(i)]);
      t->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
   }
   return column;
}

int CListCtrl::GetColumnWidth(int column) const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   return t && column < t->columnCount() ? t->header()->sectionSize(column) : 0;
}

int CListCtrl::InsertItem(int index, const wchar_t* text)
{
   QTreeWidget* t = TreeOf(m_hWnd);
   if (!t)
      return -1;
   // An index past the end appends and a negative one goes to the front; the result is the row
   // really used, so callers should go on with that.
   index = std::clamp(index, 0, t->topLevelItemCount());
   auto* item = new QTreeWidgetItem;
   item->setText(0, QString::fromWCharArray(text ? text : L""));
   // The tree owns the item from here on and deletes it.
   t->insertTopLevelItem(index, item);
   return index;
}

BOOL CListCtrl::SetItemText(int index, int column, const wchar_t* text)
{
   QTreeWidget* t = TreeOf(m_hWnd);
   QTreeWidgetItem* item = t ? t->topLevelItem(index) : nullptr;
   // The column must have been inserted before; a text is never stored for a column that does not
   // exist.
   if (!item || column < 0 || column >= t->columnCount())
      return FALSE;
   item->setText(column, QString::fromWCharArray(text ? text : L""));
   return TRUE;
}

CString CListCtrl::GetItemText(int index, int column) const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   QTreeWidgetItem* item = t ? t->topLevelItem(index) : nullptr;
   return item ? CString(item->text(column).toStdWString()) : CString();
}

int CListCtrl::GetItemCount() const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   return t ? t->topLevelItemCount() : 0;
}

BOOL CListCtrl::DeleteItem(int index)
{
   QTreeWidget* t = TreeOf(m_hWnd);
   // Taking the item out hands its ownership to this method, so it must be deleted here. A bad
   // index yields null, which delete accepts, and the result is FALSE.
   QTreeWidgetItem* item = t ? t->takeTopLevelItem(index) : nullptr;
   delete item;
   return item != nullptr;
}

BOOL CListCtrl::DeleteAllItems()
{
   if (QTreeWidget* t = TreeOf(m_hWnd))
      t->clear();
   return TRUE;
}

// mask names the bits to change and state gives their new values. Selection can be set or cleared,
// while the focus can only be given to a row, not taken away.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
   QTreeWidget* t = TreeOf(m_hWnd);
   QTreeWidgetItem* item = t ? t->topLevelItem(index) : nullptr;
   if (!item)
      return FALSE;
   if (mask & LVIS_SELECTED)
      item->setSelected((state & LVIS_SELECTED) != 0);
   // NoUpdate moves the focus without touching the selection; setting the current item in the
   // usual way would select it too.
   if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
      t->selectionModel()->setCurrentIndex(t->model()->index(index, 0), QItemSelectionModel::NoUpdate);
   return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   QTreeWidgetItem* item = t ? t->topLevelItem(index) : nullptr;
   if (!item)
      return 0;
   UINT state = 0;
   if (item->isSelected())
      state |= LVIS_SELECTED;
   if (t->currentItem() == item)
      state |= LVIS_FOCUSED;
   // Both bits are worked out, and the caller gets only those it asked for.
   return state & mask;
}

UINT CListCtrl::GetSelectedCount() const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   return t ? UINT(t->selectedItems().size()) : 0;
}

// Made for loops that pass each result back as start, beginning with -1. With rows 1 and 3
// selected and LVNI_SELECTED, the results are 1, 3 and then -1. Without that flag it gives simply
// the next row.
int CListCtrl::GetNextItem(int start, UINT flags) const
{
   QTreeWidget* t = TreeOf(m_hWnd);
   if (!t)
      return -1;
   for (int i = std::max(0, start + 1); i < t->topLevelItemCount(); ++i)
      if (!(flags & LVNI_SELECTED) || t->topLevelItem(i)->isSelected())
         return i;
   return -1;
}

DWORD CListCtrl::GetExtendedStyle() const
{
   Window* w = Lookup(m_hWnd);
   return w ? w->extendedStyle : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
   Window* w = Lookup(m_hWnd);
   if (!w)
      return 0;
   const DWORD old = w->extendedStyle;
   w->extendedStyle = style;
   // Without full-row selection only the first column shows the selection.
   if (QTreeWidget* t = TreeOf(m_hWnd))
      t->setAllColumnsShowFocus((style & LVS_EX_FULLROWSELECT) != 0);
   return old;
}

// The bounds are stored as given, even with low above high, because Step gives that order a
// meaning. The current position is not changed.
void CSpinButtonCtrl::SetRange32(int low, int high)
{
   if (Window* w = Lookup(m_hWnd)) {
      w->low = low;
      w->high = high;
   }
}

void CSpinButtonCtrl::GetRange32(int& low, int& high) const
{
   Window* w = Lookup(m_hWnd);
   low = w ? w->low : 0;
   high = w ? w->high : 0;
}

// Stores pos, shows it in the buddy and returns the position before. The handle must be that of an
// up-down control, since the cast does not check it.
int CSpinButtonCtrl::SetPos32(int pos)
{
   Window* w = Lookup(m_hWnd);
   if (!w)
      return 0;
   auto* arrows = static_cast<UpDownWidget*>(w->widget.data());
   const int old = arrows->position;
   arrows->position = pos;
   if (Window* buddy = Lookup(w->buddy))
      SendMessageW(HandleOf(buddy), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_wstring(pos).c_str()));
   return old;
}

// The last position set or stepped to; a number typed into the buddy counts only from the next
// Step on.
int CSpinButtonCtrl::GetPos32() const
{
   Window* w = Lookup(m_hWnd);
   return w ? static_cast<UpDownWidget*>(w->widget.data())->position : 0;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
   Window* w = Lookup(m_hWnd);
   return w ? CWnd::FromHandle(w->buddy) : nullptr;
}

// ---- tooltips ----

namespace {
// An area with its text; the rectangle is in the coordinates of the window that the filter
// watches.
struct Tool {
   QRect rect;
   QString text;
};

// Shows the text of the tool under the pointer when the window asks for a tooltip.
class ToolTipFilter : public QObject {
public:
   using QObject::QObject;
   std::vector<Tool> tools;
   // Every tooltip request is consumed, also when no tool is hit, and then a tooltip still showing
   // is hidden. Where tools overlap, the one added first wins.
   bool eventFilter(QObject* watched, QEvent* event) override
   {
      if (event->type() != QEvent::ToolTip)
         return false;
      auto* help = static_cast<QHelpEvent*>(event);
      for (const Tool& tool : tools)
         if (tool.rect.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), tool.text, static_cast<QWidget*>(watched), tool.rect);
            return true;
         }
      QToolTip::hideText();
      return true;
   }
};

// Create makes the filter a direct child of the holder widget, and that is where it is found
// again. Null before Create or after the window is gone.
ToolTipFilter* FilterOf(HWND toolTip)
{
   QWidget* w = WidgetOf(toolTip);
   return w ? w->findChild<ToolTipFilter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD)
{
   QWidget* over = parent ? WidgetOf(parent->m_hWnd) : nullptr;
   if (!over)
      return FALSE;
   // The control itself is an invisible child; its filter watches the window it serves.
   auto* holder = new QWidget(over);
   holder->hide();
   // The filter belongs to holder and holder to the window served, so both are deleted with that
   // window.
   auto* filter = new ToolTipFilter(holder);
   over->installEventFilter(filter);
   HWND handle = Register(holder, Kind::ToolTip, 0, 0);
   return Attach(handle);
}

BOOL CToolTipCtrl::AddTool(CWnd*, const wchar_t* text, const RECT* toolRect, UINT_PTR)
{
   ToolTipFilter* filter = FilterOf(m_hWnd);
   if (!filter || !toolRect)
      return FALSE;
   // RECT gives edges and QRect a position and a size: left 10, top 5, right 30, bottom 25 becomes
   // 20 by 20 at 10, 5.
   filter->tools.push_back({QRect(toolRect->left, toolRect->top, RectWidth(*toolRect), RectHeight(*toolRect)),
                            QString::fromWCharArray(text ? text : L"")});
   return TRUE;
}

void CToolTipCtrl::RelayEvent(MSG*) {} // Qt delivers the pointer's tooltip requests itself

// Searches in the same order as the event filter, so it gives the text a user would see at that
// point, or an empty one.
CString CToolTipCtrl::GetTextAt(POINT point) const
{
   if (ToolTipFilter* filter = FilterOf(m_hWnd))
      for (const Tool& tool : filter->tools)
         if (tool.rect.contains(point.x, point.y))
            return CString(tool.text.toStdWString());
   return CString();
}

int CToolTipCtrl::GetToolCount() const
{
   ToolTipFilter* filter = FilterOf(m_hWnd);
   return filter ? int(filter->tools.size()) : 0;
}
