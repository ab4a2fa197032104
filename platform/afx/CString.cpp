/*
 * Implements the searching, slicing, editing and formatting of an MFC-style string on top of the
 * std::wstring in m_text. Positions and counts are ints, and a search that finds nothing gives -1.
 * The slicing calls all come down to Mid with a count, which clamps its arguments, and both
 * formatting calls go through FormatV, which first rewrites the Windows format for glibc. Code
 * that writes through GetBuffer must call ReleaseBuffer afterwards to set the real length.
 */
#include "CString.h"

#include "CodePage.h"
#include "StringFunctions.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

bool IsSpace(wchar_t ch)
{
   return std::iswspace(static_cast<wint_t>(ch)) != 0;
}

wchar_t FoldLower(wchar_t ch)
{
   return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
}

// Rewrites a Windows wide format for glibc: "%s" and "%c" become "%ls" and "%lc"; an explicit
// "h" (narrow) or "l"/"w" size is kept as the Windows meaning would have it.
std::wstring ToPosixFormat(const wchar_t* format)
{
   std::wstring out;
   out.reserve(std::wcslen(format) + 8);
   for (const wchar_t* p = format; *p; ++p) {
      out += *p;
      if (*p != L'%')
         continue;
      ++p;
      if (*p == L'%') {
         out += L'%';
         continue;
      }
      // flags, width, precision
      while (*p && std::wcschr(L"-+ #0123456789.*", *p))
         out += *p++;
      bool sized = false;
      // Tests *p first because wcschr also finds the terminating NUL, which would carry the loop
      // past the end of the format.
      while (*p && std::wcschr(L"hlLqjztwI", *p)) {
         if (*p == L'w') {
            out += L'l';
            ++p;
            sized = true;
            continue;
         }
         sized = true;
         out += *p++;
      }
      // The format ended inside a conversion. Leaving here keeps the loop's ++p from stepping over
      // the terminator.
      if (!*p)
         break;
      // glibc reads a bare %s as a char string even in wide functions, so "%-10s" becomes
      // "%-10ls", while "%hs" already has a size and stays narrow.
      if ((*p == L's' || *p == L'c' || *p == L'S' || *p == L'C') && !sized)
         out += L'l';
      out += (*p == L'S') ? L's' : (*p == L'C') ? L'c' : *p;
   }
   return out;
}

} // namespace

