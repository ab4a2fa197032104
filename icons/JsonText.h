// The text of a JSON node's name or value.
//
// A parsed node refers to its document's copy of the parsed text, so a large map costs no
// allocation per name or value, and the elements of an array all share their key's text. Text
// assigned by a caller is copied and owned. Either way the text is NUL-terminated, so it passes
// wherever a const wchar_t* does.
#pragma once

#include "platform/afx/CString.h"

#include <string_view>

namespace icons {

class CJsonText {
public:
   CJsonText() = default;
   ~CJsonText() { Release(); }
   CJsonText(const CJsonText&) = delete;
   CJsonText& operator=(const CJsonText&) = delete;

   CJsonText& operator=(const wchar_t* text);
   CJsonText& operator=(const CString& text) { return Assign(text.GetString(), text.GetLength()); }

   // Refers to length characters at text, followed by a NUL; the caller keeps them alive and
   // unchanged for as long as this refers to them.
   void Refer(const wchar_t* text, int length);
   void Empty();

   operator const wchar_t*() const { return m_text; }
   const wchar_t* GetString() const { return m_text; }
   int GetLength() const { return m_length; }
   bool IsEmpty() const { return m_length == 0; }
   std::wstring_view View() const { return {m_text, static_cast<std::size_t>(m_length)}; }

   // As CString's: by code unit, and ignoring case as _wcsicmp does.
   int Compare(const wchar_t* other) const;
   int CompareNoCase(const wchar_t* other) const;

private:
   CJsonText& Assign(const wchar_t* text, int length);
   void Release();

   // Sixteen bytes, as a map holds tens of thousands of these.
   const wchar_t* m_text = L"";
   int m_length = 0;
   bool m_owned = false; // m_text was allocated for this text alone
};

inline bool operator==(const CJsonText& a, const wchar_t* b)
{
   return a.Compare(b) == 0;
}
inline bool operator==(const CJsonText& a, const CString& b)
{
   return a.View() == std::wstring_view(b.GetString(), static_cast<std::size_t>(b.GetLength()));
}

} // namespace icons
