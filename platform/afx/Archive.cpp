#include "Archive.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kMinBuffer = 64;

[[noreturn]] void EndOfFile()
{
   throw CArchiveException(CArchiveException::endOfFile, "the archive ends inside a value");
}

template <typename T> T LoadLittleEndian(const BYTE* p)
{
   T value = 0;
   for (std::size_t i = 0; i < sizeof(T); ++i)
      value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
   return value;
}

template <typename T> void StoreLittleEndian(BYTE* p, T value)
{
   for (std::size_t i = 0; i < sizeof(T); ++i)
      p[i] = static_cast<BYTE>(static_cast<std::make_unsigned_t<T>>(value) >> (8 * i));
}

bool IsHighSurrogate(std::uint32_t u)
{
   return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t u)
{
   return u >= 0xDC00 && u <= 0xDFFF;
}

// A character with no UTF-16 form (outside the Unicode range) is written as U+FFFD.
std::uint32_t Representable(wchar_t ch)
{
   const auto c = static_cast<std::uint32_t>(ch);
   return c <= 0x10FFFF ? c : 0xFFFD;
}

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max<UINT>(kMinBuffer, static_cast<UINT>(std::max(bufferSize, 0))))
{
}

CArchive::~CArchive()
{
   if (m_file && IsStoring() && !(m_mode & bNoFlushOnDelete)) {
      try {
         Flush();
      } catch (...) {
         // A destructor must not throw; Close() is the call that reports.
      }
   }
}

void CArchive::CheckMode(bool loading) const
{
   if (!m_file)
      throw CArchiveException(CArchiveException::genericException, "the archive is closed");
   if (loading && !IsLoading())
      throw CArchiveException(CArchiveException::writeOnly, "reading from a storing archive");
   if (!loading && IsLoading())
      throw CArchiveException(CArchiveException::readOnly, "writing to a loading archive");
}

void CArchive::Flush()
{
   if (m_file && IsLoading()) {
      // As MFC does: the bytes read ahead into the buffer are given back to the file, so that
      // after Close the file stands just past what was taken from the archive.
      if (m_end > m_cur)
         m_file->Seek(-static_cast<std::int64_t>(m_end - m_cur), CFile::current);
      m_cur = m_end = 0;
      return;
   }
   if (!m_file || m_cur == 0)
      return;
   const auto n = static_cast<UINT>(m_cur);
   m_cur = 0;
   m_file->Write(m_buffer.data(), n);
}

void CArchive::Close()
{
   Flush();
   m_file = nullptr;
}

void CArchive::Abort()
{
   m_file = nullptr;
   m_cur = m_end = 0;
}

std::uint64_t CArchive::BytesLeft() const
{
   const std::uint64_t buffered = m_end - m_cur;
   try {
      const std::uint64_t length = m_file->GetLength();
      const std::uint64_t position = m_file->GetPosition();
      return buffered + (length > position ? length - position : 0);
   } catch (const CFileException&) {
      return buffered; // a pipe has no length: reserve no more than what is already here
   }
}

const BYTE* CArchive::Take(UINT n)
{
   if (m_end - m_cur < n) {
      CheckMode(true);
      // Keep the unread tail, then fill the rest of the buffer.
      const std::size_t kept = m_end - m_cur;
      std::memmove(m_buffer.data(), m_buffer.data() + m_cur, kept);
      m_cur = 0;
      m_end = kept;
      while (m_end < n) {
         const UINT got = m_file->Read(m_buffer.data() + m_end, static_cast<UINT>(m_buffer.size() - m_end));
         if (got == 0)
            EndOfFile();
         m_end += got;
      }
   }
   const BYTE* p = m_buffer.data() + m_cur;
   m_cur += n;
   return p;
}

BYTE* CArchive::Reserve(UINT n)
{
   CheckMode(false);
   if (m_buffer.size() - m_cur < n)
      Flush();
   BYTE* p = m_buffer.data() + m_cur;
   m_cur += n;
   return p;
}

