/*
 * Opens a path, checks the descriptor it got and keeps it only for a regular file; otherwise it
 * keeps a problem text. Checking the open descriptor rather than the path means the file examined
 * is the one later read. Reads then go through ReadAll until the object's destructor closes the
 * descriptor.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* NotARegularFile(unsigned mode)
{
   return S_ISDIR(mode)    ? "not a regular file (a folder)"
          : S_ISFIFO(mode) ? "not a regular file (a FIFO)"
          : S_ISCHR(mode)  ? "not a regular file (a character device)"
          : S_ISBLK(mode)  ? "not a regular file (a block device)"
          : S_ISSOCK(mode) ? "not a regular file (a socket)"
                           : "not a regular file";
}

RegularFile::RegularFile(const std::string& path)
{
   const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      m_problem = std::strerror(errno);
      return;
   }
   struct stat info {};
   const bool known = ::fstat(fd, &info) == 0;
   if (!known || !S_ISREG(info.st_mode)) {
      // The text is taken before close, which may overwrite errno.
      m_problem = known ? NotARegularFile(info.st_mode) : std::strerror(errno);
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

std::ptrdiff_t ReadAll(int fd, void* buffer, std::size_t count)
{
   auto* out = static_cast<char*>(buffer);
   std::size_t done = 0;
   while (done < count) {
      // One read may return fewer bytes than asked, so the loop goes on from done until count or
      // the end.
      const ssize_t n = ::read(fd, out + done, count - done);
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

std::ptrdiff_t RegularFile::Read(void* buffer, std::size_t count)
{
   return ReadAll(m_fd, buffer, count);
}

bool RegularFile::Stat(struct stat& info) const
{
   return m_fd >= 0 && ::fstat(m_fd, &info) == 0;
}
