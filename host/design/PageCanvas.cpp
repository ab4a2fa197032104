/*
 * Turns paint, mouse and key events into pictures of the page and edits of the document. Positions
 * arrive in widget pixels and pass through ToPage, since hit tests, snapping and player rectangles
 * work in page pixels; ToWidget goes back when something is invalidated. Pressing on a player or
 * handle records the starting rectangles and opens a gesture on the document, each mouse move sets
 * rectangles live from that start, and release or Escape closes the gesture. The selection is a
 * list of ids, looked up in the document again when used, so an id whose player is gone is passed
 * over.
 */
#include "host/design/PageCanvas.h"

#include "host/design/DesignDocument.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PainterDC_p.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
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
const QColor kGuide(0xE8, 0x3E, 0x8C);
// Must stay in ascending order: SetZoom takes the first and last as its limits, and ZoomIn and
// ZoomOut stop at the first step beyond the current zoom.
constexpr double kZooms[] = {0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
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
   // Without tracking, Qt sends mouse moves only while a button is held, and the cursor would not
   // change over the handles.
   setMouseTracking(true);
   // Every pixel is painted here, so Qt need not clear what is repainted first.
   setAttribute(Qt::WA_OpaquePaintEvent);
   FitSize();
}

// ---- Selection ------------------------------------------------------------------------------

bool PageCanvas::IsSelected(int id) const
{
   return std::find(m_selection.begin(), m_selection.end(), id) != m_selection.end();
}

// Run on both sides of a change to the selection or its players, because the old frames and the
// new ones may cover different pixels.
void PageCanvas::InvalidateSelection()
{
   for (int id : m_selection)
      if (const project::Player* player = m_document.Find(id))
         Invalidate(m_document.ShownRect(*player));
}

void PageCanvas::SetSelection(std::vector<int> ids)
{
   std::erase_if(ids, [this](int id) { return !m_document.Find(id); });
   // The order counts in this comparison: {1, 2} becoming {2, 1} is a change, as the last id is
   // the one Selected returns.
   if (ids == m_selection)
      return;
   InvalidateSelection();
   m_selection = std::move(ids);
   InvalidateSelection();
   if (onSelectionChanged)
      onSelectionChanged();
}

void PageCanvas::Select(int id)
{
   SetSelection(id ? std::vector<int>{id} : std::vector<int>{});
}

void PageCanvas::SelectMany(std::vector<int> ids)
{
   SetSelection(std::move(ids));
}

void PageCanvas::SelectAll()
{
   std::vector<int> ids;
   for (const auto& player : m_document.Page().players)
      ids.push_back(player->id);
   SetSelection(std::move(ids));
}

void PageCanvas::Reload()
{
   m_drag = Drag::None;
   m_guideX.reset();
   m_guideY.reset();
   // Comparing sizes is enough to notice a change here, since ids are only taken out, never added
   // or reordered.
   const std::size_t before = m_selection.size();
   std::erase_if(m_selection, [this](int id) { return !m_document.Find(id); });
   if (m_selection.size() != before && onSelectionChanged)
      onSelectionChanged();
   FitSize();
   update();
}

int PageCanvas::PageWidth() const
{
   const int breakpoint = m_document.Page().currentBreakpoint;
   // Without a breakpoint the page fills the widget: 1000 widget pixels at zoom 2 make a page 500
   // wide.
   return breakpoint > 0 ? breakpoint : static_cast<int>(width() / m_zoom);
}

void PageCanvas::SetZoom(double zoom)
{
   zoom = std::clamp(zoom, kZooms[0], kZooms[std::size(kZooms) - 1]);
   if (zoom == m_zoom)
      return;
   m_zoom = zoom;
   FitSize();
   update();
   if (onZoomed)
      onZoomed();
}

void PageCanvas::ZoomIn()
{
   // The small tolerance keeps a step from matching itself. From 0.67 this goes to 0.75; from a
   // zoom between steps, such as 0.9, it goes to 1.0. At the largest step nothing is found and
   // nothing happens.
   for (double z : kZooms)
      if (z > m_zoom + 1e-9) {
         SetZoom(z);
         return;
      }
}

void PageCanvas::ZoomOut()
{
   for (auto it = std::rbegin(kZooms); it != std::rend(kZooms); ++it)
      if (*it < m_zoom - 1e-9) {
         SetZoom(*it);
         return;
      }
}

