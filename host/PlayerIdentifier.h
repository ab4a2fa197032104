// The one rule for a player's identifier. The host puts it in place of "$ID$" in every text the
// module returns, where it serves as element id, CSS id selector and script variable name at
// once, so only names that are all three unescaped are accepted.
#pragma once

#include <string>

// The rule as messages state it.
inline constexpr const char* kPlayerIdentifierRule = "a letter or _, then letters, digits or _";

// True for an ASCII letter or "_" followed by ASCII letters, digits and "_".
bool IsPlayerIdentifier(const std::string& id);

// The message for an identifier that breaks the rule.
std::string PlayerIdentifierProblem(const std::string& id);
