// CString: the MFC Unicode string, over std::wstring.
//
// Stands in for MFC's CStringW with the operations this module uses: construction from
// wide text, concatenation, comparison (exact and ignoring case), finding, replacing,
// extracting, case conversion, trimming and printf-style formatting. Formatting takes
// the Windows forms: "%s" and "%c" mean wide text and a wide character, as they do in a
// Unicode MFC build. Left out: reference counting, the narrow-character overloads
// (except construction from 8-bit text in the system code page), resource strings.
#pragma once

#include "WinTypes.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

class CString {
public:
   CString() = default;
   CString(const wchar_t* text) : m_text(text ? text : L"") {}
   CString(const wchar_t* text, int length) : m_text(text ? text : L"", text && length > 0 ? length : 0) {}
   CString(wchar_t ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
   CString(std::wstring text) : m_text(std::move(text)) {}
   CString(std::wstring_view text) : m_text(text) {}

   // 8-bit text in the system code page (Windows-1252).
   static CString FromCodePage(const char* bytes, std::size_t count);
   // UTF-8, for texts that come from the file system or the command line. Decoding is strict:
   // each ill-formed sequence becomes one U+FFFD (CStringUtf8.cpp); IsUtf8 tells whether
   // there is any. Encoding writes a character that is no Unicode scalar value as U+FFFD.
   static CString FromUtf8(std::string_view utf8);
   static bool IsUtf8(std::string_view bytes);
   std::string ToUtf8() const;

   int GetLength() const { return static_cast<int>(m_text.size()); }
   bool IsEmpty() const { return m_text.empty(); }
   void Empty() { m_text.clear(); }
   wchar_t GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
   void SetAt(int index, wchar_t ch) { m_text.at(static_cast<std::size_t>(index)) = ch; }
   wchar_t operator[](int index) const { return GetAt(index); }

   operator const wchar_t*() const { return m_text.c_str(); }
   const wchar_t* GetString() const { return m_text.c_str(); }
   const std::wstring& str() const { return m_text; }
   std::wstring& str() { return m_text; }

   CString& operator=(const wchar_t* text)
   {
      m_text = text ? text : L"";
      return *this;
   }
   CString& operator=(wchar_t ch)
   {
      m_text.assign(1, ch);
      return *this;
   }
   CString& operator+=(const CString& other)
   {
      m_text += other.m_text;
      return *this;
   }
   CString& operator+=(const wchar_t* text)
   {
      if (text)
         m_text += text;
      return *this;
   }
   CString& operator+=(wchar_t ch)
   {
      m_text += ch;
      return *this;
   }
   CString& Append(const wchar_t* text, int length)
   {
      if (text && length > 0)
         m_text.append(text, static_cast<std::size_t>(length));
      return *this;
   }
   void AppendChar(wchar_t ch) { m_text += ch; }
   void Preallocate(int length) { m_text.reserve(length > 0 ? static_cast<std::size_t>(length) : 0); }

   // Exact comparison: <0, 0 or >0, by code unit.
   int Compare(const wchar_t* other) const;
   // Comparison ignoring case, as _wcsicmp: both sides folded to lower case first.
   int CompareNoCase(const wchar_t* other) const;

   // Position of the first match at or after start, or -1.
   int Find(wchar_t ch, int start = 0) const;
   int Find(const wchar_t* sub, int start = 0) const;
   int ReverseFind(wchar_t ch) const;
   int FindOneOf(const wchar_t* chars) const;

   // Out-of-range arguments are brought into range, as MFC does.
   CString Mid(int first) const;
   CString Mid(int first, int count) const;
   CString Left(int count) const;
   CString Right(int count) const;

   CString& MakeLower();
   CString& MakeUpper();
   CString& Trim();
   CString& TrimLeft();
   CString& TrimRight();
   CString& Trim(wchar_t ch);
   CString& TrimLeft(wchar_t ch);
   CString& TrimRight(wchar_t ch);
   CString& TrimRight(const wchar_t* chars);

   // Replaces every occurrence, scanning left to right; returns the count.
   int Replace(const wchar_t* oldText, const wchar_t* newText);
   int Replace(wchar_t oldCh, wchar_t newCh);
   int Remove(wchar_t ch);
   int Insert(int index, const wchar_t* text);
   int Delete(int index, int count = 1);

   // printf-style, with the Windows meaning of %s and %c (wide).
   void Format(const wchar_t* format, ...);
   void FormatV(const wchar_t* format, va_list args);
   void AppendFormat(const wchar_t* format, ...);

   // Direct access for APIs that fill a buffer; ReleaseBuffer cuts at the first NUL.
   wchar_t* GetBuffer(int minLength);
   void ReleaseBuffer(int newLength = -1);

private:
   std::wstring m_text;
};

inline CString operator+(const CString& a, const CString& b)
{
   CString r(a);
   r += b;
   return r;
}
inline CString operator+(const CString& a, const wchar_t* b)
{
   CString r(a);
   r += b;
   return r;
}
inline CString operator+(const wchar_t* a, const CString& b)
{
   CString r(a);
   r += b;
   return r;
}
inline CString operator+(const CString& a, wchar_t b)
{
   CString r(a);
   r += b;
   return r;
}
inline CString operator+(wchar_t a, const CString& b)
{
   CString r(a);
   r += b;
   return r;
}

inline bool operator==(const CString& a, const CString& b)
{
   return a.str() == b.str();
}
inline bool operator==(const CString& a, const wchar_t* b)
{
   return a.Compare(b) == 0;
}
inline bool operator==(const wchar_t* a, const CString& b)
{
   return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
   return !(a == b);
}
inline bool operator!=(const CString& a, const wchar_t* b)
{
   return !(a == b);
}
inline bool operator!=(const wchar_t* a, const CString& b)
{
   return !(a == b);
}
inline bool operator<(const CString& a, const CString& b)
{
   return a.str() < b.str();
}

template <> struct std::hash<CString> {
   std::size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};
