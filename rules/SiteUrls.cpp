// Places and URLs of local files (see SiteUrls.h).
#include "rules/SiteUrls.h"

#include "rules/PathRules.h"

#include <charconv>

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

// A plain loop over the characters: the markup writes two URLs per track, and most names hold
// none of the three, so the common case is one append of the whole text.
void AppendUrlPath(std::wstring& out, std::wstring_view text)
{
   std::size_t plain = 0; // start of the run not yet copied
   for (std::size_t i = 0; i < text.size(); ++i) {
      const wchar_t c = text[i];
      if (c != L'%' && c != L'#' && c != L'?')
         continue;
      out.append(text.substr(plain, i - plain));
      out.append(c == L'%' ? L"%25" : c == L'#' ? L"%23" : L"%3F");
      plain = i + 1;
   }
   out.append(text.substr(plain));
}

void AppendLocalFileUrl(std::wstring& out, std::wstring_view sharedFolder, const SubFolderTable& folders,
                        std::wstring_view path)
{
   out.append(sharedFolder);
   AppendPlace(out, folders, path, [](std::wstring& url, std::wstring_view text) { AppendUrlPath(url, text); });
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
