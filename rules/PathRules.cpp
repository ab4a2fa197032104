// The shared path rules (see PathRules.h).
#include "rules/PathRules.h"

// Only the ASCII letters fold to "h", "t", "p" and "s", so comparing ASCII-folded characters
// finds exactly what a search of the lower-cased text finds, without making that copy.
bool IsUrl(std::wstring_view t)
{
   auto fold = [](wchar_t ch) { return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 32) : ch; };
   for (std::size_t i = 0; i + 5 <= t.size(); ++i) {
      if (fold(t[i]) != L'h' || fold(t[i + 1]) != L't' || fold(t[i + 2]) != L't' || fold(t[i + 3]) != L'p')
         continue;
      if (t[i + 4] == L':' || (i + 6 <= t.size() && fold(t[i + 4]) == L's' && t[i + 5] == L':'))
         return true;
   }
   return false;
}

std::wstring_view FileNameOf(std::wstring_view path)
{
   const std::size_t last = path.find_last_of(L"\\/");
   return last == std::wstring_view::npos ? path : path.substr(last + 1);
}

bool IsPlainFileName(std::wstring_view name)
{
   return !name.empty() && name != std::wstring_view(L".") && name != std::wstring_view(L"..");
}

std::string WithTrailingSlash(std::string folder)
{
   if (!folder.empty() && folder.back() != '/')
      folder += '/';
   return folder;
}
