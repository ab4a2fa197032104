// The project lock: an flock on ".NAME.lock" beside the project's file.
//
// The lock file is removed on release, so a waiting command may end up holding the lock of a
// file that no longer has a name; it then checks that the name still leads to the file it
// locked, and tries again when it does not.
#include "host/project/ProjectLock.h"

#include "host/project/ProjectFormat.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace project {

namespace {

std::string Resolved(const std::string& path)
{
   struct stat info {};
   if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return path;
   char target[PATH_MAX];
   if (!::realpath(path.c_str(), target))
      throw ProjectError(path + ": a symbolic link to a file that cannot be reached: " + std::strerror(errno));
   return target;
}

std::string LockFileOf(const std::string& target)
{
   const std::size_t slash = target.find_last_of('/');
   if (slash == std::string::npos)
      return "." + target + ".lock";
   return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".lock";
}

// The process id the holder wrote into the lock file, or "" when there is none.
std::string Holder(int fd)
{
   char text[24] = {};
   const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
   if (n <= 0)
      return "";
   return std::string(text, static_cast<std::size_t>(n));
}

} // namespace

ProjectLock::ProjectLock(const std::string& path, std::chrono::milliseconds wait)
    : m_path(path), m_target(Resolved(path)), m_lockFile(LockFileOf(m_target))
{
   // Before any lock file is made beside it: a device or a read-only file is never changed.
   CheckReplaceable(m_target);
   const auto deadline = std::chrono::steady_clock::now() + wait;
   for (;;) {
      int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
      bool writable = fd >= 0;
      if (fd < 0 && errno == EACCES)
         fd = ::open(m_lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); // another user's lock file
      if (fd < 0)
         throw ProjectError(path + ": cannot lock the project: " + m_lockFile + ": " + std::strerror(errno));
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
         struct stat held {
         }, named{};
         if (::fstat(fd, &held) == 0 && ::lstat(m_lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
             held.st_ino == named.st_ino) {
            m_fd = fd;
            if (writable) {
               const std::string pid = std::to_string(::getpid());
               if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
                  // Only a message of a waiting command reads it.
               }
            }
            return;
         }
         ::close(fd); // released and removed meanwhile: the next holder uses a fresh file
         continue;
      }
      const int e = errno;
      const std::string holder = Holder(fd);
      ::close(fd);
      if (e != EWOULDBLOCK)
         throw ProjectError(path + ": cannot lock the project: " + std::strerror(e));
      if (std::chrono::steady_clock::now() >= deadline)
         throw ProjectError(path + ": another command is changing this project" +
                            (holder.empty() ? "" : " (process " + holder + ")") + "; try again once it has finished");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
}

ProjectLock::~ProjectLock()
{
   // Removed while still held, so that no one can take the lock of a file about to go.
   ::unlink(m_lockFile.c_str());
   ::close(m_fd);
}

} // namespace project
