// The publish step's file operations on POSIX calls (see FileSystem.h).
#include "web/FileSystem.h"

#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
   explicit FileDescriptor(int fd) : m_fd(fd) {}
   ~FileDescriptor()
   {
      // Negative when the open failed or Close has already run; there is nothing to close then.
      if (m_fd >= 0)
         ::close(m_fd);
   }
   // A copy would close the same descriptor a second time.
   FileDescriptor(const FileDescriptor&) = delete;
   FileDescriptor& operator=(const FileDescriptor&) = delete;
   int get() const { return m_fd; }
   // Closes now, reporting a failed close (the last chance to hear of a failed write).
   bool Close()
   {
      const int fd = m_fd;
      // Cleared before closing, so the destructor cannot close a number the system may since have
      // given to another file.
      m_fd = -1;
      return fd < 0 || ::close(fd) == 0;
   }

private:
   int m_fd;
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
   // write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
   // is left.
   while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         return false;
      data += n;
      size -= static_cast<std::size_t>(n);
   }
   return true;
}

bool CopyContent(int from, int to, off_t size)
{
   // sendfile advances this offset itself, so when it fails part way the copy by hand resumes at
   // the first byte not yet sent. The target needs no such care: both ways write at its own file
   // position.
   off_t offset = 0;
   while (offset < size) {
      const ssize_t n = ::sendfile(to, from, &offset, static_cast<std::size_t>(size - offset));
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         break; // not supported between these files: copy by hand below
      if (n == 0)
         return true; // the source shrank while being copied
   }
   if (offset >= size)
      return true;
   char buffer[1 << 16];
   // Reads to the end of the file rather than to the size measured earlier, so bytes added
   // meanwhile are copied too.
   for (;;) {
      const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return false;
      if (n == 0)
         return true;
      if (!WriteAll(to, buffer, static_cast<std::size_t>(n)))
         return false;
      offset += n;
   }
}

} // namespace

std::string NativePath(const CString& path)
{
   std::wstring p = path.str();
   const bool windowsForm = p.find(L'\\') != std::wstring::npos ||
                            (p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0])));
   // "C:\Music\a.mp3" becomes "/Music/a.mp3". A path with neither a backslash nor a drive letter
   // passes through unchanged.
   if (windowsForm) {
      if (p.size() >= 2 && p[1] == L':')
         p.erase(0, 2);
      for (wchar_t& ch : p)
         if (ch == L'\\')
            ch = L'/';
   }
   return CString(p).ToUtf8();
}

namespace {

// Writes a file beside the destination and renames it over it, so a failed write leaves
// whatever was there before intact.
bool ReplaceFile(const std::string& to, const std::function<bool(int)>& write)
{
   // In the destination's own folder, because rename works only within one file system.
   const std::string temporary = to + ".plura-partial";
   FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
   if (out.get() < 0)
      return false;
   const bool written = write(out.get());
   // Close stands first so that it runs even after a failed write, and the file is complete before
   // the rename puts it in place.
   if (!out.Close() || !written || ::rename(temporary.c_str(), to.c_str()) != 0) {
      ::unlink(temporary.c_str());
      return false;
   }
   return true;
}

} // namespace

bool CreateDirectoryW(const CString& path)
{
   // Makes the last folder of the path only; its parent must exist, which is why CreateFolderPath
   // calls this for one prefix after another.
   return ::mkdir(path.ToUtf8().c_str(), 0777) == 0;
}

bool CopyFileW(const CString& source, const CString& destination)
{
   const std::string from = NativePath(source);
   const std::string to = destination.ToUtf8();
   FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
   struct stat sourceInfo {};
   // A folder can be opened for reading too, so the type is checked as well.
   if (in.get() < 0 || ::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
      return false;
   struct stat targetInfo {};
   // stat follows links, so a link to the source shows the source's device and inode. When nothing
   // is there yet stat fails and the copy goes ahead.
   if (::stat(to.c_str(), &targetInfo) == 0) {
      if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
         return true;
      if (S_ISDIR(targetInfo.st_mode))
         return false;
   }
   return ReplaceFile(to, [&](int out) { return CopyContent(in.get(), out, sourceInfo.st_size); });
}

bool WriteNewFile(const CString& path, const void* data, std::size_t size)
{
   return ReplaceFile(path.ToUtf8(), [&](int out) { return WriteAll(out, static_cast<const char*>(data), size); });
}
