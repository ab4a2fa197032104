// The one rule for a page's file name: what the page is published as, in the output folder
// itself. A plain name ending in ".html" or ".htm", so that a page can neither land in another
// folder nor take the place of a file of another kind (a project, a script, a picture).
#pragma once

#include <string>

// The rule as messages state it.
inline constexpr const char* kPageFileNameRule =
    "a plain file name ending in .html or .htm: no folder, no control characters, not starting with \".\"";

// True for a name of at most 255 bytes of UTF-8, neither starting with "." nor holding "/",
// "\\" or a control character, that ends in ".html" or ".htm" (in any case) after at least one
// character.
bool IsPageFileName(const std::string& name);

// The message for a name that breaks the rule.
std::string PageFileNameProblem(const std::string& name);