CString CString::FromCodePage(const char* bytes, std::size_t count)
{
   std::wstring text;
   text.resize(count);
   // Windows-1252 has one byte per character, so the length is known beforehand. The unsigned cast
   // keeps bytes from 0x80 up from turning negative where char is signed.
   for (std::size_t i = 0; i < count; ++i)
      text[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
   return CString(std::move(text));
}

int CString::Compare(const wchar_t* other) const
{
   return m_text.compare(other ? other : L"");
}

int CString::CompareNoCase(const wchar_t* other) const
{
   return _wcsicmp(m_text.c_str(), other);
}

int CString::Find(wchar_t ch, int start) const
{
   if (start < 0 || start >= GetLength())
      return -1;
   const auto pos = m_text.find(ch, static_cast<std::size_t>(start));
   return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const
{
   // Unlike the single-character search, start may equal the length, since an empty sub is found
   // there.
   if (!sub || start < 0 || start > GetLength())
      return -1;
   const auto pos = m_text.find(sub, static_cast<std::size_t>(start));
   return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const
{
   const auto pos = m_text.rfind(ch);
   return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* chars) const
{
   const auto pos = m_text.find_first_of(chars ? chars : L"");
   return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const
{
   return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
   // A negative first moves to 0 without shortening count: Mid(-2, 3) of "abcdef" gives "abc".
   first = std::max(first, 0);
   count = std::max(count, 0);
   if (first >= GetLength())
      return CString();
   // Compares with what remains instead of adding first and count, a sum that could overflow for a
   // huge count.
   count = std::min(count, GetLength() - first);
   return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
   return Mid(0, count);
}

CString CString::Right(int count) const
{
   count = std::clamp(count, 0, GetLength());
   return Mid(GetLength() - count, count);
}

CString& CString::MakeLower()
{
   for (auto& ch : m_text)
      ch = FoldLower(ch);
   return *this;
}

CString& CString::MakeUpper()
{
   // Maps one character to one character, so the length never changes.
   for (auto& ch : m_text)
      ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
   return *this;
}

CString& CString::Trim()
{
   // The right end goes first, leaving TrimLeft fewer characters to shift down.
   return TrimRight().TrimLeft();
}

CString& CString::TrimLeft()
{
   auto it = std::find_if_not(m_text.begin(), m_text.end(), IsSpace);
   m_text.erase(m_text.begin(), it);
   return *this;
}

CString& CString::TrimRight()
{
   while (!m_text.empty() && IsSpace(m_text.back()))
      m_text.pop_back();
   return *this;
}

CString& CString::Trim(wchar_t ch)
{
   return TrimRight(ch).TrimLeft(ch);
}

CString& CString::TrimLeft(wchar_t ch)
{
   const auto pos = m_text.find_first_not_of(ch);
   m_text.erase(0, pos == std::wstring::npos ? m_text.size() : pos);
   return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
   while (!m_text.empty() && m_text.back() == ch)
      m_text.pop_back();
   return *this;
}

CString& CString::TrimRight(const wchar_t* chars)
{
   // wcschr matches its own terminator, so the last test stops an embedded NUL from being trimmed
   // as if it were listed in chars.
   while (!m_text.empty() && chars && std::wcschr(chars, m_text.back()) && m_text.back() != 0)
      m_text.pop_back();
   return *this;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
   // An empty search text would match at the same position forever in the loop below.
   if (!oldText || !*oldText)
      return 0;
   const std::wstring_view from(oldText);
   const std::wstring_view to(newText ? newText : L"");
   if (m_text.find(from) == std::wstring::npos)
      return 0;
   // Built apart from m_text, so oldText and newText may point into this very string until the
   // swap.
   std::wstring out;
   out.reserve(m_text.size());
   int count = 0;
   std::size_t pos = 0;
   for (;;) {
      const auto hit = m_text.find(from, pos);
      if (hit == std::wstring::npos)
         break;
      out.append(m_text, pos, hit - pos);
      out.append(to);
      // Continues behind the match in the source, so inserted text is not searched again:
      // replacing "a" with "aa" in "aba" gives "aabaa" and a count of 2.
      pos = hit + from.size();
      ++count;
   }
   out.append(m_text, pos, std::wstring::npos);
   m_text.swap(out);
   return count;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
   int count = 0;
   for (auto& ch : m_text)
      if (ch == oldCh) {
         ch = newCh;
         ++count;
      }
   return count;
}

int CString::Remove(wchar_t ch)
{
   const auto before = m_text.size();
   m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
   return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, const wchar_t* text)
{
   index = std::clamp(index, 0, GetLength());
   m_text.insert(static_cast<std::size_t>(index), text ? text : L"");
   return GetLength();
}

int CString::Delete(int index, int count)
{
   if (index < 0)
      index = 0;
   if (count > 0 && index < GetLength())
      m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
   return GetLength();
}

void CString::Format(const wchar_t* format, ...)
{
   va_list args;
   va_start(args, format);
   FormatV(format, args);
   va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
   // Formatted into a separate string, so the arguments may include this string's own text.
   CString tail;
   va_list args;
   va_start(args, format);
   tail.FormatV(format, args);
   va_end(args);
   m_text += tail.m_text;
}

void CString::FormatV(const wchar_t* format, va_list args)
{
   const std::wstring posix = ToPosixFormat(format ? format : L"");
   std::vector<wchar_t> buffer(256);
   for (;;) {
      va_list copy;
      // vswprintf uses up the va_list it is given, so each attempt needs a fresh copy.
      va_copy(copy, args);
      const int n = std::vswprintf(buffer.data(), buffer.size(), posix.c_str(), copy);
      va_end(copy);
      if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) {
         m_text.assign(buffer.data(), static_cast<std::size_t>(n));
         return;
      }
      // glibc reports -1 both for "too small" and for an encoding error; stop growing at 16 MiB.
      if (buffer.size() >= (std::size_t(1) << 24)) {
         m_text.clear();
         return;
      }
      // The buffer goes from 256 to 1024 and so on up to 2^24 characters; a failure at that size
      // leaves the text empty.
      buffer.resize(buffer.size() * 4);
   }
}

wchar_t* CString::GetBuffer(int minLength)
{
   // Only ever grows the text, filling it with NULs that count towards GetLength until
   // ReleaseBuffer is called. The pointer is good until the next change of the string's size.
   if (minLength > GetLength())
      m_text.resize(static_cast<std::size_t>(minLength));
   return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
   // A negative length means up to the first NUL: after GetBuffer(100) on "ab" and writing "hello"
   // with its NUL, ReleaseBuffer(-1) cuts 100 back to 5.
   if (newLength < 0)
      newLength = static_cast<int>(std::wcslen(m_text.c_str()));
   m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}
