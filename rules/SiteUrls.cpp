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

void AppendUrlPath(std::wstring& out, std::wstring_view text)
{
   for (std::size_t at; (at = text.find_first_of(L"%#?")) != std::wstring_view::npos; text.remove_prefix(at + 1)) {
      out.append(text.substr(0, at));
      out.append(text[at] == L'%' ? L"%25" : text[at] == L'#' ? L"%23" : L"%3F");
   }
   out.append(text);
}

void AppendLocalFileUrl(std::wstring& out, std::wstring_view sharedFolder, const SubFolderTable& folders,
                        std::wstring_view path)
{
   out.append(sharedFolder);
   AppendPlace(out, folders, path, AppendUrlPath);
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
