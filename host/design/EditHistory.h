// The design view's undo and redo: each edit is a page's state before and after it.
//
// A state holds the page's breakpoint and, for every player on it, what the project file
// stores (place, identity, the module's record), so putting a state back gives the page
// exactly as it was, down to the bytes saved. Only the newest kDepth edits are kept.
#pragma once

#include "host/project/ProjectFormat.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace design {

struct PageState {
   int currentBreakpoint = -1;
   std::vector<int> breakpoints;
   std::vector<project::PlayerData> players;
};

bool SameState(const PageState& a, const PageState& b);

// Every label an edit may have: the window keeps room for the longest in its Undo and Redo.
inline constexpr const char* kEditLabels[] = {"Move",       "Resize",   "Place",       "Delete",     "Properties",
                                              "Breakpoint", "Paste",    "Duplicate",   "Order",      "Align",
                                              "Distribute", "Add page", "Rename page", "Remove page"};

struct Edit {
   std::string label; // one of kEditLabels
   std::size_t page = 0;
   PageState before;
   PageState after;
   // An edit of the page list (adding, renaming, removing a page) keeps every page instead,
   // as the project file stores them.
   bool pageList = false;
   std::vector<project::PageData> pagesBefore;
   std::vector<project::PageData> pagesAfter;
};

class EditHistory {
public:
   static constexpr std::size_t kDepth = 100;

   // Adds an edit after the current one; whatever could be redone is dropped.
   void Push(Edit edit);
   // The edit to take back (the cursor moves before it), or null when there is none.
   const Edit* Undo();
   // The edit to do again (the cursor moves past it), or null when there is none.
   const Edit* Redo();

   bool CanUndo() const { return m_done > 0; }
   bool CanRedo() const { return m_done < m_edits.size(); }
   // The label of what Undo or Redo would act on; empty when nothing.
   std::string UndoLabel() const { return CanUndo() ? m_edits[m_done - 1].label : std::string(); }
   std::string RedoLabel() const { return CanRedo() ? m_edits[m_done].label : std::string(); }

private:
   std::deque<Edit> m_edits;
   std::size_t m_done = 0; // edits [0, m_done) are in effect
};

} // namespace design
