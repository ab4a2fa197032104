// Comparing what arrived with what should have (see Arrival.h).
#include "host/publish/Arrival.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

class ReadOnly {
public:
   explicit ReadOnly(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
   ~ReadOnly()
   {
      if (m_fd >= 0)
         ::close(m_fd);
   }
   ReadOnly(const ReadOnly&) = delete;
   ReadOnly& operator=(const ReadOnly&) = delete;

   bool IsRegular() const
   {
      struct stat info {};
      return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
   }
   // Fills as much of the buffer as the file has left; -1 on a read error.
   ssize_t Read(char* buffer, std::size_t size)
   {
      std::size_t done = 0;
      while (done < size) {
         const ssize_t n = ::read(m_fd, buffer + done, size - done);
         if (n < 0 && errno == EINTR)
            continue;
         if (n < 0)
            return -1;
         if (n == 0)
            break;
         done += static_cast<std::size_t>(n);
      }
      return static_cast<ssize_t>(done);
   }

private:
   int m_fd;
};

constexpr std::size_t kBlock = 1 << 16;

} // namespace

FileBefore NoteFile(const std::string& path)
{
   struct stat info {};
   if (::lstat(path.c_str(), &info) != 0)
      return {};
   return {true, info.st_dev, info.st_ino, info.st_ctim};
}

bool StillThere(const std::string& path, const FileBefore& before)
{
   const FileBefore now = NoteFile(path);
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
   ReadOnly x(a), y(b);
   if (!x.IsRegular() || !y.IsRegular())
      return false;
   std::vector<char> bx(kBlock), by(kBlock);
   for (;;) {
      const ssize_t nx = x.Read(bx.data(), kBlock);
      const ssize_t ny = y.Read(by.data(), kBlock);
      if (nx < 0 || ny < 0 || nx != ny || std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(nx)) != 0)
         return false;
      if (nx == 0)
         return true;
   }
}

bool HoldsContent(const std::string& path, const std::string& content)
{
   ReadOnly file(path);
   if (!file.IsRegular())
      return false;
   std::vector<char> block(kBlock);
   std::size_t at = 0;
   for (;;) {
      const ssize_t n = file.Read(block.data(), kBlock);
      if (n < 0 || static_cast<std::size_t>(n) > content.size() - at ||
          std::memcmp(block.data(), content.data() + at, static_cast<std::size_t>(n)) != 0)
         return false;
      at += static_cast<std::size_t>(n);
      if (n == 0)
         return at == content.size();
   }
}
