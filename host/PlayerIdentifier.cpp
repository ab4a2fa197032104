#include "host/PlayerIdentifier.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

bool IsLetterOrUnderscore(char c)
{
   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// JavaScript's reserved words of every edition (strict mode and module code included) and its
// literals; the names strict mode forbids declaring (arguments, eval); the global values a
// declaration cannot replace (undefined, NaN, Infinity); and the globals the page's script and
// the runtime reach by name ("event" is the start-up handler's parameter; "$" already breaks the
// character rule). Sorted, for a binary search; JavaScript names are case-sensitive, so "Class"
// stays free.
constexpr std::string_view kReserved[] = {"Infinity",   "NaN",       "PluraMusicPlayer",
                                          "arguments",  "await",     "break",
                                          "case",       "catch",     "class",
                                          "const",      "continue",  "debugger",
                                          "default",    "delete",    "do",
                                          "document",   "else",      "enum",
                                          "eval",       "event",     "export",
                                          "extends",    "false",     "finally",
                                          "for",        "frames",    "function",
                                          "globalThis", "if",        "implements",
                                          "import",     "in",        "instanceof",
                                          "interface",  "jQuery",    "let",
                                          "location",   "navigator", "new",
                                          "null",       "package",   "parent",
                                          "private",    "protected", "public",
                                          "return",     "self",      "static",
                                          "super",      "switch",    "this",
                                          "throw",      "top",       "true",
                                          "try",        "typeof",    "undefined",
                                          "var",        "void",      "while",
                                          "window",     "with",      "yield"};

} // namespace

bool IsReservedScriptName(const std::string& id)
{
   static_assert(std::is_sorted(std::begin(kReserved), std::end(kReserved)));
   return std::binary_search(std::begin(kReserved), std::end(kReserved), std::string_view(id));
}

bool IsPlayerIdentifier(const std::string& id)
{
   if (id.empty() || !IsLetterOrUnderscore(id[0]))
      return false;
   for (const char c : id)
      if (!IsLetterOrUnderscore(c) && !(c >= '0' && c <= '9'))
         return false;
   return !IsReservedScriptName(id);
}

std::string PlayerIdentifierProblem(const std::string& id)
{
   if (IsReservedScriptName(id))
      return "the player identifier \"" + id +
             "\" cannot serve as the page's script name: JavaScript reserves it or the page's script uses it (" +
             kPlayerIdentifierRule + ")";
   return "the player identifier \"" + id + "\" cannot serve as element id, CSS selector and script name (" +
          kPlayerIdentifierRule + ")";
}
