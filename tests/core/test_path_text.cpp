// Paths through the module's text: any bytes a POSIX path holds come back exactly, and text that
// is UTF-8 reads as its characters.
#include "platform/kernel/FileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(PathText, AnyBytesComeBackExactly)
{
   const std::string cases[] = {
       "site",
       "/tmp/caf\xc3\xa9/song \xe2\x99\xab.mp3", // UTF-8
       "site\xff",                               // a byte that never starts UTF-8
       "a\xc3",                                  // a character cut off at the end
       "a\xc0\x80z",                             // an overlong NUL
       "\xed\xb2\x80",                           // an encoded surrogate
       "\xe2\x82x\xf0\x9f\x8e\xb5",              // a broken character before a whole one
       "\xef\xbf\xbd",                           // U+FFFD itself
   };
   for (const std::string& bytes : cases) {
      const CString text = PathText(bytes);
      EXPECT_EQ(PathBytes(text), bytes) << testing::PrintToString(bytes);
      EXPECT_EQ(text.Find(L'\0'), -1);
   }
   EXPECT_EQ(PathText("/tmp/caf\xc3\xa9"), CString(L"/tmp/caf\u00e9"));
   EXPECT_EQ(PathText("site\xff").GetLength(), 5);
   // Windows form still maps to the POSIX path, the kept bytes with it.
   EXPECT_EQ(NativePath(PathText("C:\\music\\\xff.mp3")), "/music/\xff.mp3");
   // A letter and a colon is a drive only before a separator; otherwise it is part of the name.
   EXPECT_EQ(NativePath(PathText("C:/music/a.mp3")), "/music/a.mp3");
   EXPECT_EQ(NativePath(PathText("a:b.mp3")), "a:b.mp3");
   EXPECT_EQ(NativePath(PathText("/m/a:b.mp3")), "/m/a:b.mp3");
}

} // namespace
