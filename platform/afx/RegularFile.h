// Reading a file found in a folder, such as an icon map or a font in the font library.
//
// Such a name may belong to anything: a FIFO opened for reading waits for a writer, and a device
// may never end. The file is therefore opened without blocking and refused, before any read,
// unless it is a regular file.
#pragma once

#include <cstddef>
#include <string>

struct stat;

// "not a regular file (a FIFO)" and the like, for a file of that st_mode.
const char* NotARegularFile(unsigned mode);

// Reads up to count bytes from fd, fewer only at its end, going on after an interrupted read;
// -1 when a read fails.
[[nodiscard]] std::ptrdiff_t ReadAll(int fd, void* buffer, std::size_t count);

class RegularFile {
public:
   // Opens path (UTF-8) for reading when it names a regular file.
   explicit RegularFile(const std::string& path);
   ~RegularFile();
   RegularFile(const RegularFile&) = delete;
   RegularFile& operator=(const RegularFile&) = delete;

   bool IsOpen() const { return m_fd >= 0; }
   // Why the file is not open, such as "No such file or directory" or "not a regular file (a FIFO)".
   const std::string& Problem() const { return m_problem; }
   // The length when it was opened; the file may grow or shrink while it is read.
   std::size_t Size() const { return m_size; }
   // Reads up to count bytes, fewer only at the end of the file; -1 when a read fails.
   [[nodiscard]] std::ptrdiff_t Read(void* buffer, std::size_t count);
   // The open file's status now; false when fstat fails.
   [[nodiscard]] bool Stat(struct stat& info) const;
   // For calls that take the open file itself, such as mmap; owned by this object.
   int Descriptor() const { return m_fd; }

private:
   int m_fd = -1;
   std::size_t m_size = 0;
   std::string m_problem;
};
