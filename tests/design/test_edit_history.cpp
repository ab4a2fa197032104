// The undo history keeps its newest edits, a new edit drops what could be redone, and its
// generation tells the states it leads to apart (which is how the design view knows it is saved).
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
   const int total = static_cast<int>(design::EditHistory::kDepth) + 5;
   for (int i = 1; i <= total; ++i)
      history.Push(Step(i));
   int undone = 0;
   const design::Edit* last = nullptr;
   while (const design::Edit* edit = history.Undo()) {
      last = edit;
      ++undone;
   }
   EXPECT_EQ(undone, static_cast<int>(design::EditHistory::kDepth));
   ASSERT_NE(last, nullptr);
   EXPECT_EQ(last->label, "6");
   EXPECT_GE(design::EditHistory::kDepth, 50u);

   ASSERT_NE(history.Redo(), nullptr);
   EXPECT_EQ(history.UndoLabel(), "6");
   EXPECT_EQ(history.RedoLabel(), "7");
   history.Push(Step(0));
   EXPECT_FALSE(history.CanRedo());
   EXPECT_EQ(history.UndoLabel(), "0");
}

TEST(EditHistory, GenerationNamesTheStateUndoAndRedoComeBackTo)
{
   design::EditHistory history;
   EXPECT_EQ(history.Generation(), 0u);
   history.Push(Step(1));
   const auto one = history.Generation();
   history.Push(Step(2));
   const auto two = history.Generation();
   EXPECT_NE(one, 0u);
   EXPECT_NE(two, one);
   history.Undo();
   history.Undo();
   EXPECT_EQ(history.Generation(), 0u);
   history.Redo();
   EXPECT_EQ(history.Generation(), one);
   history.Redo();
   EXPECT_EQ(history.Generation(), two);

   // An edit made in place of an undone one leads to a state not seen before.
   history.Undo();
   history.Push(Step(3));
   const auto three = history.Generation();
   EXPECT_NE(three, two);
   EXPECT_NE(three, one);

   // With the oldest edits dropped, undoing all that is kept ends after them, not at the start.
   for (std::size_t i = 0; i < design::EditHistory::kDepth; ++i)
      history.Push(Step(4));
   while (history.Undo()) {
   }
   EXPECT_EQ(history.Generation(), three);
}

} // namespace
