// Writes CSS rules in the layout every generated style text shares: selector lines (all but
// the last ending with ","), "{", one "property: value;" line per declaration, "}", each line
// ending with CR LF. A nesting level indents everything by three more spaces.
#pragma once

#include "platform/afx/CString.h"

#include <initializer_list>

namespace web {

class CssWriter {
public:
   explicit CssWriter(CString& out) : m_out(out) {}

   CssWriter& Rule(std::initializer_list<const wchar_t*> selectors);
   CssWriter& Decl(const wchar_t* property, const CString& value);
   CssWriter& End();
   // A line of its own, such as an @media query or its braces, at the current nesting.
   CssWriter& Line(const CString& text);
   CssWriter& Nest()
   {
      ++m_depth;
      return *this;
   }
   CssWriter& Unnest()
   {
      --m_depth;
      return *this;
   }

private:
   void Indent(int extra);

   CString& m_out;
   int m_depth = 0;
};

// F followed by "px".
CString Px(int value);

} // namespace web
