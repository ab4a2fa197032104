// Markup escaping (see HtmlEscape.h).
#include "rules/HtmlEscape.h"

// Runs of plain characters are appended whole between the entities: "a<b" goes out as "a", the
// entity and "b".
void AppendEscapedHtml(std::wstring& out, std::wstring_view text)
{
   std::size_t plain = 0; // start of the run not yet copied
   for (std::size_t i = 0; i < text.size(); ++i) {
      const wchar_t* entity;
      switch (text[i]) {
      case L'&':
         entity = L"&amp;";
         break;
      case L'<':
         entity = L"&lt;";
         break;
      case L'>':
         entity = L"&gt;";
         break;
      case L'"':
         entity = L"&quot;";
         break;
      case L'\'':
         entity = L"&#39;";
         break;
      default:
         // Goes on with the loop, not just out of the switch: the character joins the run, and
         // entity, still unset, is not used.
         continue;
      }
      out.append(text.substr(plain, i - plain));
      out.append(entity);
      plain = i + 1;
   }
   // After a text ending in an escaped character, plain equals its size and this appends nothing.
   out.append(text.substr(plain));
}

CString EscapeHtml(const CString& text)
{
   std::wstring out;
   out.reserve(text.str().size());
   AppendEscapedHtml(out, text.str());
   return CString(std::move(out));
}
