/*
 * Decides whether a name may serve as a page's file name and words the message for one that may
 * not. IsPageFileName runs the cheap checks on length and characters before the UTF-8 check, then
 * tests the ending.
 */
#include "host/PageFileName.h"

#include "platform/afx/CString.h"

#include <cctype>

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
   if (text.size() < tail.size())
      return false;
   for (std::size_t i = 0; i < tail.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
         return false;
   return true;
}

// Also the C1 controls (U+0080..U+009F, C2 80..C2 9F in UTF-8), which terminals act on.
bool HoldsControl(const std::string& name)
{
   for (std::size_t i = 0; i < name.size(); ++i) {
      const auto c = static_cast<unsigned char>(name[i]);
      if (c < 0x20 || c == 0x7F)
         return true;
      // No lower bound is needed: C2 followed by a byte below 80 is not valid UTF-8 and would be
      // refused anyway.
      if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F)
         return true;
   }
   return false;
}

} // namespace

bool IsPageFileName(const std::string& name)
{
   // 255 bytes: the longest name a Linux file system keeps.
   if (name.empty() || name.size() > 255 || name[0] == '.' || name.find_first_of("/\\") != std::string::npos ||
       HoldsControl(name) || !CString::IsUtf8(name))
      return false;
   // The size tests refuse a bare ending.
   return (EndsWithNoCase(name, ".html") && name.size() > 5) || (EndsWithNoCase(name, ".htm") && name.size() > 4);
}

std::string PageFileNameProblem(const std::string& name)
{
   std::string shown;
   for (const char c : name)
      shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
   return "the page file name \"" + shown + "\" is not " + kPageFileNameRule;
}
