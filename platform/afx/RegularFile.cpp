#include "RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const std::string& path)
{
   const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return;
   struct stat info {};
   if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return;
   }
   m_fd = fd;
   m_size = static_cast<std::size_t>(info.st_size);
}

RegularFile::~RegularFile()
{
   if (m_fd >= 0)
      ::close(m_fd);
}

std::ptrdiff_t RegularFile::Read(void* buffer, std::size_t count)
{
   auto* out = static_cast<char*>(buffer);
   std::size_t done = 0;
   while (done < count) {
      const ssize_t n = ::read(m_fd, out + done, count - done);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return -1;
      if (n == 0)
         break;
      done += static_cast<std::size_t>(n);
   }
   return static_cast<std::ptrdiff_t>(done);
}