POINT PageCanvas::ToPage(const QPointF& widget) const
{
   // Rounds down rather than toward zero, because a drag can leave the widget on the left or top:
   // at zoom 1, -0.5 must become -1, not share page pixel 0 with 0.5.
   return POINT{static_cast<LONG>(std::floor(widget.x() / m_zoom)), static_cast<LONG>(std::floor(widget.y() / m_zoom))};
}

QRect PageCanvas::ToWidget(const QRect& page) const
{
   if (m_zoom == 1.0)
      return page;
   // Rounded outward, with one pixel more for lines drawn on the edge. At zoom 0.75 a page span
   // from 10 to 20 is 7.5 to 15, which widens to 7 to 15 and then to 6 to 16.
   return QRectF(page.x() * m_zoom, page.y() * m_zoom, page.width() * m_zoom, page.height() * m_zoom)
       .toAlignedRect()
       .adjusted(-1, -1, 1, 1);
}

QRect PageCanvas::Area(const RECT& rect) const
{
   const int m = kHandleSize;
   return ToQRect(rect).adjusted(-m, -m, m, m);
}

void PageCanvas::Invalidate(const RECT& rect)
{
   update(ToWidget(Area(rect)));
}

void PageCanvas::Moved()
{
   // A place at a breakpoint may move the others too (into or out of one column).
   if (m_document.Page().currentBreakpoint > 0)
      update();
}

// Sets only a minimum, so the widget may still be larger than the page needs. With the rightmost
// player ending at 600, a breakpoint of 768 and zoom 0.5, the width is (768 + 40) * 0.5 = 404. A
// breakpoint of zero or less drops out, since right starts at 0.
void PageCanvas::FitSize()
{
   int right = 0, bottom = 0;
   for (const auto& player : m_document.Page().players) {
      right = std::max<int>(right, m_document.ShownRect(*player).right);
      bottom = std::max<int>(bottom, m_document.ShownRect(*player).bottom);
   }
   const int breakpoint = m_document.Page().currentBreakpoint;
   setMinimumSize(static_cast<int>(std::ceil((std::max(right, breakpoint) + kMargin) * m_zoom)),
                  static_cast<int>(std::ceil((bottom + kMargin) * m_zoom)));
}

int PageCanvas::PlayerAt(POINT point) const
{
   const auto& players = m_document.Page().players;
   // The last one drawn is on top.
   for (auto it = players.rbegin(); it != players.rend(); ++it) {
      // PtInRect leaves out the right and bottom edges, so of two players side by side only one
      // owns the pixel where they meet.
      const RECT shown = m_document.ShownRect(**it);
      if (PtInRect(&shown, point))
         return (*it)->id;
   }
   return 0;
}

void PageCanvas::Edited()
{
   // The size is settled before the listener runs, so what it reads from the canvas already fits
   // the edited page.
   FitSize();
   if (onEdited)
      onEdited();
}

// ---- Painting -------------------------------------------------------------------------------

