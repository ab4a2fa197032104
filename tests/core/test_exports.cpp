// The module's plain functions and the object's place in the host's interface.
#include "PagelatheExtension.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The result is the length without the closing null when the text fits (18), and the buffer size
// when it is cut: size 5 leaves four characters and a null, and answers 5.
TEST(TextFunctions, CopyWithLimit)
{
   struct Case {
      unsigned size;
      const wchar_t* text;
      int result;
   } const cases[] = {
       {64, L"Plura Music Player", 18},
       {5, L"Plur", 5},
       {10, L"Plura Mus", 10},
       {1, L"", 1},
   };
   for (const Case& c : cases) {
      wchar_t buffer[64];
      // With the buffer full of '#', the comparison below holds only if the function writes the
      // closing null itself.
      std::fill(std::begin(buffer), std::end(buffer), L'#');
      EXPECT_EQ(GetToolbarText(buffer, c.size), c.result) << c.size;
      EXPECT_STREQ(buffer, c.text) << c.size;
   }
   wchar_t untouched[2] = {L'#', L'#'};
   // A size of 0 leaves no room even for the null, so the buffer must stay as it was.
   EXPECT_EQ(GetToolbarText(untouched, 0), 0);
   EXPECT_EQ(untouched[0], L'#');

   wchar_t description[128];
   EXPECT_EQ(GetDescription(description, 128), 74);
   EXPECT_STREQ(description, L"Plura Music Player is a configurable two-panel audio player with playlist.");
}

TEST(ToolbarBitmap, EveryCallGivesANewHandleTheCallerDeletes)
{
   const int before = GdiLiveObjectCount();
   HBITMAP first = GetToolbarBitmap();
   HBITMAP second = GetToolbarBitmap();
   ASSERT_NE(first, nullptr);
   ASSERT_NE(second, nullptr);
   EXPECT_NE(first, second);
   BITMAP info{};
   // GetObjectW answers the number of bytes it wrote; anything less than the whole structure could
   // leave fields read below unfilled.
   ASSERT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(first), sizeof info, &info), static_cast<int>(sizeof info));
   EXPECT_EQ(info.bmWidth, 16);
   EXPECT_EQ(info.bmHeight, 16);
   EXPECT_EQ(info.bmBitsPixel, 24);
   EXPECT_TRUE(DeleteObject(first));
   EXPECT_TRUE(DeleteObject(second));
   // A handle is good for one deletion; the second is refused.
   EXPECT_FALSE(DeleteObject(second));
   EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(ExtensionObject, CreateAndDelete)
{
   CPagelatheExtension* object = CreateExtensionObject();
   ASSERT_NE(object, nullptr);
   DeleteExtensionObject(object);
   DeleteExtensionObject(nullptr);
}

// A pointer to a virtual member holds 1 + its byte offset in the table (Itanium C++ ABI).
template <class Member> int SlotOf(Member member)
{
   // With 8-byte pointers, GetVersion in slot 2 has byte offset 16, is held as 17, and (17 - 1) /
   // 8 gives 2 again. This works for virtual members only: for another one the same word holds its
   // address.
   std::uintptr_t raw;
   static_assert(sizeof(Member) >= sizeof raw);
   // A member pointer is larger than one word in this ABI, so just its first word is copied.
   std::memcpy(&raw, &member, sizeof raw);
   return static_cast<int>((raw - 1) / sizeof(void*));
}

// A virtual operation added, removed or moved ahead of others shifts the slots after it, and a
// host that calls by slot would reach the wrong one.
TEST(ExtensionObject, VirtualOperationsKeepTheHostsSlotOrder)
{
   using E = CPagelatheExtension;
   // The destructor takes the first two slots (complete and deleting forms).
   const int slots[] = {
       SlotOf(&E::GetVersion),
       SlotOf(&E::Draw),
       SlotOf(&E::Properties),
       SlotOf(&E::GetHtml),
       SlotOf(&E::GetHeaderHtml),
       SlotOf(&E::CopyFiles),
       SlotOf(&E::Move),
       SlotOf(&E::Serialize),
       SlotOf(&E::UseDIV),
       SlotOf(&E::GetMinimumSize),
       SlotOf(&E::GetBkColor),
       SlotOf(&E::GetBkImage),
       SlotOf(&E::GetUniqueName),
       SlotOf(&E::SetUniqueName),
       SlotOf(&E::SetStyleSheet),
       SlotOf(&E::SetID),
       SlotOf(&E::IncludePngFix),
       SlotOf(&E::GetURLCount),
       SlotOf(&E::GetURL),
       SlotOf(&E::SetURL),
       SlotOf(&E::GetStartofPageHTML),
       SlotOf(&E::GetAssetCount),
       SlotOf(&E::GetAssetFileName),
       SlotOf(&E::SetAssetFileName),
       SlotOf(&E::GetDocumentReadyScript),
       SlotOf(&E::IncludeResource),
       SlotOf(&E::GetTheme),
       SlotOf(&E::SetPublishFolders),
       SlotOf(&E::SetSiteStructure),
       SlotOf(&E::SetRootFolder),
       SlotOf(&E::SetSharedFolder),
       SlotOf(&E::GetBeginOfBodyHTML),
       SlotOf(&E::GetEndOfBodyHTML),
       SlotOf(&E::GetCSS),
       SlotOf(&E::IncludeFonts),
       SlotOf(&E::GetDisplayMode),
       SlotOf(&E::LoadBreakpointData),
       SlotOf(&E::GetBreakPointCSS),
       SlotOf(&E::SetFontLibraryFolder),
       SlotOf(&E::GetFontLibrary),
   };
   ASSERT_EQ(std::size(slots), 40u);
   // GetVersion, at i = 0, is slot 2 and GetFontLibrary, at i = 39, is slot 41.
   for (std::size_t i = 0; i < std::size(slots); ++i)
      EXPECT_EQ(slots[i], static_cast<int>(i) + 2) << "operation " << i + 2 << " of 41";
}

} // namespace
