// Escaping of text placed in markup, as element text or inside a double-quoted attribute.
#pragma once

#include "platform/afx/CString.h"

// "&" "<" ">" '"' and "'" become "&amp;" "&lt;" "&gt;" "&quot;" and "&#39;". One pass gives
// the same text as replacing them one after the other with "&" first: an existing entity has
// its ampersand escaped once more, and nothing produced here is escaped again.
void AppendEscapedHtml(std::wstring& out, std::wstring_view text);
CString EscapeHtml(const CString& text);