void PageCanvas::paintEvent(QPaintEvent* event)
{
   // What is to be shown, in page pixels.
   const QRect page(0, 0, static_cast<int>(std::ceil(width() / m_zoom)),
                    static_cast<int>(std::ceil(height() / m_zoom)));
   // Each rectangle is rounded outward, so a page pixel that is only partly exposed is still
   // composed.
   QRegion region;
   for (const QRect& r : event->region())
      region += QRectF(r.x() / m_zoom, r.y() / m_zoom, r.width() / m_zoom, r.height() / m_zoom).toAlignedRect();
   region &= page;

   // Each player touched is drawn whole, and so is each player touching those: everything a
   // player reads back while drawing is then drawn before it here, as a full repaint would.
   const auto& players = m_document.Page().players;
   std::vector<bool> drawn(players.size(), false);
   // Repeats until a sweep adds nothing, because a player added late may touch one already passed
   // over. If A overlaps B and B overlaps C, exposing A brings in all three, whatever their order.
   // Each further sweep needs a newly marked player, so the loop ends.
   for (bool grown = true; grown;) {
      grown = false;
      for (std::size_t i = 0; i < players.size(); ++i)
         if (!drawn[i] && region.intersects(ToQRect(m_document.ShownRect(*players[i])))) {
            drawn[i] = true;
            region += ToQRect(m_document.ShownRect(*players[i]));
            grown = true;
         }
   }
   const QRect box = region.boundingRect();
   // At least 1 by 1, because the region may be empty and QPainter cannot paint on a null image.
   QImage picture(box.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
   {
      QPainter compose(&picture);
      // The image covers only the box; shifting the origin lets the code below keep using page
      // coordinates.
      compose.translate(-box.topLeft());
      // Pixels of the box outside the region stay unset. They do not reach the screen, because Qt
      // clips the widget's painter to the exposed area, which the region covers.
      compose.setClipRegion(region);
      compose.fillRect(box, ColorOf(GetSysColor(COLOR_WINDOW)));
      if (m_document.Page().currentBreakpoint > 0)
         compose.fillRect(QRect(PageWidth(), box.top(), std::max(0, box.right() + 1 - PageWidth()), box.height()),
                          kOutside);
      // Page order puts later players over earlier ones; PlayerAt searches backwards to match, so
      // a click hits the player seen on top.
      for (std::size_t i = 0; i < players.size(); ++i) {
         if (!drawn[i])
            continue;
         const project::Player& player = *players[i];
         const RECT shown = m_document.ShownRect(player);
         compose.save();
         // Intersecting keeps the region's clip while holding the player to its own rectangle. The
         // device context is destroyed before restore, so what it changed on the painter does not
         // carry over to the next player.
         compose.setClipRect(ToQRect(shown), Qt::IntersectClip);
         {
            CPainterDC dc(&compose);
            player.object->Draw(dc, &shown);
         }
         compose.restore();
      }
   }

   QPainter painter(this);
   painter.scale(m_zoom, m_zoom);
   // Smoothing is for shrinking only; an enlarged page keeps sharp pixel edges.
   if (m_zoom < 1.0)
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
   painter.drawImage(box.topLeft(), picture);

   const QPen hairline = [] {
      QPen pen(kSelection, 1);
      // A cosmetic pen ignores the painter's scale, so frames stay one screen pixel wide at every
      // zoom.
      pen.setCosmetic(true);
      return pen;
   }();
   if (m_document.Page().currentBreakpoint > 0) {
      QPen dashed(Qt::darkGray, 1, Qt::DashLine);
      dashed.setCosmetic(true);
      painter.setPen(dashed);
      painter.drawLine(PageWidth(), 0, PageWidth(), page.height());
      const QString label = QStringLiteral("%1 px").arg(PageWidth());
      const QRect labelBox(PageWidth() + 6, 4, painter.fontMetrics().horizontalAdvance(label) + 8,
                           painter.fontMetrics().height() + 4);
      painter.fillRect(labelBox, Qt::white);
      painter.setPen(Qt::darkGray);
      painter.drawText(labelBox, Qt::AlignCenter, label);
   }

   painter.setBrush(Qt::NoBrush);
   painter.setPen(hairline);
   for (int id : m_selection)
      if (const project::Player* selected = m_document.Find(id))
         painter.drawRect(ToQRect(m_document.ShownRect(*selected)).adjusted(0, 0, -1, -1));
   // Handles appear for a single player only, matching mousePressEvent, which looks for a handle
   // only then.
   if (m_selection.size() == 1)
      if (const project::Player* selected = m_document.Find(m_selection.front())) {
         painter.setBrush(Qt::white);
         for (Handle handle : kHandles)
            painter.drawRect(ToQRect(HandleRect(m_document.ShownRect(*selected), handle)).adjusted(0, 0, -1, -1));
      }

   if (m_drag == Drag::Band && !m_band.isEmpty()) {
      painter.setPen(hairline);
      painter.setBrush(QColor(kSelection.red(), kSelection.green(), kSelection.blue(), 40));
      painter.drawRect(m_band.adjusted(0, 0, -1, -1));
   }
   QPen guide(kGuide, 1);
   guide.setCosmetic(true);
   painter.setPen(guide);
   if (m_guideX)
      painter.drawLine(*m_guideX, 0, *m_guideX, page.height());
   if (m_guideY)
      painter.drawLine(0, *m_guideY, page.width(), *m_guideY);
}

// ---- The mouse ------------------------------------------------------------------------------

void PageCanvas::SetGuides(std::optional<int> x, std::optional<int> y)
{
   const int h = static_cast<int>(std::ceil(height() / m_zoom)), w = static_cast<int>(std::ceil(width() / m_zoom));
   // Each guide that changed repaints a strip three page pixels wide where it was and another
   // where it is now; one that stays put repaints nothing.
   for (const auto& [old, now, vertical] : {std::tuple{m_guideX, x, true}, std::tuple{m_guideY, y, false}}) {
      if (old == now)
         continue;
      for (const std::optional<int>& at : {old, now})
         if (at)
            update(ToWidget(vertical ? QRect(*at - 1, 0, 3, h) : QRect(0, *at - 1, w, 3)));
   }
   m_guideX = x;
   m_guideY = y;
}

void PageCanvas::mousePressEvent(QMouseEvent* event)
{
   // A press during a drag is ignored, so a gesture already open is not begun a second time.
   if (event->button() != Qt::LeftButton || m_drag != Drag::None)
      return;
   setFocus(Qt::MouseFocusReason);
   const POINT at = ToPage(event->position());
   const bool adding = event->modifiers() & Qt::ShiftModifier;
   Handle handle = Handle::None;
   // Handles are tested before players, so one lying over another player still resizes the
   // selected one.
   if (!adding && m_selection.size() == 1)
      if (const project::Player* selected = m_document.Find(m_selection.front()))
         handle = HandleAt(m_document.ShownRect(*selected), at);
   m_dragStart = event->position().toPoint();
   if (handle != Handle::None) {
      m_drag = Drag::Resize;
   } else {
      const int hit = PlayerAt(at);
      if (hit == 0) {
         // The rubber band: players it touches are selected, added to the selection with Shift.
         m_bandBase = adding ? m_selection : std::vector<int>{};
         if (!adding)
            SetSelection({});
         m_band = QRect();
         // The band changes the selection and not the document, so it returns before any gesture
         // is opened.
         m_drag = Drag::Band;
         return;
      }
      std::vector<int> ids = m_selection;
      // Shift on a selected player takes it out of the selection and starts no drag.
      if (adding && IsSelected(hit)) {
         std::erase(ids, hit);
         SetSelection(std::move(ids));
         return;
      }
      // Pressing a player already selected keeps the group, so the drag moves all of it. With {3,
      // 5, 8} selected, pressing 5 gives {3, 8, 5}, pressing 9 gives {9}, and pressing 9 with
      // Shift gives {3, 5, 8, 9}.
      if (!adding && !IsSelected(hit))
         ids.clear();
      std::erase(ids, hit);
      ids.push_back(hit); // the one clicked last carries the handles
      SetSelection(std::move(ids));
      m_drag = Drag::Move;
   }
   m_dragHandle = handle;
   // DragTo works from these rectangles and the whole distance since the press, not from the last
   // move, so snapping and limits do not add up along the way.
   m_dragRects.clear();
   for (int id : m_selection)
      if (const project::Player* player = m_document.Find(id))
         m_dragRects[id] = m_document.ShownRect(*player);
   // Closed by EndGesture on release or by CancelGesture on Escape.
   m_document.BeginGesture();
}

void PageCanvas::DragTo(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
   const POINT start = ToPage(m_dragStart), now = ToPage(position);
   int dx = now.x - start.x, dy = now.y - start.y;
   if (m_drag == Drag::Band) {
      const QRect old = m_band;
      // The corners are sorted so the band can be pulled in any direction: from (50, 80) to (20,
      // 100) it spans 20 to 50 across and 80 to 100 down.
      m_band = QRect(QPoint(std::min(start.x, now.x), std::min(start.y, now.y)),
                     QPoint(std::max(start.x, now.x), std::max(start.y, now.y)));
      update(ToWidget(old.adjusted(-1, -1, 1, 1)));
      update(ToWidget(m_band.adjusted(-1, -1, 1, 1)));
      // Built anew from the base on each move, so a player the band no longer touches drops out
      // unless it was selected before.
      std::vector<int> ids = m_bandBase;
      for (const auto& player : m_document.Page().players)
         if (ToQRect(m_document.ShownRect(*player)).intersects(m_band) &&
             std::find(ids.begin(), ids.end(), player->id) == ids.end())
            ids.push_back(player->id);
      // Assigned directly and not through SetSelection: the listener hears of the new selection
      // once, when the band ends, not on each move.
      if (ids != m_selection) {
         InvalidateSelection();
         m_selection = std::move(ids);
         InvalidateSelection();
      }
      return;
   }
   std::vector<RECT> rects;
   for (const auto& [id, rect] : m_dragRects)
      rects.push_back(rect);
   if (m_drag == Drag::Move) {
      // Snapping, unless Alt holds it off: to another player's edges and centres, else the grid.
      std::optional<int> guideX, guideY;
      if (!(modifiers & Qt::AltModifier)) {
         // The players being moved are left out, or the group would snap to itself.
         std::vector<RECT> others;
         for (const auto& player : m_document.Page().players)
            if (!m_dragRects.count(player->id))
               others.push_back(m_document.ShownRect(*player));
         // The reach is divided by the zoom so that it covers the same distance on screen: at zoom
         // 2 it is half as many page pixels. It never falls below one.
         const Snap snap = SnapMove(Bounds(rects), dx, dy, others, std::max(1, static_cast<int>(kSnapReach / m_zoom)));
         dx = snap.dx;
         dy = snap.dy;
         guideX = snap.guideX;
         guideY = snap.guideY;
      }
      const POINT delta = GroupDelta(rects, dx, dy);
      // GroupDelta may return a different distance from the snapped one; on such an axis the group
      // is not on the guide, so none is shown.
      SetGuides(delta.x == dx ? guideX : std::nullopt, delta.y == dy ? guideY : std::nullopt);
      std::vector<RECT> moved;
      for (const auto& [id, rect] : m_dragRects) {
         project::Player* player = m_document.Find(id);
         if (!player)
            continue;
         // Compared as shown before and after, so a move that leaves the player where it was
         // repaints nothing.
         const RECT old = m_document.ShownRect(*player);
         m_document.SetRectLive(id, MovedRect(rect, delta.x, delta.y));
         if (!SameRect(old, m_document.ShownRect(*player))) {
            Invalidate(old);
            Invalidate(m_document.ShownRect(*player));
         }
         moved.push_back(m_document.ShownRect(*player));
      }
      Moved();
      if (onDragging)
         onDragging(Bounds(moved));
      return;
   }
   // Resizing: one player, by its handle; Shift keeps its proportions.
   const int id = m_selection.empty() ? 0 : m_selection.back();
   project::Player* player = m_document.Find(id);
   if (!player || !m_dragRects.count(id))
      return;
   const RECT from = m_dragRects[id];
   const SIZE minimum = m_document.MinimumSize(id);
   // The moving edges snap as a move does, unless Alt holds it off or Shift keeps proportions.
   std::optional<int> guideX, guideY;
   if (!(modifiers & (Qt::AltModifier | Qt::ShiftModifier))) {
      std::vector<RECT> others;
      for (const auto& other : m_document.Page().players)
         if (other->id != id)
            others.push_back(m_document.ShownRect(*other));
      const Snap snap =
          SnapResize(from, m_dragHandle, dx, dy, others, std::max(1, static_cast<int>(kSnapReach / m_zoom)));
      dx = snap.dx;
      dy = snap.dy;
      guideX = snap.guideX;
      guideY = snap.guideY;
   }
   const RECT next = modifiers & Qt::ShiftModifier ? ResizedKeepingAspect(from, m_dragHandle, dx, dy, minimum)
                                                   : ResizedRect(from, m_dragHandle, dx, dy, minimum);
   // A guide only where the edge did land on it (the minimum size may hold it back).
   SetGuides(guideX && (next.left == *guideX || next.right == *guideX) ? guideX : std::nullopt,
             guideY && (next.top == *guideY || next.bottom == *guideY) ? guideY : std::nullopt);
   const RECT old = m_document.ShownRect(*player);
   m_document.SetRectLive(id, next);
   if (!SameRect(old, m_document.ShownRect(*player))) {
      Invalidate(old);
      Invalidate(m_document.ShownRect(*player));
   }
   Moved();
   if (onDragging)
      onDragging(m_document.ShownRect(*player));
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event)
{
   const QPoint position = event->position().toPoint();
   if (m_drag == Drag::None) {
      const project::Player* selected = m_selection.size() == 1 ? m_document.Find(m_selection.front()) : nullptr;
      // With several players selected there are no handles to grab, so the cursor stays an arrow.
      setCursor(selected ? CursorFor(HandleAt(m_document.ShownRect(*selected), ToPage(position))) : Qt::ArrowCursor);
      return;
   }
   DragTo(position, event->modifiers());
}

void PageCanvas::CancelDrag()
{
   const Drag drag = m_drag;
   m_drag = Drag::None;
   if (drag == Drag::Band) {
      update(ToWidget(m_band.adjusted(-1, -1, 1, 1)));
      m_band = QRect();
      InvalidateSelection();
      // The band's selection was set live, so cancelling puts back the one it started from.
      m_selection = m_bandBase;
      std::erase_if(m_selection, [this](int id) { return !m_document.Find(id); });
      InvalidateSelection();
   } else if (drag != Drag::None) {
      // Invalidated before and after, since cancelling the gesture may change where the players
      // are shown.
      InvalidateSelection();
      m_document.CancelGesture();
      InvalidateSelection();
      SetGuides(std::nullopt, std::nullopt);
   }
   if (onSelectionChanged)
      onSelectionChanged();
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
   if (event->button() != Qt::LeftButton || m_drag == Drag::None)
      return;
   const Drag drag = m_drag;
   // Cleared before the listeners are called, so they find no drag in progress.
   m_drag = Drag::None;
   if (drag == Drag::Band) {
      update(ToWidget(m_band.adjusted(-1, -1, 1, 1)));
      m_band = QRect();
      if (onSelectionChanged)
         onSelectionChanged();
      return;
   }
   SetGuides(std::nullopt, std::nullopt);
   // The label must be one of kEditLabels, for which the window keeps room in its menus.
   m_document.EndGesture(drag == Drag::Move ? "Move" : "Resize");
   Edited();
}

// Qt sends this in place of the second press, after the first click's press and release. No drag
// is started here, so the release that follows is ignored.
void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
   if (event->button() != Qt::LeftButton)
      return;
   const int id = PlayerAt(ToPage(event->position()));
   if (id == 0)
      return;
   Select(id);
   if (onOpenPlayer)
      onOpenPlayer(id);
}

