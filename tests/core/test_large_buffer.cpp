// Prefaulting a large buffer on a helper thread while it is written must never change what the
// writer puts there.
#include "platform/afx/LargeBuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::size_t kBytes = std::size_t(96) << 20; // above the size that gets a helper

TEST(LargeBufferPrefault, KeepsEveryByteTheWriterWrites)
{
   std::string buffer;
   buffer.reserve(kBytes);
   {
      LargeBufferPrefault prefault(buffer.data(), buffer.capacity());
      std::string line;
      for (std::size_t i = 0; buffer.size() + 64 < kBytes; ++i) {
         line = std::to_string(i) + '|';
         buffer += line;
      }
   }
   std::size_t at = 0;
   for (std::size_t i = 0; at < buffer.size(); ++i) {
      const std::string line = std::to_string(i) + '|';
      ASSERT_EQ(buffer.compare(at, line.size(), line), 0) << "at byte " << at;
      at += line.size();
   }
}

} // namespace
