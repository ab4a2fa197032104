// The page as the design view shows it: every player drawn by the module (Draw on a painter
// device context at its rectangle), the selected one with its handles, and the mouse and keys
// that place, move, resize, delete and open players.
//
// Only what changes is repainted: a drag invalidates the player's old and new rectangles, a
// new selection the old and new handles. The players are drawn into a picture of the whole
// page that is kept between paints, and the screen is painted from it: a player's drawing may
// read back what lies beneath it (the logo is blended over the pixels under it), so whatever
// it reads must be the complete picture, never pixels a partial repaint left behind.
#pragma once

#include "host/design/PlayerGeometry.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace design {

class DesignDocument;

class PageCanvas : public QWidget {
public:
   explicit PageCanvas(DesignDocument& document, QWidget* parent = nullptr);

   int Selected() const { return m_selected; }
   void Select(int id);
   // The page changed as a whole (another page, a breakpoint, undo): size and repaint all.
   void Reload();
   // The width of the page as drawn: its breakpoint, or all of it at the base width.
   int PageWidth() const;

   std::function<void()> onSelectionChanged;
   std::function<void()> onEdited;        // after each step added to the history
   std::function<void(int)> onOpenPlayer; // double-click or Enter on a player

protected:
   void paintEvent(QPaintEvent* event) override;
   void mousePressEvent(QMouseEvent* event) override;
   void mouseMoveEvent(QMouseEvent* event) override;
   void mouseReleaseEvent(QMouseEvent* event) override;
   void mouseDoubleClickEvent(QMouseEvent* event) override;
   void keyPressEvent(QKeyEvent* event) override;

private:
   int PlayerAt(POINT point) const;
   QRect Area(const RECT& rect) const; // a player's rectangle with room for its handles
   void Invalidate(const RECT& rect);
   void FitSize();
   // Draws the stale parts of the picture again, widened to every player they touch.
   void Compose();

   DesignDocument& m_document;
   int m_selected = 0;
   // A drag in progress: what it does, where it started, the player's rectangle then.
   Handle m_dragHandle = Handle::None;
   bool m_dragging = false;
   QPoint m_dragStart;
   RECT m_dragRect{};
   QImage m_picture; // the page as a full repaint draws it, without the selection's marks
   QRegion m_stale;  // parts of m_picture to draw again
};

} // namespace design
