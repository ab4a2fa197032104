// The string list and string map the settings are kept in.
#include "platform/afx/Collections.h"

#include <gtest/gtest.h>

namespace {

TEST(CMapStringToString, SetAtReplacesAndIterationVisitsEachPairOnce)
{
   CMapStringToString map(10);
   map.SetAt(L"-1", L"10|24|18|12|40|280");
   map.SetAt(L"768", L"12");
   map.SetAt(L"-1", L"11");
   EXPECT_EQ(map.GetCount(), 2);
   CString value;
   ASSERT_TRUE(map.Lookup(L"-1", value));
   EXPECT_EQ(value, L"11");
   // "76" begins the stored key "768": a lookup has to match the whole key.
   EXPECT_FALSE(map.Lookup(L"76", value));

   std::vector<std::pair<CString, CString>> seen;
   // GetNextAssoc moves pos on and leaves it null after the last pair, which ends the loop.
   for (POSITION pos = map.GetStartPosition(); pos;) {
      CString k, v;
      map.GetNextAssoc(pos, k, v);
      seen.emplace_back(k, v);
   }
   ASSERT_EQ(seen.size(), 2u);
   EXPECT_EQ(seen[0].first, L"-1");
   EXPECT_EQ(seen[1].second, L"12");

   EXPECT_TRUE(map.RemoveKey(L"-1"));
   ASSERT_TRUE(map.Lookup(L"768", value));
   EXPECT_EQ(value, L"12");
   map.RemoveAll();
   EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CStringArray, InsertRemoveAndCopy)
{
   CStringArray list;
   list.Add(L"b");
   list.InsertAt(0, L"a");
   list.Add(L"c");
   list.RemoveAt(1);
   ASSERT_EQ(list.GetSize(), 2);
   EXPECT_EQ(list[0], L"a");
   EXPECT_EQ(list[1], L"c");
   CStringArray copy;
   copy.Copy(list);
   // Emptying the source after the copy shows that the copy keeps elements of its own.
   list.RemoveAll();
   EXPECT_EQ(copy.GetSize(), 2);
   // Index 2 equals the size, so it is the first one out of range.
   EXPECT_THROW(copy.RemoveAt(2), std::out_of_range);
}

} // namespace
