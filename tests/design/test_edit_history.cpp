// The undo history keeps its newest edits, and a new edit drops what could be redone.
#include "host/design/EditHistory.h"

#include <gtest/gtest.h>

namespace {

design::Edit Step(int n)
{
   design::Edit edit;
   edit.label = std::to_string(n);
   edit.after.currentBreakpoint = n;
   return edit;
}

TEST(EditHistory, KeepsTheNewestEditsAndANewEditEndsRedo)
{
   design::EditHistory history;
   // Five more than the history holds, so the edits labelled 1 to 5 fall out and 6 is the oldest
   // left to undo.
   const int total = static_cast<int>(design::EditHistory::kDepth) + 5;
   for (int i = 1; i <= total; ++i)
      history.Push(Step(i));
   int undone = 0;
   const design::Edit* last = nullptr;
   // Undo returns null when nothing is left, which ends the loop with last at the oldest edit
   // kept.
   while (const design::Edit* edit = history.Undo()) {
      last = edit;
      ++undone;
   }
   EXPECT_EQ(undone, static_cast<int>(design::EditHistory::kDepth));
   ASSERT_NE(last, nullptr);
   EXPECT_EQ(last->label, "6");
   EXPECT_GE(design::EditHistory::kDepth, 50u);

   // One redo leaves 7 and later edits still waiting, so the push below has something to drop.
   ASSERT_NE(history.Redo(), nullptr);
   EXPECT_EQ(history.UndoLabel(), "6");
   EXPECT_EQ(history.RedoLabel(), "7");
   history.Push(Step(0));
   EXPECT_FALSE(history.CanRedo());
   EXPECT_EQ(history.UndoLabel(), "0");
}

} // namespace
