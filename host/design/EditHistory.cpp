/*
 * Compares page states field by field and steps a cursor through the recorded edits. Undo and Redo
 * only hand out an edit; putting its state into the page is left to the caller.
 */
#include "host/design/EditHistory.h"

#include "host/design/PlayerGeometry.h"

#include <algorithm>

namespace design {

namespace {

bool SamePlayer(const project::PlayerData& a, const project::PlayerData& b)
{
   auto samePlace = [](const layout::BreakpointPlace& x, const layout::BreakpointPlace& y) {
      return x.breakpoint == y.breakpoint && SameRect(x.rect, y.rect);
   };
   return SameRect(a.rect, b.rect) && a.id == b.id && a.name == b.name && a.record == b.record &&
          std::equal(a.places.begin(), a.places.end(), b.places.begin(), b.places.end(), samePlace);
}

} // namespace

bool SameState(const PageState& a, const PageState& b)
{
   if (a.currentBreakpoint != b.currentBreakpoint || a.breakpoints != b.breakpoints ||
       a.players.size() != b.players.size())
      return false;
   // Compared by index, so a change of order alone makes two states differ.
   for (std::size_t i = 0; i < a.players.size(); ++i)
      if (!SamePlayer(a.players[i], b.players[i]))
         return false;
   return true;
}

void EditHistory::Push(Edit edit)
{
   // With 5 edits and m_done at 3, edits 3 and 4 go before the new one becomes edit 3.
   m_edits.erase(m_edits.begin() + static_cast<std::ptrdiff_t>(m_done), m_edits.end());
   m_edits.push_back(std::move(edit));
   if (m_edits.size() > kDepth)
      m_edits.pop_front();
   m_done = m_edits.size();
}

const Edit* EditHistory::Undo()
{
   if (!CanUndo())
      return nullptr;
   // Points into m_edits, so it must be used before the next Push.
   return &m_edits[--m_done];
}

const Edit* EditHistory::Redo()
{
   if (!CanRedo())
      return nullptr;
   return &m_edits[m_done++];
}

} // namespace design