UINT CArchive::Read(void* buffer, UINT count)
{
   CheckMode(true);
   auto* out = static_cast<BYTE*>(buffer);
   UINT done = 0;
   const std::size_t buffered = std::min<std::size_t>(count, m_end - m_cur);
   if (buffered > 0) {
      std::memcpy(out, m_buffer.data() + m_cur, buffered);
      m_cur += buffered;
      done = static_cast<UINT>(buffered);
   }
   while (done < count) {
      const UINT got = m_file->Read(out + done, count - done);
      if (got == 0)
         break;
      done += got;
   }
   return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
   CheckMode(false);
   if (count <= m_buffer.size() - m_cur) {
      std::memcpy(m_buffer.data() + m_cur, buffer, count);
      m_cur += count;
      return;
   }
   Flush();
   if (count < m_buffer.size()) {
      std::memcpy(m_buffer.data(), buffer, count);
      m_cur = count;
   } else {
      m_file->Write(buffer, count);
   }
}

CArchive& CArchive::operator<<(BYTE value)
{
   *Reserve(1) = value;
   return *this;
}

CArchive& CArchive::operator<<(WORD value)
{
   StoreLittleEndian(Reserve(2), value);
   return *this;
}

CArchive& CArchive::operator<<(int value)
{
   StoreLittleEndian(Reserve(4), value);
   return *this;
}

CArchive& CArchive::operator<<(DWORD value)
{
   StoreLittleEndian(Reserve(4), value);
   return *this;
}

CArchive& CArchive::operator>>(BYTE& value)
{
   value = *Take(1);
   return *this;
}

CArchive& CArchive::operator>>(WORD& value)
{
   value = LoadLittleEndian<WORD>(Take(2));
   return *this;
}

CArchive& CArchive::operator>>(int& value)
{
   value = static_cast<int>(LoadLittleEndian<DWORD>(Take(4)));
   return *this;
}

CArchive& CArchive::operator>>(DWORD& value)
{
   value = LoadLittleEndian<DWORD>(Take(4));
   return *this;
}

void CArchive::WriteCount(DWORD count)
{
   if (count < 0xFFFF) {
      *this << static_cast<WORD>(count);
   } else {
      *this << static_cast<WORD>(0xFFFF);
      *this << count;
   }
}

DWORD CArchive::ReadCount()
{
   WORD shortCount;
   *this >> shortCount;
   if (shortCount != 0xFFFF)
      return shortCount;
   DWORD count;
   *this >> count;
   return count;
}

