// Replacing a file through a fresh temporary file beside it (see ReplaceFile.h).
#include "platform/kernel/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace {

// Bounds a temporary name to 31 bytes (two dots, 16 of the name, 7 of marker, 6 letters), so a
// destination with a very long name still gets one the file system accepts.
constexpr std::size_t kNamePrefix = 16;
constexpr int kAttempts = 64;

constexpr char kMarker[] = "~plura~";
constexpr std::size_t kMarkerSize = sizeof kMarker - 1;
constexpr std::size_t kRandomLetters = 6;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// "." and the first bytes of the destination's name, then "." and the marker: what every
// temporary name of that destination starts with.
std::string TemporaryStem(const std::string& name)
{
   // "cover.jpg" gives ".cover.jpg.~plura~", to which RandomLetters adds six characters.
   return "." + name.substr(0, kNamePrefix) + "." + kMarker;
}

std::string RandomLetters()
{
   unsigned char bytes[kRandomLetters];
   // GRND_NONBLOCK makes the call fail instead of waiting when the kernel's random source is not
   // ready yet.
   if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
      // Without the kernel's randomness the name need only differ from one try to the next.
      static unsigned counter = 0;
      // The process number separates processes and the counter separates tries within one.
      const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
      for (std::size_t i = 0; i < sizeof bytes; ++i)
         bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
   }
   std::string letters;
   // The letters need not be evenly spread: a name already taken is caught by O_EXCL when the file
   // is created, and another is tried.
   for (unsigned char b : bytes)
      letters += kAlphabet[b % (sizeof kAlphabet - 1)];
   return letters;
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
   // Takes ownership, also of a failed open's -1, which the destructor skips; callers check get()
   // before use.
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

// Copies up to size bytes; copied receives how many arrived (fewer when the source shrank).
int CopyContent(int from, int to, off_t size, off_t& copied)
{
   // sendfile reads at this offset and advances it without moving the source's own position, so
   // the loop by hand can go on exactly where it stopped.
   off_t offset = 0;
   copied = 0;
   while (offset < size) {
      const ssize_t n = ::sendfile(to, from, &offset, static_cast<std::size_t>(size - offset));
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0) {
         if (errno != EINVAL && errno != ENOSYS)
            return errno;
         break; // not supported between these files: copy by hand below
      }
      // The source ended before size. The pread loop below then confirms the end and returns 0
      // with the smaller count in copied.
      if (n == 0)
         break;
   }
   copied = offset;
   if (offset >= size)
      return 0;
   char buffer[1 << 16];
   // Runs to the end of the file, not to size, so copied can exceed size when the source has
   // grown. CopyReplacingAt then does not call the copy whole.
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
      copied = offset;
   }
}

bool SameTime(const struct timespec& a, const struct timespec& b)
{
   return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// RemoveTree and RemoveContents call each other, one level deeper each time.
void RemoveTree(int folder, const char* name, int depth);

// The entries of a left temporary folder: what a killed publish wrote there, its own folders
// included; bounded in depth, nothing followed.
void RemoveContents(int fd, int depth)
{
   // A descriptor of its own: a duplicate would share, and move, the reading position.
   DIR* dir = ::fdopendir(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
   // From here the stream owns the descriptor, and closedir closes both. A failed openat hands
   // over -1, which also ends here.
   if (!dir)
      return;
   while (const dirent* entry = ::readdir(dir))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
         RemoveTree(fd, entry->d_name, depth + 1);
   ::closedir(dir);
}

void RemoveTree(int folder, const char* name, int depth)
{
   struct stat info {};
   // Entries of other users stay, as does anything more than eight levels below the temporary
   // folder. The status is taken without following a link, so a link is itself unlinked below.
   if (depth > 8 || ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != ::geteuid())
      return;
   if (!S_ISDIR(info.st_mode)) {
      ::unlinkat(folder, name, 0);
      return;
   }
   // O_NOFOLLOW makes this fail if the folder was swapped for a link after its status was read. If
   // something inside could not be removed, the final unlinkat fails too and the folder stays.
   const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0)
      return;
   RemoveContents(fd, depth);
   ::close(fd);
   ::unlinkat(folder, name, AT_REMOVEDIR);
}

} // namespace

FileStamp StampOf(const struct stat& info)
{
   // The change time moves when the content or the inode is altered, and a program cannot set it
   // freely as it can the modification time. The stamp therefore tells a file rewritten in place
   // from the one left here.
   return {info.st_dev, info.st_ino, info.st_ctim, info.st_size};
}

bool SameStamp(const FileStamp& a, const FileStamp& b)
{
   return a.device == b.device && a.inode == b.inode && SameTime(a.changed, b.changed) && a.size == b.size;
}

