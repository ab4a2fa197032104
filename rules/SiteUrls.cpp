// Places and URLs of local files (see SiteUrls.h).
#include "rules/SiteUrls.h"

#include "rules/PathRules.h"

#include <charconv>
#include <string>

namespace {

// The place is put together in one way for both its uses: as a file path and as a URL.
template <typename Append>
void AppendPlace(std::wstring& out, const SubFolderTable& folders, std::wstring_view path, Append append)
{
   const std::wstring_view subFolder = folders.Find(path);
   if (!subFolder.empty()) {
      append(out, subFolder);
      out += L'/';
   }
   append(out, FileNameOf(path));
}

} // namespace

std::wstring AssetPlace(const SubFolderTable& folders, std::wstring_view path)
{
   std::wstring place;
   AppendPlace(place, folders, path, [](std::wstring& out, std::wstring_view text) { out.append(text); });
   return place;
}

std::wstring DistinctFileName(std::wstring_view name, int n)
{
   std::size_t dot = name.rfind(L'.');
   if (dot == std::wstring_view::npos || dot == 0)
      dot = name.size();
   std::wstring distinct(name.substr(0, dot));
   distinct += L'-';
   for (const char digit : std::to_string(n))
      distinct += static_cast<wchar_t>(digit);
   distinct.append(name.substr(dot));
   return distinct;
}

namespace {

// A character a URL path segment cannot hold as itself: it would start an escape, the query or
// the fragment, the HTML checker refuses it, or a browser's URL parser drops or changes it.
// Characters past ASCII are left to the browser, which encodes them as UTF-8 itself.
bool NeedsEscape(wchar_t c)
{
   switch (c) {
   case L' ':
   case L'"':
   case L'#':
   case L'%':
   case L'<':
   case L'>':
   case L'?':
   case L'\\':
   case L'^':
   case L'`':
   case L'{':
   case L'|':
   case L'}':
   case 0x7F:
      return true;
   default:
      return c >= 0 && c < 0x20;
   }
}

} // namespace

// A plain loop over the characters: the markup writes two URLs per track, and most names hold
// none of these, so the common case is one append of the whole text.
void AppendUrlPath(std::wstring& out, std::wstring_view text, bool firstSegment)
{
   static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
   std::size_t plain = 0; // start of the run not yet copied
   for (std::size_t i = 0; i < text.size(); ++i) {
      const wchar_t c = text[i];
      if (c == L'/')
         firstSegment = false;
      if (!NeedsEscape(c) && !(c == L':' && firstSegment))
         continue;
      out.append(text.substr(plain, i - plain));
      out += L'%';
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
      plain = i + 1;
   }
   out.append(text.substr(plain));
}

void AppendLocalFileUrl(std::wstring& out, std::wstring_view sharedFolder, const SubFolderTable& folders,
                        std::wstring_view path)
{
   out.append(sharedFolder);
   // Without a "/" before it, a ":" in the place would make its first part read as a scheme.
   bool first = sharedFolder.find(L'/') == std::wstring_view::npos;
   AppendPlace(out, folders, path, [&first](std::wstring& url, std::wstring_view text) {
      AppendUrlPath(url, text, first);
      first = false;
   });
}

std::string FilePathOfUrl(std::string_view url)
{
   url = url.substr(0, url.find_first_of("?#"));
   std::string path;
   path.reserve(url.size());
   for (std::size_t i = 0; i < url.size(); ++i) {
      unsigned byte = 0;
      const char* digits = url.data() + i + 1;
      if (url[i] != '%' || i + 2 >= url.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
         path += url[i];
         continue;
      }
      path += static_cast<char>(byte);
      i += 2;
   }
   return path;
}
