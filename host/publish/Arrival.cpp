// Comparing what arrived with what should have (see Arrival.h).
#include "host/publish/Arrival.h"
#include "platform/afx/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 16;

FileBefore Noted(const struct stat& info)
{
   return {true, info.st_dev, info.st_ino, info.st_ctim, S_ISLNK(info.st_mode)};
}

bool SameTime(const struct timespec& a, const struct timespec& b)
{
   return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A regular file opened for reading without blocking (a FIFO never waits), closed at the end.
class Reader {
public:
   // Opens the name relative to folder. Without follow, a link at the last step makes the open
   // fail, so it counts as unreadable even if it leads to the right bytes.
   Reader(int folder, const std::string& name, bool follow)
   {
      m_fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
      struct stat info {};
      if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
         ::close(m_fd);
         // Keeps the destructor from closing the descriptor a second time, and makes ReadsAs and
         // Same answer false.
         m_fd = -1;
      }
   }
   ~Reader()
   {
      if (m_fd >= 0)
         ::close(m_fd);
   }
   Reader(const Reader&) = delete;
   Reader& operator=(const Reader&) = delete;
   bool IsOpen() const { return m_fd >= 0; }
   // Up to count bytes, fewer only at the end; -1 when a read fails.
   std::ptrdiff_t Read(char* buffer, std::size_t count) { return ReadAll(m_fd, buffer, count); }

private:
   int m_fd = -1;
};

// Reads the file to its end in blocks, handing each to matches, the last one empty; false when
// the file cannot be read or matches says no.
template <class Matches> bool ReadsAs(Reader& file, Matches matches)
{
   if (!file.IsOpen())
      return false;
   std::vector<char> block(kBlock);
   for (;;) {
      const std::ptrdiff_t n = file.Read(block.data(), kBlock);
      if (n < 0 || !matches(std::string_view(block.data(), static_cast<std::size_t>(n))))
         return false;
      // The end is tested after matches has seen the empty block, which lets matches refuse a file
      // that stops too early.
      if (n == 0)
         return true;
   }
}

bool Same(Reader& a, Reader& b)
{
   if (!b.IsOpen())
      return false;
   std::vector<char> block(kBlock);
   return ReadsAs(a, [&](std::string_view read) {
      // Reads b in step with a. Read comes back short only at the end, so the blocks of equal
      // files line up; if b is one byte longer, a block differs in size.
      const std::ptrdiff_t n = b.Read(block.data(), kBlock);
      return n >= 0 && std::string_view(block.data(), static_cast<std::size_t>(n)) == read;
   });
}

bool Holds(Reader& file, const std::string& content)
{
   std::string_view rest = content;
   return ReadsAs(file, [&](std::string_view read) {
      // A file longer than content fails here, since substr stops at the end of rest: with "abc"
      // left, a block "abcd" is compared with "abc".
      if (rest.substr(0, read.size()) != read)
         return false;
      rest.remove_prefix(read.size());
      // At the end nothing may be left over: for content "abc" and a file "ab", rest is still "c"
      // and the answer is no.
      return !read.empty() || rest.empty();
   });
}

} // namespace

FileBefore LookAt(int folder, const std::string& name, struct stat& followed, bool& found)
{
   found = folder >= 0 && ::fstatat(folder, name.c_str(), &followed, AT_SYMLINK_NOFOLLOW) == 0;
   if (!found)
      return {};
   const FileBefore noted = Noted(followed);
   // noted already describes the link itself, so this look may overwrite followed. A link that
   // leads nowhere gives found false, but a result that says existed.
   if (S_ISLNK(followed.st_mode))
      found = ::fstatat(folder, name.c_str(), &followed, 0) == 0;
   return noted;
}

bool StillThere(const FileBefore& now, const FileBefore& before)
{
   // Two empty places do not count as still there. The change time catches a file rewritten in
   // place, which keeps its device and inode.
   return before.existed && now.existed && now.device == before.device && now.inode == before.inode &&
          SameTime(now.changed, before.changed);
}

bool SameSizeAndTime(const struct stat& source, const struct stat& copy)
{
   // To the 100 ns that the module's file times hold.
   return source.st_size == copy.st_size && source.st_mtim.tv_sec == copy.st_mtim.tv_sec &&
          source.st_mtim.tv_nsec / 100 == copy.st_mtim.tv_nsec / 100;
}

bool Vouched(const HeldFolder::Written& written, const struct stat& now, const struct stat* source)
{
   if (!written.result || !SameStamp(written.result.written, StampOf(now)))
      return false;
   if (!written.copy)
      return true;
   const struct stat& read = written.source.opened;
   // A copy needs source to be given and to match the status recorded with the read. The change
   // time shows an edit even where the modification time was set back.
   return written.source.whole && source && source->st_dev == read.st_dev && source->st_ino == read.st_ino &&
          source->st_size == read.st_size && SameTime(source->st_mtim, read.st_mtim) &&
          SameTime(source->st_ctim, read.st_ctim);
}

bool SameContent(const std::string& a, const std::string& b)
{
   Reader x(AT_FDCWD, a, true), y(AT_FDCWD, b, true);
   return Same(x, y);
}

bool SameContent(const std::string& source, int folder, const std::string& name)
{
   Reader x(AT_FDCWD, source, true), y(folder, name, false);
   return Same(x, y);
}

bool HoldsContent(const std::string& path, const std::string& content)
{
   Reader file(AT_FDCWD, path, true);
   return Holds(file, content);
}

bool HoldsContent(int folder, const std::string& name, const std::string& content)
{
   Reader file(folder, name, false);
   return Holds(file, content);
}