std::string ReplaceResult::Message() const
{
   return error == 0 ? std::string() : step + ": " + std::strerror(error);
}

bool IsTemporaryNameFor(const std::string& name, const std::string& destination)
{
   // destination may carry folders, but name is a bare entry name, so only the last step is
   // compared.
   const std::size_t slash = destination.rfind('/');
   const std::string stem = TemporaryStem(slash == std::string::npos ? destination : destination.substr(slash + 1));
   // The exact length leaves just the six random characters after the stem:
   // ".cover.jpg.~plura~aB3xY9" belongs to "cover.jpg", while the same name with one letter more
   // does not.
   if (name.size() != stem.size() + kRandomLetters || name.compare(0, stem.size(), stem) != 0)
      return false;
   return name.find_first_not_of(kAlphabet, stem.size()) == std::string::npos;
}

bool IsTemporaryName(const std::string& name)
{
   const std::size_t tail = kMarkerSize + kRandomLetters;
   // "." and at least the "." before the marker.
   if (name.size() < 2 + tail || name.size() > 2 + kNamePrefix + tail || name[0] != '.')
      return false;
   // Counted from the end, because the part taken from the destination's name may hold dots or the
   // marker's characters itself. Accepted names are 15 to 31 bytes long, so marker is at least 2
   // and marker - 1 stays within the name.
   const std::size_t marker = name.size() - tail;
   return name[marker - 1] == '.' && name.compare(marker, kMarkerSize, kMarker) == 0 &&
          name.find_first_not_of(kAlphabet, marker + kMarkerSize) == std::string::npos;
}

std::string TemporaryNameFor(const std::string& destination)
{
   // Expects a bare name: folders are not cut off here as in IsTemporaryNameFor, and a "/" would
   // end up inside the temporary name.
   return TemporaryStem(destination) + RandomLetters();
}

void RemoveLeftTemporaries(int folder)
{
   // A fresh descriptor, so that reading the entries does not move the position of the caller's
   // folder.
   DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
   if (!dir)
      return;
   while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (!IsTemporaryName(name))
         continue;
      // O_NONBLOCK keeps the open from waiting on a pipe that happens to bear such a name; a link
      // is refused and left alone.
      const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0)
         continue;
      struct stat info {};
      // A writer holds its temporary file (or folder) locked until it is renamed into place.
      if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) &&
          ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
         if (S_ISDIR(info.st_mode)) {
            RemoveContents(fd, 0);
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
         } else {
            ::unlinkat(folder, name.c_str(), 0);
         }
      }
      ::close(fd);
   }
   ::closedir(dir);
}

int WriteAll(int fd, const void* data, std::size_t size)
{
   const char* p = static_cast<const char*>(data);
   // A write may take fewer bytes than offered, so the rest is offered again. A size of 0 returns
   // success without touching the file.
   while (size > 0) {
      const ssize_t n = ::write(fd, p, size);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return errno;
      // No progress and no errno; without this the loop could run forever.
      if (n == 0)
         return EIO;
      p += n;
      size -= static_cast<std::size_t>(n);
   }
   return 0;
}

ReplaceResult ReplaceFileContentAt(int folder, const std::string& name, const std::string& shown,
                                   const ContentWriter& write, const ReplaceOptions& options)
{
   // open() applies the umask to 0666 by itself.
   const mode_t mode = options.mode >= 0 ? static_cast<mode_t>(options.mode) : 0666;
   std::string temporary;
   int fd = -1;
   // Only a name already in use leads to another try; any other error, such as a full disk or
   // missing permission, ends the loop at once.
   for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
      temporary = TemporaryNameFor(name);
      // O_EXCL guarantees a newly made file, so nothing that already has the name is opened or
      // truncated.
      fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd < 0 && errno != EEXIST)
         break;
   }
   if (fd < 0)
      return {errno, "cannot create a temporary file in " + shown, {}};
   // Held until the rename, so that cleaning up after killed writers never takes a live one.
   ::flock(fd, LOCK_EX | LOCK_NB);
   int held = -1;
   // Used for each failure once the temporary file exists. Callers pass errno as an argument, so
   // it is read before close and unlinkat can change it. The destination has not been touched at
   // that point.
   auto fail = [&](int error, std::string step) {
      if (fd >= 0)
         ::close(fd);
      if (held >= 0)
         ::close(held);
      ::unlinkat(folder, temporary.c_str(), 0);
      return ReplaceResult{error, std::move(step), {}};
   };
   // open() applies the umask; an explicit mode is meant as given.
   if (options.mode >= 0 && ::fchmod(fd, mode) != 0)
      return fail(errno, "cannot set the permissions of the temporary file");
   // The writer gets the descriptor at the start of an empty file and returns 0 or an errno value.
   // It must leave it open, as it is still needed below.
   if (const int error = write(fd))
      return fail(error, "cannot write");
   // Flushed before the rename; otherwise a crash could leave the destination's name on a file
   // whose content never reached the disk.
   if (options.durable && ::fsync(fd) != 0)
      return fail(errno, "cannot flush to disk");
   // A file system may report a failed write only when the file is closed; the lock stays with
   // a second descriptor.
   held = ::dup(fd);
   const int closed = ::close(fd);
   // Keeps fail from closing the number again, which by then may belong to another file. Even a
   // failed close is not repeated.
   fd = -1;
   if (closed != 0)
      return fail(errno, "cannot write");
   // The rename swaps the file in one step, so a reader finds either the whole old file or the
   // whole new one.
   if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
      return fail(errno, "cannot replace the file");
   ReplaceResult done;
   struct stat info {};
   // Read after the rename, which may itself change the change time; a stamp taken earlier might
   // never match the file in place. If dup or fstat failed, written keeps its default although the
   // write succeeded.
   if (held >= 0 && ::fstat(held, &info) == 0)
      done.written = StampOf(info);
   if (held >= 0)
      ::close(held);
   // The rename itself is durable only once the folder is flushed.
   if (options.durable)
      ::fsync(folder);
   return done;
}

