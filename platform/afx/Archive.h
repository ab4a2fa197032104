// CArchive: MFC's binary archive, with the encodings of its Unicode build.
//
// Stands in for the archive the host hands to an object's Serialize. It covers the two modes,
// buffered reading and writing over any CFile (a disk file or a CMemFile), the fixed-width
// numbers (little-endian), CString in MFC's length-prefixed form, the 16/32-bit counts, and the
// (de)serialisation of a string list and a string map as MFC's CStringArray::Serialize and
// CMapStringToString::Serialize do it. Left out: CObject and schema handling, object maps,
// the 64-bit string length of later MFC versions, doubles and floats.
//
// Encodings, as stored files depend on them:
//   BYTE, WORD, int, DWORD   1, 2, 4, 4 bytes, little-endian
//   CString (written)        FF FE FF, a length in UTF-16 units, then the units:
//                              n < 255: one byte; n < 0xFFFE: FF and a WORD; else FF FF FF and a DWORD
//   CString (read)           as written, or without the FF FE FF marker: the same length forms
//                              counting bytes of 8-bit text in the system code page (Windows-1252)
//   count                    a WORD below 0xFFFF; else FF FF and a DWORD
// Text is held as 32-bit wchar_t: surrogate pairs are joined on reading and split on writing.
//
// Reading past the end raises CArchiveException(endOfFile). A length or count is never trusted
// for an allocation: text and lists grow only as their bytes actually arrive, so a short input
// that claims four billion entries fails at once without reserving memory for them.
#pragma once

#include "Collections.h"
#include "Exceptions.h"
#include "File.h"

#include <cstdint>
#include <vector>

class CArchive {
public:
   enum Mode : UINT {
      store = 0,
      load = 1,
      bNoFlushOnDelete = 2, // the destructor does not flush a storing archive
   };

   explicit CArchive(CFile* file, UINT mode, int bufferSize = 4096);
   // Flushes a storing archive that was not closed, swallowing any failure; call Close() to
   // learn whether the bytes reached the file.
   ~CArchive();
   CArchive(const CArchive&) = delete;
   CArchive& operator=(const CArchive&) = delete;

   BOOL IsLoading() const { return (m_mode & load) != 0; }
   BOOL IsStoring() const { return !IsLoading(); }
   CFile* GetFile() const { return m_file; }

   // Writes out what a storing archive holds in its buffer (the file is not fsync'ed); a loading
   // archive gives the bytes it read ahead back to the file, as MFC does.
   void Flush();
   // Flush, then detach from the file (which stays open).
   void Close();
   // Detach without writing anything more.
   void Abort();

   // Raw bytes. Read returns fewer than count only at the end of the input.
   UINT Read(void* buffer, UINT count);
   void Write(const void* buffer, UINT count);

   CArchive& operator<<(BYTE value);
   CArchive& operator<<(WORD value);
   CArchive& operator<<(int value);
   CArchive& operator<<(DWORD value); // also COLORREF and UINT
   CArchive& operator<<(const CString& text);
   CArchive& operator>>(BYTE& value);
   CArchive& operator>>(WORD& value);
   CArchive& operator>>(int& value);
   CArchive& operator>>(DWORD& value);
   CArchive& operator>>(CString& text);

   void WriteCount(DWORD count);
   DWORD ReadCount();

private:
   friend void SerializeStringArray(CArchive& archive, CStringArray& list);

   // How many bytes a loading archive can still read: a bound for a claimed count, never the
   // count itself.
   std::uint64_t BytesLeft() const;
   // The next n bytes (n no larger than the buffer), raising endOfFile when they do not exist.
   const BYTE* Take(UINT n);
   BYTE* Reserve(UINT n);
   void ReadUtf16(CString& text, DWORD units);
   void Read8Bit(CString& text, DWORD bytes);
   void CheckMode(bool loading) const;

   CFile* m_file;
   UINT m_mode;
   std::vector<BYTE> m_buffer;
   std::size_t m_cur = 0; // next byte to read or write
   std::size_t m_end = 0; // end of the bytes read into the buffer (loading)
};

// MFC's CStringArray::Serialize: a count, then each entry. Loading replaces the list, and only
// once the whole list has been read: an archive that ends inside it leaves the list as it was.
void SerializeStringArray(CArchive& archive, CStringArray& list);
// MFC's CMapStringToString::Serialize: a count of pairs, then key and value of each. Loading
// merges: every pair read is set in the map as soon as it is complete, replacing the same key,
// and entries not in the archive stay.
void SerializeStringMap(CArchive& archive, CMapStringToString& map);

// An object's Serialize into bytes and back, as a host keeps an object's record in its own file.
// Loading reads the caller's bytes in place, lets what Serialize throws through, and returns
// how many of the bytes Serialize read (a record of a newer writer holds more).
template <typename T> std::vector<BYTE> StoreObjectBytes(T& object)
{
   CMemFile file;
   CArchive archive(&file, CArchive::store);
   object.Serialize(archive);
   archive.Close();
   return file.TakeData();
}

template <typename T> std::size_t LoadObjectBytes(T& object, const BYTE* data, std::size_t size)
{
   CMemFile file(data, size);
   CArchive archive(&file, CArchive::load);
   object.Serialize(archive);
   archive.Close();
   return static_cast<std::size_t>(file.GetPosition());
}

template <typename T> std::size_t LoadObjectBytes(T& object, const std::vector<BYTE>& bytes)
{
   return LoadObjectBytes(object, bytes.data(), bytes.size());
}
