#include "host/design/PageCanvas.h"

#include "host/design/DesignDocument.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PainterDC_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace design {

namespace {

constexpr int kMargin = 40; // room to drag beyond the rightmost and lowest player

QColor ColorOf(COLORREF c)
{
   return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const RECT& r)
{
   return QRect(r.left, r.top, RectWidth(r), RectHeight(r));
}

const QColor kSelection(0x1A, 0x73, 0xE8);
const QColor kOutside(0xDD, 0xDD, 0xDD);

Qt::CursorShape CursorFor(Handle handle)
{
   switch (handle) {
   case Handle::TopLeft:
   case Handle::BottomRight:
      return Qt::SizeFDiagCursor;
   case Handle::TopRight:
   case Handle::BottomLeft:
      return Qt::SizeBDiagCursor;
   case Handle::Left:
   case Handle::Right:
      return Qt::SizeHorCursor;
   case Handle::Top:
   case Handle::Bottom:
      return Qt::SizeVerCursor;
   case Handle::None:
      break;
   }
   return Qt::ArrowCursor;
}

} // namespace

PageCanvas::PageCanvas(DesignDocument& document, QWidget* parent) : QWidget(parent), m_document(document)
{
   setObjectName(QStringLiteral("page-canvas"));
   setFocusPolicy(Qt::StrongFocus);
   setMouseTracking(true);
   // Every pixel is painted here, so Qt need not clear what is repainted first.
   setAttribute(Qt::WA_OpaquePaintEvent);
   FitSize();
}

void PageCanvas::Select(int id)
{
   if (id != 0 && !m_document.Find(id))
      id = 0;
   if (id == m_selected)
      return;
   if (const project::Player* old = m_document.Find(m_selected))
      Invalidate(m_document.ShownRect(*old));
   m_selected = id;
   if (const project::Player* now = m_document.Find(m_selected))
      Invalidate(m_document.ShownRect(*now));
   if (onSelectionChanged)
      onSelectionChanged();
}

void PageCanvas::Reload()
{
   m_dragging = false;
   m_stale = QRegion(rect());
   if (!m_document.Find(m_selected)) {
      m_selected = 0;
      if (onSelectionChanged)
         onSelectionChanged();
   }
   FitSize();
   update();
}

int PageCanvas::PageWidth() const
{
   const int breakpoint = m_document.Page().currentBreakpoint;
   return breakpoint > 0 ? breakpoint : width();
}

QRect PageCanvas::Area(const RECT& rect) const
{
   const int m = kHandleSize;
   return ToQRect(rect).adjusted(-m, -m, m, m);
}

void PageCanvas::Invalidate(const RECT& rect)
{
   m_stale += Area(rect);
   update(Area(rect));
}

void PageCanvas::FitSize()
{
   int right = 0, bottom = 0;
   for (const auto& player : m_document.Page().players) {
      right = std::max<int>(right, m_document.ShownRect(*player).right);
      bottom = std::max<int>(bottom, m_document.ShownRect(*player).bottom);
   }
   const int breakpoint = m_document.Page().currentBreakpoint;
   setMinimumSize(std::max(right, breakpoint) + kMargin, bottom + kMargin);
}

int PageCanvas::PlayerAt(POINT point) const
{
   const auto& players = m_document.Page().players;
   // The last one drawn is on top.
   for (auto it = players.rbegin(); it != players.rend(); ++it) {
      const RECT shown = m_document.ShownRect(**it);
      if (PtInRect(&shown, point))
         return (*it)->id;
   }
   return 0;
}

