// The project lock: an flock on ".NAME.lock" beside the project's file.
//
// The lock file is removed on release, so a waiting command may end up holding the lock of a
// file that no longer has a name; it then checks that the name still leads to the file it
// locked, and tries again when it does not. A command writes only into a lock file it has just
// made (O_EXCL): one found unheld under the name was left by a command that ended without
// removing it, and is removed in turn, whoever it belongs to.
#include "host/project/ProjectLock.h"

#include "host/project/ProjectFormat.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The user a message names for a lock file of another user.
std::string UserOf(uid_t uid)
{
   if (const passwd* user = ::getpwuid(uid))
      return std::string(user->pw_name) + " (uid " + std::to_string(uid) + ")";
   return "uid " + std::to_string(uid);
}

std::string FolderOf(const std::string& file)
{
   const std::size_t slash = file.find_last_of('/');
   return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
   return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One look at the kernel's table of locks for a flock on file: its holder's process id, "" for
// none, nothing when the table cannot be read.
std::optional<std::string> LockTableHolder(const struct stat& file)
{
   std::FILE* table = std::fopen("/proc/locks", "re");
   if (!table)
      return std::nullopt;
   std::string holder;
   char line[256];
   while (holder.empty() && std::fgets(line, sizeof line, table)) {
      // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line starts "1: -> FLOCK".
      unsigned major = 0, minor = 0;
      unsigned long inode = 0, pid = 0;
      char kind[16] = {}, mode[16] = {}, access[16] = {};
      if (std::sscanf(line, "%*d: %15s %15s %15s %lu %x:%x:%lu", kind, mode, access, &pid, &major, &minor, &inode) ==
              7 &&
          std::string(kind) == "FLOCK" && major == ::major(file.st_dev) && minor == ::minor(file.st_dev) &&
          inode == file.st_ino)
         holder = std::to_string(pid);
   }
   std::fclose(table);
   return holder;
}

// Who holds a lock on a file this user cannot open (another user's, mode 0600). The kernel
// gives its table a page at a time, and locks taken or released meanwhile elsewhere shift what
// the next page starts with, so one look can miss a line: only a file no look finds is free.
std::optional<std::string> KernelLockHolder(const struct stat& file)
{
   for (int look = 0; look < 3; ++look) {
      const std::optional<std::string> holder = LockTableHolder(file);
      if (!holder || !holder->empty())
         return holder;
   }
   return std::string();
}

} // namespace

ProjectLock::ProjectLock(const std::string& path, std::chrono::milliseconds wait)
    : m_path(path), m_target(Resolved(path)), m_lockFile(LockFileOf(m_target))
{
   // Before any lock file is made beside it: a device or a read-only file is never changed.
   CheckReplaceable(m_target);
   const std::string cannot = path + ": cannot lock the project: " + m_lockFile;
   const auto deadline = std::chrono::steady_clock::now() + wait;
   for (;;) {
      // Only a file this command made itself is written into: anything already under the name
      // (a link, a hard link to another file, someone else's file) is at most locked and removed.
      int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      const bool made = fd >= 0;
      if (!made && errno != EEXIST) {
         const int e = errno;
         if (e == EACCES || e == EPERM || e == EROFS)
            throw ProjectError(cannot + ": the lock file cannot be made, since the folder " + FolderOf(m_lockFile) +
                               " cannot be written (" + std::strerror(e) + ")");
         throw ProjectError(cannot + ": " + std::strerror(e));
      }
      if (!made) {
         // Non-blocking, so that a FIFO planted under the name cannot hold the command up.
         fd = ::open(m_lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
         if (fd < 0 && errno == ENOENT)
            continue; // released meanwhile
         if (fd < 0 && errno == ELOOP)
            throw ProjectError(cannot + " is a symbolic link, not a lock file; remove it");
         if (fd < 0 && errno == EACCES) {
            // Another user's, unreadable here: the kernel's table tells whether it is held.
            struct stat other {};
            if (::lstat(m_lockFile.c_str(), &other) != 0)
               continue;
            const std::optional<std::string> holder = KernelLockHolder(other);
            if (!holder)
               throw ProjectError(cannot + " belongs to " + UserOf(other.st_uid) +
                                  " and cannot be read, so whether a command holds it is unknown; remove it once "
                                  "none does");
            if (S_ISREG(other.st_mode) && other.st_nlink == 1 && holder->empty()) {
               if (::unlink(m_lockFile.c_str()) != 0 && errno != ENOENT)
                  throw ProjectError(cannot + " was left by a command of " + UserOf(other.st_uid) +
                                     " that has ended, and cannot be removed (" + std::strerror(errno) +
                                     "); remove it");
               continue;
            }
            if (!S_ISREG(other.st_mode) || other.st_nlink != 1)
               throw ProjectError(cannot + " belongs to " + UserOf(other.st_uid) +
                                  " and is not a lock file; remove it");
            WaitOrGiveUp(deadline, *holder, other.st_uid);
            continue;
         }
         if (fd < 0)
            throw ProjectError(cannot + ": " + std::strerror(errno));
      }
      struct stat held {};
      if (::fstat(fd, &held) != 0) {
         const int e = errno;
         ::close(fd);
         throw ProjectError(cannot + ": " + std::strerror(e));
      }
      if (held.st_nlink == 0) {
         ::close(fd); // released and removed between the two looks
         continue;
      }
      if (!S_ISREG(held.st_mode) || held.st_nlink != 1) {
         ::close(fd);
         throw ProjectError(cannot +
                            (S_ISREG(held.st_mode)
                                 ? " has " + std::to_string(held.st_nlink) + " names (a hard link to another file)"
                                 : " is not a regular file") +
                            ", not a lock file; remove it");
      }
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
         struct stat named {};
         const bool stillNamed = ::lstat(m_lockFile.c_str(), &named) == 0 && SameFile(held, named);
         if (stillNamed && made) {
            m_fd = fd;
            // Made with O_EXCL just now, so it is this command's own file.
            const std::string pid = std::to_string(::getpid());
            if (::fchmod(fd, 0644) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
               // Only a message of a waiting command reads it, and the mode only lets it.
            }
            return;
         }
         // Left by a command that ended without removing it (killed, perhaps of another user, the
         // superuser's among them): held by no one, so it is removed and a fresh one made.
         if (stillNamed && ::unlink(m_lockFile.c_str()) != 0) {
            const int e = errno;
            ::close(fd);
            throw ProjectError(cannot + " was left by a command of " + UserOf(held.st_uid) +
                               " that has ended, and cannot be removed (" + std::strerror(e) + "); remove it");
         }
         ::close(fd);
         continue;
      }
      const int e = errno;
      const std::string holder = Holder(fd);
      ::close(fd);
      if (e != EWOULDBLOCK)
         throw ProjectError(cannot + ": " + std::strerror(e));
      WaitOrGiveUp(deadline, holder, held.st_uid);
   }
}

void ProjectLock::WaitOrGiveUp(std::chrono::steady_clock::time_point deadline, const std::string& holder,
                               uid_t owner) const
{
   if (std::chrono::steady_clock::now() >= deadline)
      throw ProjectError(m_path + ": another command is changing this project" +
                         (holder.empty() ? "" : " (process " + holder + ")") +
                         (owner == ::geteuid() ? "" : " as " + UserOf(owner)) + "; try again once it has finished");
   std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

ProjectLock::~ProjectLock()
{
   // Removed while still held, so that no one can take the lock of a file about to go.
   ::unlink(m_lockFile.c_str());
   ::close(m_fd);
}

} // namespace project
