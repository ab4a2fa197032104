// File names read from a folder come back as the same bytes, whatever they hold.
#include "platform/afx/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, EveryNameComesBackAsItsBytes)
{
   struct Case {
      const char* name;
      std::string bytes;
      bool text; // valid UTF-8: the name's own characters
   } const cases[] = {
       {"ASCII", "icons.ttf", true},
       {"accented", "caf\xC3\xA9.ttf", true},
       {"U+FFFD itself", "\xEF\xBF\xBD.ttf", true},
       {"Latin-1 byte", "caf\xE9.ttf", false},
       {"valid and invalid", "\xC3\xA9\xFF.ttf", false},
       {"cut sequence", "\xE2\x82.ttf", false},
       {"overlong NUL", "\xC0\x80.ttf", false},
       {"encoded surrogate", "\xED\xB2\x80.ttf", false},
   };
   for (const Case& c : cases) {
      const CString name = FileNameFromBytes(c.bytes);
      EXPECT_EQ(FileNameToBytes(name), c.bytes) << c.name;
      // Valid UTF-8 must decode to its ordinary characters, so such a name equals the same text
      // from any other source. For the other rows plain ToUtf8 must not give the bytes back, which
      // shows that these names need FileNameToBytes.
      if (c.text)
         EXPECT_EQ(name, CString::FromUtf8(c.bytes)) << c.name;
      else
         EXPECT_NE(name.ToUtf8(), c.bytes) << c.name;
   }
}

TEST(FileNames, AFolderOfTextJoinsANameOfBytes)
{
   // The two halves are decoded by different functions, yet a single FileNameToBytes call over the
   // joined string must restore both.
   const CString path = CString::FromUtf8("/m\xC3\xBAsica/") + FileNameFromBytes("\xFF.ttf");
   EXPECT_EQ(FileNameToBytes(path), "/m\xC3\xBAsica/\xFF.ttf");
}

} // namespace
