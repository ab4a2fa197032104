/*
 * Appends CSS text straight to the caller's string, with no buffer of its own, and hands back the
 * writer so that a rule reads as one chain. Nothing checks the order: a Rule needs its End before
 * the next Rule, or the braces no longer match.
 */
#include "web/CssWriter.h"

#include "web/Formatting.h"

namespace web {

void CssWriter::Indent(int extra)
{
   // At depth 1 a declaration (extra 1) gets (1 + 1) * 3 = 6 spaces.
   for (int i = 0; i < (m_depth + extra) * 3; ++i)
      m_out += L' ';
}

CssWriter& CssWriter::Rule(std::initializer_list<const wchar_t*> selectors)
{
   std::size_t n = 0;
   for (const wchar_t* selector : selectors) {
      Indent(0);
      m_out += selector;
      m_out += ++n < selectors.size() ? L",\r\n" : L"\r\n";
   }
   Indent(0);
   m_out += L"{\r\n";
   return *this;
}

CssWriter& CssWriter::Decl(const wchar_t* property, const CString& value)
{
   Indent(1);
   m_out += property;
   m_out += L": ";
   m_out += value;
   m_out += L";\r\n";
   return *this;
}

CssWriter& CssWriter::End()
{
   Indent(0);
   m_out += L"}\r\n";
   return *this;
}

CssWriter& CssWriter::Line(const CString& text)
{
   Indent(0);
   m_out += text;
   m_out += L"\r\n";
   return *this;
}

CString Px(int value)
{
   return IntToString(value) + L"px";
}

} // namespace web