ReplaceResult ReplaceFileContent(const std::string& path, const ContentWriter& write, const ReplaceOptions& options)
{
   const std::size_t slash = path.rfind('/');
   // "a.txt" is placed in ".", "/a.txt" in "/" and "/x/a.txt" in "/x". The temporary file must be
   // in the destination's own folder because a rename cannot cross file systems.
   const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
   FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
   if (fd.get() < 0)
      return {errno, "cannot create a temporary file in " + folder, {}};
   return ReplaceFileContentAt(fd.get(), slash == std::string::npos ? path : path.substr(slash + 1), folder, write,
                               options);
}

ReplaceResult ReplaceFileContent(const std::string& path, const void* data, std::size_t size,
                                 const ReplaceOptions& options)
{
   return ReplaceFileContent(
       path, [&](int fd) { return WriteAll(fd, data, size); }, options);
}

ReplaceResult CopyReplacingAt(const std::string& source, int folder, const std::string& name, const std::string& shown,
                              const ReplaceOptions& options, CopiedSource* copied)
{
   // O_NONBLOCK keeps a pipe without a writer from blocking the open; the test for a regular file
   // then refuses it.
   FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
   struct stat from {};
   if (in.get() < 0 || ::fstat(in.get(), &from) != 0)
      return {errno, "cannot read " + source, {}};
   if (!S_ISREG(from.st_mode))
      return {EINVAL, "cannot copy " + source + ", which is not a regular file", {}};
   // Set before anything is written, so that after a failed copy the caller still knows which
   // source was opened; whole stays false until proven.
   if (copied)
      *copied = {from, false};
   struct stat to {};
   // Follows a link at the destination, so a link that leads to the source counts as the source
   // and is kept. Any other link to a file is replaced by the rename.
   if (::fstatat(folder, name.c_str(), &to, 0) == 0) {
      if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
         if (copied)
            copied->whole = true;
         return {0, {}, StampOf(to)};
      }
      // Refused before any content is copied, since the final rename could not put a file over a
      // folder anyway.
      if (S_ISDIR(to.st_mode))
         return {EISDIR, "cannot replace " + shown + "/" + name, {}};
   }
   off_t bytes = 0;
   ReplaceResult result = ReplaceFileContentAt(
       folder, name, shown,
       [&](int out) {
          const int error = CopyContent(in.get(), out, from.st_size, bytes);
          // Set after the content, because each write would move the modification time again. The
          // access time is left as it is.
          const struct timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
          return error ? error : ::futimens(out, times) == 0 ? 0 : errno;
       },
       options);
   struct stat after {};
   // The copy is whole only if it has the size seen at the start and the source's size and times
   // did not change meanwhile. A source altered during the copy still gives a successful result,
   // but with whole false.
   if (result && copied)
      copied->whole = bytes == from.st_size && ::fstat(in.get(), &after) == 0 && after.st_size == from.st_size &&
                      SameTime(after.st_mtim, from.st_mtim) && SameTime(after.st_ctim, from.st_ctim);
   return result;
}

ReplaceResult CopyReplacing(const std::string& source, const std::string& destination, const ReplaceOptions& options)
{
   const std::size_t slash = destination.rfind('/');
   const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : destination.substr(0, slash);
   // Opened before the source is looked at, so when both are missing the folder's error is the one
   // reported.
   FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
   if (fd.get() < 0)
      return {errno, "cannot create a temporary file in " + folder, {}};
   return CopyReplacingAt(source, fd.get(), slash == std::string::npos ? destination : destination.substr(slash + 1),
                          folder, options);
}
