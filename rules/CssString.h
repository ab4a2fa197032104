// A text written as a CSS string, such as a font name in a font-family declaration.
//
// The module's style text and the host's page style both write font names this way, so that a
// name holding a quote, a backslash or a line break stays one string and adds no rules. The
// escapes are those of CSSOM's "serialize a string"; any other text comes out as it was.
#pragma once

#include "platform/afx/CString.h"

// The text between double quotes: '"' and '\' escaped with '\', a control character as '\'
// and its hexadecimal code followed by a space, NUL (which CSS cannot hold) as U+FFFD.
CString CssString(const CString& text);