void PageCanvas::contextMenuEvent(QContextMenuEvent* event)
{
   if (m_drag != Drag::None)
      return;
   const int hit = PlayerAt(ToPage(event->pos()));
   // A click on a selected player keeps the whole group, so the menu acts on all of it; elsewhere
   // the selection first changes to what was clicked.
   if (hit && !IsSelected(hit))
      Select(hit);
   else if (!hit)
      Select(0);
   if (onMenu)
      onMenu(event->globalPos());
}

// ---- Keys and zoom --------------------------------------------------------------------------

void PageCanvas::wheelEvent(QWheelEvent* event)
{
   if (!(event->modifiers() & Qt::ControlModifier)) {
      event->ignore(); // the scroll area scrolls
      return;
   }
   // One step for each event, however large its delta; a purely horizontal turn changes nothing.
   if (event->angleDelta().y() > 0)
      ZoomIn();
   else if (event->angleDelta().y() < 0)
      ZoomOut();
   event->accept();
}

void PageCanvas::keyPressEvent(QKeyEvent* event)
{
   const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
   int dx = 0, dy = 0;
   switch (event->key()) {
   case Qt::Key_Escape:
      if (m_drag != Drag::None)
         CancelDrag();
      else
         Select(0);
      return;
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
      // Leaves for the test after the switch, which returns on the same condition, so Nudge is not
      // called with a zero distance.
      if (m_selection.empty() || m_drag != Drag::None)
         break;
      // Must come before Delete: afterwards the ids are no longer found, and the places to repaint
      // could not be looked up.
      InvalidateSelection();
      m_document.Delete(m_selection);
      SetSelection({});
      Edited();
      return;
   case Qt::Key_Return:
   case Qt::Key_Enter:
      if (!m_selection.empty() && onOpenPlayer)
         onOpenPlayer(m_selection.back());
      return;
   default:
      QWidget::keyPressEvent(event);
      return;
   }
   // Arrow keys do nothing during a drag, which keeps a nudge from mixing with the open gesture.
   if (m_selection.empty() || m_drag != Drag::None)
      return;
   InvalidateSelection();
   m_document.Nudge(m_selection, dx, dy);
   InvalidateSelection();
   Moved();
   Edited();
}

} // namespace design
