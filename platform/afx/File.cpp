/*
 * Reads and writes binary data behind one interface, either through a POSIX descriptor or in
 * memory. A descriptor of -1 means closed, and opening, closing and aborting keep to that, so the
 * destructor can release whatever is left. System errors are sorted into a few causes and thrown
 * with the file name, except that Open reports failure through its return value. The memory file
 * keeps its own position and size over either a caller's bytes or a buffer it owns, and closing it
 * drops both.
 */
#include "File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

CFileException::Cause CauseOf(int error)
{
   switch (error) {
   case ENOENT:
   case ENOTDIR:
      return CFileException::fileNotFound;
   case EACCES:
   case EPERM:
   case EROFS:
      return CFileException::accessDenied;
   case ENOSPC:
   case EDQUOT:
      return CFileException::diskFull;
   default:
      return CFileException::genericException;
   }
}

int ToPosixFlags(UINT flags)
{
   // modeRead is zero and cannot be tested, so read-only is what remains when neither write flag
   // is set.
   int posix = (flags & CFile::modeReadWrite) ? O_RDWR : (flags & CFile::modeWrite) ? O_WRONLY : O_RDONLY;
   if (flags & CFile::modeCreate) {
      posix |= O_CREAT;
      if (!(flags & CFile::modeNoTruncate))
         posix |= O_TRUNC;
   }
   return posix | O_CLOEXEC;
}

} // namespace

CFile::CFile(const wchar_t* fileName, UINT openFlags)
{
   CFileException error(CFileException::none, CString(), "");
   if (!Open(fileName, openFlags, &error))
      throw error;
}

CFile::~CFile()
{
   // A close error is lost here; call Close first to learn of one.
   Abort();
}

BOOL CFile::Open(const wchar_t* fileName, UINT openFlags, CFileException* error)
{
   Abort();
   m_fileName = fileName;
   const std::string path = m_fileName.ToUtf8();
   m_fd = ::open(path.c_str(), ToPosixFlags(openFlags), 0666);
   if (m_fd >= 0)
      return TRUE;
   // Saved at once, since building the strings below may change errno.
   const int e = errno;
   if (error)
      *error = CFileException(CauseOf(e), m_fileName, path + ": " + std::strerror(e));
   return FALSE;
}

void CFile::Fail(int error, const char* what) const
{
   throw CFileException(CauseOf(error), m_fileName, m_fileName.ToUtf8() + ": " + what + ": " + std::strerror(error));
}

UINT CFile::Read(void* buffer, UINT count)
{
   auto* out = static_cast<char*>(buffer);
   UINT done = 0;
   // One read may deliver less than asked, so the loop goes on until count is met or a zero marks
   // the end.
   while (done < count) {
      const ssize_t n = ::read(m_fd, out + done, count - done);
      if (n == 0)
         break;
      if (n < 0) {
         if (errno == EINTR)
            continue;
         Fail(errno, "cannot read");
      }
      done += static_cast<UINT>(n);
   }
   return done;
}

void CFile::Write(const void* buffer, UINT count)
{
   const auto* in = static_cast<const char*>(buffer);
   UINT done = 0;
   while (done < count) {
      const ssize_t n = ::write(m_fd, in + done, count - done);
      if (n < 0) {
         if (errno == EINTR)
            continue;
         Fail(errno, "cannot write");
      }
      done += static_cast<UINT>(n);
   }
}

std::uint64_t CFile::Seek(std::int64_t offset, UINT from)
{
   const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
   const off_t at = ::lseek(m_fd, offset, whence);
   if (at < 0)
      Fail(errno, "cannot seek");
   return static_cast<std::uint64_t>(at);
}

std::uint64_t CFile::GetPosition() const
{
   const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
   if (at < 0)
      Fail(errno, "cannot tell the position");
   return static_cast<std::uint64_t>(at);
}

std::uint64_t CFile::GetLength() const
{
   const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
   // Measuring moves the descriptor's offset to the end; the last lseek puts it back, so the next
   // Read or Write carries on where it was.
   const off_t size = ::lseek(m_fd, 0, SEEK_END);
   if (here < 0 || size < 0 || ::lseek(m_fd, here, SEEK_SET) < 0)
      Fail(errno, "cannot tell the length");
   return static_cast<std::uint64_t>(size);
}

void CFile::Flush()
{
   if (m_fd >= 0 && ::fsync(m_fd) != 0)
      Fail(errno, "cannot flush");
}

void CFile::Close()
{
   if (m_fd < 0)
      return;
   const int fd = m_fd;
   // Cleared before the close, so that if Fail throws, the destructor does not close the same
   // number again.
   m_fd = -1;
   // A failing close can be the first report of a write that never reached the disk.
   if (::close(fd) != 0)
      Fail(errno, "cannot close");
}

void CFile::Abort()
{
   if (m_fd >= 0)
      ::close(m_fd);
   m_fd = -1;
}

CMemFile::CMemFile(const BYTE* data, std::size_t size) : m_view(data), m_size(size) {}

UINT CMemFile::Read(void* buffer, UINT count)
{
   // The inner min keeps the subtraction from wrapping after a seek past the end: with size 10,
   // position 12 leaves 0 bytes and position 8 leaves 2.
   const std::size_t n = std::min<std::size_t>(count, m_size - std::min(m_position, m_size));
   if (n > 0)
      std::memcpy(buffer, GetData() + m_position, n);
   m_position += n;
   return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
   if (m_view)
      throw CFileException(CFileException::accessDenied, CString(), "a memory file over caller's bytes is read-only");
   if (count == 0)
      return;
   const std::size_t end = m_position + count;
   // A write beyond the end fills the gap with zeros: size 4, position 6 and 2 bytes give size 8,
   // with bytes 4 and 5 zero.
   if (end > m_owned.size())
      m_owned.resize(end);
   std::memcpy(m_owned.data() + m_position, buffer, count);
   m_position = end;
   m_size = std::max(m_size, end);
}

std::uint64_t CMemFile::Seek(std::int64_t offset, UINT from)
{
   const std::int64_t base = from == begin     ? 0
                             : from == current ? static_cast<std::int64_t>(m_position)
                                               : static_cast<std::int64_t>(m_size);
   if (base + offset < 0)
      throw CFileException(CFileException::genericException, CString(), "seek before the start of a memory file");
   m_position = static_cast<std::size_t>(base + offset);
   return m_position;
}

void CMemFile::Close()
{
   m_owned.clear();
   m_view = nullptr;
   m_size = m_position = 0;
}

std::vector<BYTE> CMemFile::TakeData()
{
   // Attached bytes are copied, since they belong to the caller; owned ones are moved out, and
   // Close then resets the size and position.
   std::vector<BYTE> data = m_view ? std::vector<BYTE>(m_view, m_view + m_size) : std::move(m_owned);
   data.resize(m_size);
   Close();
   return data;
}