void PageCanvas::Compose()
{
   const QRect page(QPoint(0, 0), m_picture.size());
   QRegion region = m_stale & page;
   m_stale = QRegion();
   if (region.isEmpty())
      return;
   // Each player touched is drawn whole, and so is each player touching those: everything a
   // player reads back while drawing is then either drawn again before it, as a full repaint
   // would, or part of the complete picture.
   const auto& players = m_document.Page().players;
   std::vector<bool> drawn(players.size(), false);
   for (bool grown = true; grown;) {
      grown = false;
      for (std::size_t i = 0; i < players.size(); ++i)
         if (!drawn[i] && region.intersects(ToQRect(m_document.ShownRect(*players[i])))) {
            drawn[i] = true;
            region += ToQRect(m_document.ShownRect(*players[i])) & page;
            grown = true;
         }
   }

   QPainter painter(&m_picture);
   painter.setClipRegion(region);
   painter.fillRect(region.boundingRect(), ColorOf(GetSysColor(COLOR_WINDOW)));
   if (m_document.Page().currentBreakpoint > 0)
      painter.fillRect(QRect(PageWidth(), 0, page.width() - PageWidth(), page.height()), kOutside);
   for (std::size_t i = 0; i < players.size(); ++i) {
      if (!drawn[i])
         continue;
      const project::Player& player = *players[i];
      painter.save();
      const RECT shown = m_document.ShownRect(player);
      painter.setClipRect(ToQRect(shown), Qt::IntersectClip);
      {
         CPainterDC dc(&painter);
         player.object->Draw(dc, &shown);
      }
      painter.restore();
   }
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
   if (m_picture.size() != size()) {
      m_picture = QImage(size(), QImage::Format_RGB32);
      m_stale = QRegion(rect());
   }
   Compose();

   QPainter painter(this);
   const QRect dirty = event->rect();
   for (const QRect& r : event->region())
      painter.drawImage(r.topLeft(), m_picture, r);

   const bool onBreakpoint = m_document.Page().currentBreakpoint > 0;
   if (onBreakpoint) {
      painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
      painter.drawLine(PageWidth(), 0, PageWidth(), height());
      const QString label = QStringLiteral("%1 px").arg(PageWidth());
      const QRect box(PageWidth() + 6, 4, painter.fontMetrics().horizontalAdvance(label) + 8,
                      painter.fontMetrics().height() + 4);
      if (box.intersects(dirty)) {
         painter.fillRect(box, Qt::white);
         painter.setPen(Qt::darkGray);
         painter.drawText(box, Qt::AlignCenter, label);
      }
   }

   if (const project::Player* selected = m_document.Find(m_selected)) {
      painter.setPen(QPen(kSelection, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(ToQRect(m_document.ShownRect(*selected)).adjusted(0, 0, -1, -1));
      painter.setBrush(Qt::white);
      for (Handle handle : kHandles)
         painter.drawRect(ToQRect(HandleRect(m_document.ShownRect(*selected), handle)).adjusted(0, 0, -1, -1));
   }
}

void PageCanvas::mousePressEvent(QMouseEvent* event)
{
   if (event->button() != Qt::LeftButton)
      return;
   setFocus(Qt::MouseFocusReason);
   const POINT at{event->position().toPoint().x(), event->position().toPoint().y()};
   Handle handle = Handle::None;
   if (const project::Player* selected = m_document.Find(m_selected))
      handle = HandleAt(m_document.ShownRect(*selected), at);
   if (handle == Handle::None)
      Select(PlayerAt(at));
   const project::Player* player = m_document.Find(m_selected);
   if (!player)
      return;
   m_dragging = true;
   m_dragHandle = handle;
   m_dragStart = event->position().toPoint();
   m_dragRect = m_document.ShownRect(*player);
   m_document.BeginGesture();
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event)
{
   const QPoint position = event->position().toPoint();
   if (!m_dragging) {
      const project::Player* selected = m_document.Find(m_selected);
      setCursor(selected ? CursorFor(HandleAt(m_document.ShownRect(*selected), POINT{position.x(), position.y()}))
                         : Qt::ArrowCursor);
      return;
   }
   project::Player* player = m_document.Find(m_selected);
   if (!player)
      return;
   const QPoint delta = position - m_dragStart;
   const RECT next = m_dragHandle == Handle::None ? MovedRect(m_dragRect, delta.x(), delta.y())
                                                  : ResizedRect(m_dragRect, m_dragHandle, delta.x(), delta.y(),
                                                                m_document.MinimumSize(m_selected));
   const RECT old = m_document.ShownRect(*player);
   m_document.SetRectLive(m_selected, next);
   if (m_document.Page().currentBreakpoint > 0) {
      // A place at a breakpoint may move the others too (into or out of one column).
      m_stale = QRegion(rect());
      update();
   } else if (!SameRect(old, m_document.ShownRect(*player))) {
      Invalidate(old);
      Invalidate(m_document.ShownRect(*player));
   }
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
   if (event->button() != Qt::LeftButton || !m_dragging)
      return;
   m_dragging = false;
   m_document.EndGesture(m_dragHandle == Handle::None ? "Move" : "Resize");
   FitSize();
   if (onEdited)
      onEdited();
}

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
   if (event->button() != Qt::LeftButton)
      return;
   const QPoint p = event->position().toPoint();
   const int id = PlayerAt(POINT{p.x(), p.y()});
   if (id == 0)
      return;
   Select(id);
   if (onOpenPlayer)
      onOpenPlayer(id);
}

void PageCanvas::keyPressEvent(QKeyEvent* event)
{
   project::Player* player = m_document.Find(m_selected);
   const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
   int dx = 0, dy = 0;
   switch (event->key()) {
   case Qt::Key_Left:
      dx = -step;
      break;
   case Qt::Key_Right:
      dx = step;
      break;
   case Qt::Key_Up:
      dy = -step;
      break;
   case Qt::Key_Down:
      dy = step;
      break;
   case Qt::Key_Delete:
   case Qt::Key_Backspace:
      if (!player)
         break;
      Invalidate(m_document.ShownRect(*player));
      m_document.Delete(m_selected);
      Select(0);
      FitSize();
      if (onEdited)
         onEdited();
      return;
   case Qt::Key_Return:
   case Qt::Key_Enter:
      if (player && onOpenPlayer)
         onOpenPlayer(m_selected);
      return;
   default:
      QWidget::keyPressEvent(event);
      return;
   }
   if (!player)
      return;
   const RECT old = m_document.ShownRect(*player);
   m_document.Nudge(m_selected, dx, dy);
   Invalidate(old);
   if (m_document.Page().currentBreakpoint > 0) {
      m_stale = QRegion(rect());
      update();
   }
   if (const project::Player* moved = m_document.Find(m_selected))
      Invalidate(m_document.ShownRect(*moved));
   FitSize();
   if (onEdited)
      onEdited();
}

} // namespace design
