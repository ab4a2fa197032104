#include "host/PlayerIdentifier.h"

namespace {

bool IsLetterOrUnderscore(char c)
{
   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

bool IsPlayerIdentifier(const std::string& id)
{
   if (id.empty() || !IsLetterOrUnderscore(id[0]))
      return false;
   for (const char c : id)
      if (!IsLetterOrUnderscore(c) && !(c >= '0' && c <= '9'))
         return false;
   return true;
}

std::string PlayerIdentifierProblem(const std::string& id)
{
   return "the player identifier \"" + id + "\" cannot serve as element id, CSS selector and script name (" +
          kPlayerIdentifierRule + ")";
}
