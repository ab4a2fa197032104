// The one rule for a player's identifier. The host puts it in place of "$ID$" in every text the
// module returns, where it serves as element id, CSS id selector and script variable name at
// once, so only names that are all three unescaped are accepted. As a script name it is
// declared with "var" in the page's start-up script, so it must also be a name a strict-mode
// script may declare, and must not hide a name that script or the runtime relies on.
#pragma once

#include <string>

// The rule as messages state it.
inline constexpr const char* kPlayerIdentifierRule =
    "a letter or _, then letters, digits or _; not a JavaScript reserved word or literal, and not a name "
    "the page's script uses";

// True for an ASCII letter or "_" followed by ASCII letters, digits and "_", other than the
// names IsReservedScriptName gives.
bool IsPlayerIdentifier(const std::string& id);

// True for JavaScript's reserved words and literals (strict mode and module code included),
// the names strict mode forbids declaring, and the globals the page's script uses.
bool IsReservedScriptName(const std::string& id);

// The message for an identifier that breaks the rule.
std::string PlayerIdentifierProblem(const std::string& id);
