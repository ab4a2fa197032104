// Comparing what arrived with what should have (see Arrival.h).
#include "host/publish/Arrival.h"

#include "platform/afx/RegularFile.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 16;

FileBefore Noted(const struct stat& info)
{
   return {true, info.st_dev, info.st_ino, info.st_ctim};
}

// Reads the file to its end in blocks, handing each to matches, the last one empty; false when
// the file cannot be read or matches says no.
template <class Matches> bool ReadsAs(const std::string& path, Matches matches)
{
   RegularFile file(path);
   if (!file.IsOpen())
      return false;
   std::vector<char> block(kBlock);
   for (;;) {
      const std::ptrdiff_t n = file.Read(block.data(), kBlock);
      if (n < 0 || !matches(std::string_view(block.data(), static_cast<std::size_t>(n))))
         return false;
      if (n == 0)
         return true;
   }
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
   RegularFile other(b);
   if (!other.IsOpen())
      return false;
   std::vector<char> block(kBlock);
   return ReadsAs(a, [&](std::string_view read) {
      const std::ptrdiff_t n = other.Read(block.data(), kBlock);
      return n >= 0 && std::string_view(block.data(), static_cast<std::size_t>(n)) == read;
   });
}

bool HoldsContent(const std::string& path, const std::string& content)
{
   std::string_view rest = content;
   return ReadsAs(path, [&](std::string_view read) {
      if (rest.substr(0, read.size()) != read)
         return false;
      rest.remove_prefix(read.size());
      return !read.empty() || rest.empty();
   });
}
