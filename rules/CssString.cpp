/*
 * Quotes a text for CSS in one pass, so nothing it writes is escaped again.
 */
#include "rules/CssString.h"

CString CssString(const CString& text)
{
   std::wstring out;
   out.reserve(text.str().size() + 2);
   out += L'"';
   for (wchar_t ch : text.str()) {
      if (ch == 0) {
         out += L'\uFFFD';
      } else if ((ch > 0 && ch < 0x20) || ch == 0x7F) {
         constexpr const wchar_t* kHex = L"0123456789abcdef";
         out += L'\\';
         if (ch >= 0x10)
            out += kHex[ch >> 4];
         out += kHex[ch & 0xF];
         // The space ends the escape: without it, a line feed before "b" would give \ab, a single
         // code.
         out += L' ';
      } else {
         if (ch == L'"' || ch == L'\\')
            out += L'\\';
         out += ch;
      }
   }
   out += L'"';
   return CString(std::move(out));
}
