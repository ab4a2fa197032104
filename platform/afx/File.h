// CFile and CMemFile: MFC's binary files, over POSIX descriptors and over memory.
//
// Stands in for the two MFC file classes an archive is built over. CFile covers opening
// (read, write, create, truncate), reading, writing, seeking, the length, Flush (which, as
// FlushFileBuffers does, makes the bytes durable: fsync) and Close. CMemFile grows a buffer of
// its own or reads a caller's bytes without copying them. Failures raise CFileException with
// the file name, as MFC does. Left out: share modes (accepted and ignored), file status and
// rename/remove helpers, locking, duplicating handles.
#pragma once

#include "CString.h"
#include "Exceptions.h"

#include <cstdint>
#include <vector>

class CFile {
public:
   enum OpenFlags : UINT {
      modeRead = 0x0000,
      modeWrite = 0x0001,
      modeReadWrite = 0x0002,
      shareDenyNone = 0x0040,
      shareDenyWrite = 0x0020,
      shareExclusive = 0x0010,
      modeNoTruncate = 0x2000,
      modeCreate = 0x1000,
   };
   enum SeekPosition { begin = 0, current = 1, end = 2 };

   CFile() = default;
   // Opens or raises CFileException.
   CFile(const wchar_t* fileName, UINT openFlags);
   virtual ~CFile();
   CFile(const CFile&) = delete;
   CFile& operator=(const CFile&) = delete;

   // FALSE on failure, with the cause in *error when given.
   virtual BOOL Open(const wchar_t* fileName, UINT openFlags, CFileException* error = nullptr);
   // Bytes read, fewer than count only at the end of the file.
   virtual UINT Read(void* buffer, UINT count);
   virtual void Write(const void* buffer, UINT count);
   virtual std::uint64_t Seek(std::int64_t offset, UINT from);
   virtual std::uint64_t GetPosition() const;
   virtual std::uint64_t GetLength() const;
   virtual void Flush();
   virtual void Close();
   // Closes without raising; for clean-up after a failure.
   virtual void Abort();

   const CString& GetFilePath() const { return m_fileName; }

protected:
   [[noreturn]] void Fail(int error, const char* what) const;

   int m_fd = -1;
   CString m_fileName;
};

class CMemFile : public CFile {
public:
   // An empty file that grows as it is written.
   CMemFile() = default;
   // Reads the caller's bytes in place; they must outlive the file. Writing raises.
   CMemFile(const BYTE* data, std::size_t size);

   BOOL Open(const wchar_t*, UINT, CFileException* = nullptr) override { return FALSE; }
   UINT Read(void* buffer, UINT count) override;
   void Write(const void* buffer, UINT count) override;
   std::uint64_t Seek(std::int64_t offset, UINT from) override;
   std::uint64_t GetPosition() const override { return m_position; }
   std::uint64_t GetLength() const override { return m_size; }
   void Flush() override {}
   void Close() override;
   void Abort() override { Close(); }

   // The bytes written (or attached).
   const BYTE* GetData() const { return m_view ? m_view : m_owned.data(); }
   std::vector<BYTE> TakeData();

private:
   std::vector<BYTE> m_owned;
   const BYTE* m_view = nullptr;
   std::size_t m_size = 0;
   std::size_t m_position = 0;
};
