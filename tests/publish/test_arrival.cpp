// Comparing what arrived with what was meant: a file against another file and against the text
// written, on both sides of the block the comparison reads in.
#include "host/publish/Arrival.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kBlock = 1 << 16; // the comparison's read size

// The i / 251 term keeps blocks from repeating. i * 7 alone gives every 65536-byte block the same
// bytes, while 65536 / 251 is about 261, which shifts the next block by 5 or 6 modulo 256.
// Comparing the wrong block therefore shows.
std::string Bytes(std::size_t size)
{
   std::string bytes(size, '\0');
   for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>(i * 7 + i / 251);
   return bytes;
}

} // namespace

TEST(Arrival, ContentIsComparedByteForByteToTheLastByte)
{
   // The changed byte is the only one in the second block, so a comparison that stops after a full
   // block would miss it.
   std::string changedLast = Bytes(kBlock + 1);
   changedLast.back() ^= 1;
   std::string changedFirst = Bytes(kBlock);
   changedFirst.front() ^= 1;
   struct Case {
      const char* name;
      std::string expected, arrived;
      bool same;
   } const cases[] = {
       {"both empty", "", "", true},
       {"one byte", "a", "a", true},
       {"one block", Bytes(kBlock), Bytes(kBlock), true},
       {"a block and a byte", Bytes(kBlock + 1), Bytes(kBlock + 1), true},
       {"several blocks", Bytes(3 * kBlock + 17), Bytes(3 * kBlock + 17), true},
       {"last byte differs", Bytes(kBlock + 1), changedLast, false},
       {"first byte differs", Bytes(kBlock), changedFirst, false},
       {"arrived empty", "a", "", false},
       {"expected empty", "", "a", false},
       {"cut at the block", Bytes(kBlock + 1), Bytes(kBlock), false},
       {"a byte more than the block", Bytes(kBlock), Bytes(kBlock + 1), false},
       {"cut in the second block", Bytes(2 * kBlock + 5), Bytes(kBlock + 3), false},
   };
   TempFolder temp;
   for (const Case& c : cases) {
      WriteFile(temp / "expected", c.expected);
      WriteFile(temp / "arrived", c.arrived);
      EXPECT_EQ(SameContent(temp / "expected", temp / "arrived"), c.same) << c.name;
      // Swapping the files puts the shorter one on either side, so a mere prefix must not pass in
      // either order.
      EXPECT_EQ(SameContent(temp / "arrived", temp / "expected"), c.same) << c.name;
      EXPECT_EQ(HoldsContent(temp / "arrived", c.expected), c.same) << c.name;
   }
}

TEST(Arrival, AFileThatCannotBeReadHoldsNothing)
{
   TempFolder temp;
   // The file is empty on purpose: treating an unreadable file as empty content would make these
   // comparisons succeed.
   WriteFile(temp / "there", "");
   EXPECT_FALSE(SameContent(temp / "there", temp / "missing"));
   EXPECT_FALSE(SameContent(temp / "missing", temp / "there"));
   EXPECT_FALSE(HoldsContent(temp / "missing", ""));
   EXPECT_FALSE(HoldsContent(temp.Path(), "")); // a folder
}