CArchive& CArchive::operator<<(const CString& text)
{
   const std::wstring& s = text.str();
   DWORD units = 0;
   for (wchar_t ch : s)
      units += Representable(ch) > 0xFFFF ? 2 : 1;

   *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
   if (units < 0xFF) {
      *this << static_cast<BYTE>(units);
   } else if (units < 0xFFFE) {
      *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(units);
   } else {
      *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << units;
   }
   // In runs that fit the buffer, so that a long text costs one check per run, not per unit.
   const std::size_t runChars = m_buffer.size() / 4;
   for (std::size_t at = 0; at < s.size(); at += runChars) {
      const std::size_t n = std::min(runChars, s.size() - at);
      if (m_buffer.size() - m_cur < n * 4)
         Flush();
      BYTE* p = m_buffer.data() + m_cur;
      for (std::size_t i = at; i < at + n; ++i) {
         const std::uint32_t c = Representable(s[i]);
         if (c > 0xFFFF) {
            StoreLittleEndian(p, static_cast<WORD>(0xD800 + ((c - 0x10000) >> 10)));
            StoreLittleEndian(p + 2, static_cast<WORD>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            p += 4;
         } else {
            p[0] = static_cast<BYTE>(c);
            p[1] = static_cast<BYTE>(c >> 8);
            p += 2;
         }
      }
      m_cur = static_cast<std::size_t>(p - m_buffer.data());
   }
   return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
   // MFC's length reading: a byte, then a word, with the Unicode marker FF FE FF in between.
   bool unicode = false;
   DWORD length = 0;
   BYTE shortLength;
   *this >> shortLength;
   if (shortLength < 0xFF) {
      length = shortLength;
   } else {
      WORD wordLength;
      *this >> wordLength;
      bool known = false;
      if (wordLength == 0xFFFE) {
         unicode = true;
         *this >> shortLength;
         if (shortLength < 0xFF) {
            length = shortLength;
            known = true;
         } else {
            *this >> wordLength;
         }
      }
      if (!known) {
         if (wordLength < 0xFFFF)
            length = wordLength;
         else
            *this >> length;
      }
   }
   CString read;
   if (unicode)
      ReadUtf16(read, length);
   else
      Read8Bit(read, length);
   text = std::move(read);
   return *this;
}

void CArchive::ReadUtf16(CString& text, DWORD units)
{
   std::wstring& out = text.str();
   // The text grows chunk by chunk as its bytes arrive; the claimed length is never reserved.
   const UINT chunkUnits = static_cast<UINT>(m_buffer.size() / 2);
   std::uint32_t pending = 0; // a high surrogate waiting for its partner
   while (units > 0) {
      const UINT n = std::min<DWORD>(units, chunkUnits);
      const BYTE* p = Take(n * 2);
      units -= n;
      const std::size_t base = out.size();
      out.resize(base + n + (pending ? 1 : 0));
      wchar_t* dst = out.data() + base;
      for (UINT i = 0; i < n; ++i, p += 2) {
         const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
         if (!pending && (u < 0xD800 || u > 0xDFFF)) {
            *dst++ = static_cast<wchar_t>(u);
            continue;
         }
         if (pending) {
            if (IsLowSurrogate(u)) {
               *dst++ = static_cast<wchar_t>(0x10000 + ((pending - 0xD800) << 10) + (u - 0xDC00));
               pending = 0;
               continue;
            }
            *dst++ = static_cast<wchar_t>(pending);
            pending = 0;
         }
         if (IsHighSurrogate(u))
            pending = u;
         else
            *dst++ = static_cast<wchar_t>(u);
      }
      out.resize(static_cast<std::size_t>(dst - out.data()));
   }
   if (pending)
      out += static_cast<wchar_t>(pending);
}

void CArchive::Read8Bit(CString& text, DWORD bytes)
{
   std::wstring& out = text.str();
   const UINT chunk = static_cast<UINT>(m_buffer.size());
   while (bytes > 0) {
      const UINT n = std::min<DWORD>(bytes, chunk);
      const BYTE* p = Take(n);
      bytes -= n;
      for (UINT i = 0; i < n; ++i)
         out += Windows1252ToUnicode(p[i]);
   }
}

void SerializeStringArray(CArchive& archive, CStringArray& list)
{
   if (archive.IsStoring()) {
      archive.WriteCount(static_cast<DWORD>(list.GetSize()));
      for (const CString& entry : list)
         archive << entry;
      return;
   }
   DWORD count = archive.ReadCount();
   CStringArray read;
   // Growing the list entry by entry moves every string again at each doubling, which makes a
   // long playlist's load grow faster than its length. The claimed count is trusted only as far
   // as the input could hold it: an entry this module writes takes at least four bytes (the
   // Unicode marker and its length), so a lying count reserves at most a few times the input.
   read.Reserve(static_cast<int>(std::min<std::uint64_t>(count, archive.BytesLeft() / 4)));
   // Each entry is read in place: no copy per string.
   while (count-- > 0)
      archive >> read.ElementAt(read.Add(CString()));
   list = std::move(read);
}

void SerializeStringMap(CArchive& archive, CMapStringToString& map)
{
   if (archive.IsStoring()) {
      archive.WriteCount(static_cast<DWORD>(map.GetCount()));
      CString key, value;
      for (POSITION pos = map.GetStartPosition(); pos;) {
         map.GetNextAssoc(pos, key, value);
         archive << key << value;
      }
      return;
   }
   DWORD count = archive.ReadCount();
   CString key, value;
   while (count-- > 0) {
      archive >> key >> value;
      map.SetAt(key, value);
   }
}
