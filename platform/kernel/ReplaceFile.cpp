// Replacing a file through a fresh temporary file beside it (see ReplaceFile.h).
#include "platform/kernel/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kNamePrefix = 16;
constexpr int kAttempts = 64;

constexpr std::size_t kRandomLetters = 6;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// "." and the first bytes of the destination's name, then ".": what every temporary name of
// that destination starts with.
std::string TemporaryStem(const std::string& name)
{
   return "." + name.substr(0, kNamePrefix) + ".";
}

std::string RandomLetters()
{
   unsigned char bytes[kRandomLetters];
   if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
      // Without the kernel's randomness the name need only differ from one try to the next.
      static unsigned counter = 0;
      const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
      for (std::size_t i = 0; i < sizeof bytes; ++i)
         bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
   }
   std::string letters;
   for (unsigned char b : bytes)
      letters += kAlphabet[b % (sizeof kAlphabet - 1)];
   return letters;
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
   explicit FileDescriptor(int fd) : m_fd(fd) {}
   ~FileDescriptor()
   {
      if (m_fd >= 0)
         ::close(m_fd);
   }
   FileDescriptor(const FileDescriptor&) = delete;
   FileDescriptor& operator=(const FileDescriptor&) = delete;
   int get() const { return m_fd; }

private:
   int m_fd;
};

int CopyContent(int from, int to, off_t size)
{
   off_t offset = 0;
   while (offset < size) {
      const ssize_t n = ::sendfile(to, from, &offset, static_cast<std::size_t>(size - offset));
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0) {
         if (errno != EINVAL && errno != ENOSYS)
            return errno;
         break; // not supported between these files: copy by hand below
      }
      if (n == 0)
         return 0; // the source shrank while being copied
   }
   if (offset >= size)
      return 0;
   char buffer[1 << 16];
   for (;;) {
      const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return errno;
      if (n == 0)
         return 0;
      if (const int error = WriteAll(to, buffer, static_cast<std::size_t>(n)))
         return error;
      offset += n;
   }
}

mode_t DefaultMode()
{
   const mode_t mask = ::umask(0);
   ::umask(mask);
   return 0666 & ~mask;
}

} // namespace

std::string ReplaceResult::Message() const
{
   return error == 0 ? std::string() : step + ": " + std::strerror(error);
}

bool IsTemporaryNameFor(const std::string& name, const std::string& destination)
{
   const std::size_t slash = destination.rfind('/');
   const std::string stem = TemporaryStem(slash == std::string::npos ? destination : destination.substr(slash + 1));
   if (name.size() != stem.size() + kRandomLetters || name.compare(0, stem.size(), stem) != 0)
      return false;
   return name.find_first_not_of(kAlphabet, stem.size()) == std::string::npos;
}

int WriteAll(int fd, const void* data, std::size_t size)
{
   const char* p = static_cast<const char*>(data);
   while (size > 0) {
      const ssize_t n = ::write(fd, p, size);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return errno;
      if (n == 0)
         return EIO;
      p += n;
      size -= static_cast<std::size_t>(n);
   }
   return 0;
}

ReplaceResult ReplaceFileContent(const std::string& path, const std::function<int(int fd)>& write,
                                 const ReplaceOptions& options)
{
   const std::size_t slash = path.rfind('/');
   const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
   const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
   const std::string stem =
       (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + TemporaryStem(name);
   const mode_t mode = options.mode >= 0 ? static_cast<mode_t>(options.mode) : DefaultMode();

   std::string temporary;
   int fd = -1;
   for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
      temporary = stem + RandomLetters();
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd < 0 && errno != EEXIST)
         break;
   }
   if (fd < 0)
      return {errno, "cannot create a temporary file in " + folder};

   auto fail = [&](int error, std::string step) {
      if (fd >= 0)
         ::close(fd);
      ::unlink(temporary.c_str());
      return ReplaceResult{error, std::move(step)};
   };
   // open() applies the umask; an explicit mode is meant as given.
   if (options.mode >= 0 && ::fchmod(fd, mode) != 0)
      return fail(errno, "cannot set the permissions of the temporary file");
   if (const int error = write(fd))
      return fail(error, "cannot write");
   if (options.durable && ::fsync(fd) != 0)
      return fail(errno, "cannot flush to disk");
   const int closed = ::close(fd);
   fd = -1;
   if (closed != 0)
      return fail(errno, "cannot write");
   if (::rename(temporary.c_str(), path.c_str()) != 0)
      return fail(errno, "cannot replace the file");
   if (options.durable) {
      // The rename itself is durable only once the folder is flushed.
      const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folderFd >= 0) {
         ::fsync(folderFd);
         ::close(folderFd);
      }
   }
   return {};
}

ReplaceResult ReplaceFileContent(const std::string& path, const void* data, std::size_t size,
                                 const ReplaceOptions& options)
{
   return ReplaceFileContent(
       path, [&](int fd) { return WriteAll(fd, data, size); }, options);
}

ReplaceResult CopyReplacing(const std::string& source, const std::string& destination, const ReplaceOptions& options)
{
   FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
   struct stat from {};
   if (in.get() < 0 || ::fstat(in.get(), &from) != 0)
      return {errno, "cannot read " + source};
   if (!S_ISREG(from.st_mode))
      return {EINVAL, "cannot copy " + source + ", which is not a regular file"};
   struct stat to {};
   if (::stat(destination.c_str(), &to) == 0) {
      if (to.st_dev == from.st_dev && to.st_ino == from.st_ino)
         return {};
      if (S_ISDIR(to.st_mode))
         return {EISDIR, "cannot replace " + destination};
   }
   return ReplaceFileContent(
       destination,
       [&](int out) {
          const int error = CopyContent(in.get(), out, from.st_size);
          const struct timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
          return error ? error : ::futimens(out, times) == 0 ? 0 : errno;
       },
       options);
}
