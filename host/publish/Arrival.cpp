// Comparing what arrived with what should have (see Arrival.h).
#include "host/publish/Arrival.h"

#include "platform/afx/RegularFile.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 16;

FileBefore Noted(const struct stat& info)
{
   return {true, info.st_dev, info.st_ino, info.st_ctim};
}

} // namespace

FileBefore LookAt(const std::string& path, struct stat& followed, bool& found)
{
   found = ::lstat(path.c_str(), &followed) == 0;
   if (!found)
      return {};
   const FileBefore noted = Noted(followed);
   if (S_ISLNK(followed.st_mode))
      found = ::stat(path.c_str(), &followed) == 0;
   return noted;
}

bool StillThere(const FileBefore& now, const FileBefore& before)
{
   return before.existed && now.existed && now.device == before.device && now.inode == before.inode &&
          now.changed.tv_sec == before.changed.tv_sec && now.changed.tv_nsec == before.changed.tv_nsec;
}

bool SameSizeAndTime(const struct stat& source, const struct stat& copy)
{
   // To the 100 ns that the module's file times hold.
   return source.st_size == copy.st_size && source.st_mtim.tv_sec == copy.st_mtim.tv_sec &&
          source.st_mtim.tv_nsec / 100 == copy.st_mtim.tv_nsec / 100;
}

bool SameContent(const std::string& a, const std::string& b)
{
   RegularFile x(a), y(b);
   if (!x.IsOpen() || !y.IsOpen())
      return false;
   std::vector<char> bx(kBlock), by(kBlock);
   for (;;) {
      const std::ptrdiff_t nx = x.Read(bx.data(), kBlock);
      const std::ptrdiff_t ny = y.Read(by.data(), kBlock);
      if (nx < 0 || ny < 0 || nx != ny || std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(nx)) != 0)
         return false;
      if (nx == 0)
         return true;
   }
}

bool HoldsContent(const std::string& path, const std::string& content)
{
   RegularFile file(path);
   if (!file.IsOpen())
      return false;
   std::vector<char> block(kBlock);
   std::size_t at = 0;
   for (;;) {
      const std::ptrdiff_t n = file.Read(block.data(), kBlock);
      if (n < 0 || static_cast<std::size_t>(n) > content.size() - at ||
          std::memcmp(block.data(), content.data() + at, static_cast<std::size_t>(n)) != 0)
         return false;
      at += static_cast<std::size_t>(n);
      if (n == 0)
         return at == content.size();
   }
}
