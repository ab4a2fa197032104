/*
 * Keeps a text either by pointing at someone else's characters or by owning a heap copy, with
 * m_owned deciding what Release frees.
 */
#include "icons/JsonText.h"

#include "platform/afx/StringFunctions.h"

#include <cwchar>
#include <string>

namespace icons {

CJsonText& CJsonText::operator=(const wchar_t* text)
{
   if (!text)
      text = L"";
   return Assign(text, static_cast<int>(std::char_traits<wchar_t>::length(text)));
}

CJsonText& CJsonText::Assign(const wchar_t* text, int length)
{
   // text may be this node's own: copy before letting go of it.
   auto* owned = new wchar_t[static_cast<std::size_t>(length) + 1];
   std::char_traits<wchar_t>::copy(owned, text, static_cast<std::size_t>(length));
   owned[length] = L'\0';
   Release();
   m_text = owned;
   m_length = length;
   m_owned = true;
   return *this;
}

// Leaves m_text as it was, so Assign and Refer set it straight afterwards.
void CJsonText::Release()
{
   if (m_owned)
      delete[] m_text;
   m_owned = false;
}

void CJsonText::Refer(const wchar_t* text, int length)
{
   // Frees an owned buffer first, so text must not point into it.
   Release();
   m_text = text;
   m_length = length;
}

void CJsonText::Empty()
{
   Refer(L"", 0);
}

int CJsonText::Compare(const wchar_t* other) const
{
   return View().compare(other ? other : L"");
}

int CJsonText::CompareNoCase(const wchar_t* other) const
{
   return _wcsicmp(m_text, other);
}

} // namespace icons
