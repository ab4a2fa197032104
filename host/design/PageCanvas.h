// The page as the design view shows it: every player drawn by the module (Draw on a painter
// device context at its rectangle), the selected ones framed (the only one with its handles),
// and the mouse and keys that select, place, move, resize, delete and open players.
//
// Only what changes is repainted: a drag invalidates the players' old and new rectangles, a
// new selection the old and new frames. Each paint composes what it shows in an image of its
// own, drawing every player it touches whole, and every player touching those, over the
// page's background: a player's drawing may read back what lies beneath it (the logo is
// blended over the pixels under it), so what it reads must be the complete picture, never
// pixels a partial repaint left behind.
//
// Sections: selection; painting; the mouse (drags, the rubber band, snapping); keys and zoom.
#pragma once

#include "host/design/PlayerGeometry.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace design {

class DesignDocument;

class PageCanvas : public QWidget {
public:
   explicit PageCanvas(DesignDocument& document, QWidget* parent = nullptr);

   // The player the handles are on (the one clicked last), or 0.
   int Selected() const { return m_selection.empty() ? 0 : m_selection.back(); }
   // Every selected player, the one clicked last at the end.
   const std::vector<int>& Selection() const { return m_selection; }
   void Select(int id); // 0: none
   void SelectMany(std::vector<int> ids);
   void SelectAll();
   // The page changed as a whole (another page, a breakpoint, undo): size and repaint all.
   void Reload();
   // The width of the page as drawn: its breakpoint, or all of it at the base width.
   int PageWidth() const;

   // How large the page is drawn: 1 is one screen pixel for each page pixel.
   double Zoom() const { return m_zoom; }
   void SetZoom(double zoom);
   void ZoomIn();
   void ZoomOut();

   std::function<void()> onSelectionChanged;
   std::function<void()> onEdited;                   // after each step added to the history
   std::function<void(int)> onOpenPlayer;            // double-click or Enter on a player
   std::function<void(const RECT&)> onDragging;      // the rectangle moved or sized, live
   std::function<void(const QPoint& global)> onMenu; // a context menu on the selection
   std::function<void()> onZoomed;

protected:
   void paintEvent(QPaintEvent* event) override;
   void mousePressEvent(QMouseEvent* event) override;
   void mouseMoveEvent(QMouseEvent* event) override;
   void mouseReleaseEvent(QMouseEvent* event) override;
   void mouseDoubleClickEvent(QMouseEvent* event) override;
   void keyPressEvent(QKeyEvent* event) override;
   void contextMenuEvent(QContextMenuEvent* event) override;
   void wheelEvent(QWheelEvent* event) override;

private:
   enum class Drag { None, Move, Resize, Band };

   POINT ToPage(const QPointF& widget) const;
   QRect ToWidget(const QRect& page) const;
   int PlayerAt(POINT point) const;
   bool IsSelected(int id) const;
   QRect Area(const RECT& rect) const; // a player's rectangle with room for its handles
   void Invalidate(const RECT& rect);
   void Moved(); // after players moved: what else a breakpoint's layout moved with them
   void InvalidateSelection();
   void SetSelection(std::vector<int> ids);
   void FitSize();
   void Edited();
   void DragTo(const QPoint& position, Qt::KeyboardModifiers modifiers);
   void CancelDrag();
   void SetGuides(std::optional<int> x, std::optional<int> y);

   DesignDocument& m_document;
   std::vector<int> m_selection;
   double m_zoom = 1.0;
   // A drag in progress: what it does, where it started (widget pixels), the players'
   // rectangles then, and for the rubber band the selection it adds to and its rectangle.
   Drag m_drag = Drag::None;
   Handle m_dragHandle = Handle::None;
   QPoint m_dragStart;
   std::map<int, RECT> m_dragRects;
   std::vector<int> m_bandBase;
   QRect m_band; // page pixels
   std::optional<int> m_guideX, m_guideY;
};

} // namespace design
