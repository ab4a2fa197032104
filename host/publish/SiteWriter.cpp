// The host's publishing (see SiteWriter.h). Sections: path rules the host shares with the
// module's contract; checking a site; composing a page; publishing; checking the assets.
#include "host/publish/SiteWriter.h"

#include "PagelatheExtension.h"
#include "host/Command.h"
#include "host/PlayerIdentifier.h"
#include "platform/kernel/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---- Path rules -------------------------------------------------------------------------

std::string Lower(std::string text)
{
   std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
   return text;
}

bool IsUrlText(const std::string& text)
{
   const std::string lower = Lower(text);
   return lower.find("http:") != std::string::npos || lower.find("https:") != std::string::npos;
}

std::string FileNameOf(const std::string& path)
{
   const std::size_t last = path.find_last_of("\\/");
   return last == std::string::npos ? path : path.substr(last + 1);
}

// The sub-folder the folder map gives a file by its extension: the module's rule, so the
// host knows where each copy should have arrived.
std::string SubFolderOf(const std::vector<std::string>& folderMap, const std::string& path)
{
   const std::string name = FileNameOf(path.size() >= 2 && path[1] == ':' ? path.substr(2) : path);
   const std::size_t dot = name.rfind('.');
   if (dot == std::string::npos)
      return {};
   std::string ext = Lower(name.substr(dot));
   ext.erase(std::remove(ext.begin(), ext.end(), '.'), ext.end());
   std::string result;
   for (const std::string& entry : folderMap) {
      const std::string lower = Lower(entry);
      const std::size_t bar = lower.find('|');
      if (lower.substr(0, bar) == ext)
         result = bar == std::string::npos ? std::string() : lower.substr(bar + 1, lower.find('|', bar + 1) - bar - 1);
   }
   return result;
}

// The file a stored path names here: a path in Windows form has its backslashes turned into
// "/" and its drive letter dropped, as the module's own copying does.
std::string LocalPath(std::string path)
{
   if (path.find('\\') != std::string::npos ||
       (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))) {
      if (path.size() >= 2 && path[1] == ':')
         path.erase(0, 2);
      std::replace(path.begin(), path.end(), '\\', '/');
   }
   return path;
}

bool StaysInside(const std::string& relative)
{
   if (relative.empty())
      return true;
   if (relative[0] == '/' || relative.find('\\') != std::string::npos || relative.find(':') != std::string::npos)
      return false;
   for (const fs::path& part : fs::path(relative))
      if (part == "..")
         return false;
   return true;
}

std::string WithSlash(std::string folder)
{
   if (folder.empty() || folder.back() != '/')
      folder += '/';
   return folder;
}

std::string Join(const std::string& subFolder, const std::string& name)
{
   return subFolder.empty() ? name : subFolder + "/" + name;
}

std::string EscapeText(const std::string& text)
{
   std::string out;
   for (char c : text) {
      switch (c) {
      case '&':
         out += "&amp;";
         break;
      case '<':
         out += "&lt;";
         break;
      case '>':
         out += "&gt;";
         break;
      case '"':
         out += "&quot;";
         break;
      default:
         out += c;
      }
   }
   return out;
}

std::string CssString(const std::string& text)
{
   std::string out = "\"";
   for (char c : text) {
      if (c == '"' || c == '\\')
         out += '\\';
      out += c;
   }
   return out + "\"";
}

// Style text as it may stand inside the page's style element: "</" becomes "<\\/", which CSS
// reads as the same two characters, so that a font name such as "</style>" cannot end the
// element and put its remainder into the page as markup.
std::string InStyleElement(std::string css)
{
   for (std::size_t at = css.find("</"); at != std::string::npos; at = css.find("</", at + 3))
      css.insert(at + 1, 1, '\\');
   return css;
}

std::string Utf8(const CString& text)
{
   return text.ToUtf8();
}
CString Wide(const std::string& text)
{
   return CString::FromUtf8(text);
}

std::string Reason()
{
   return std::strerror(errno);
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
   const ReplaceResult written = ReplaceFileContent(path, content.data(), content.size());
   if (!written)
      throw PublishError(path + ": " + written.Message());
}

// ---- Composing a page -------------------------------------------------------------------

constexpr const char* kEol = "\r\n";

struct PlayerTexts {
   const PlacedPlayer* player;
   std::string html, css, head, ready;
   std::vector<std::pair<int, std::string>> breakpointCss;
};

PlayerTexts AskPlayer(const PlacedPlayer& p, const SitePage& page)
{
   CPagelatheExtension& o = *p.object;
   const CString id = Wide(p.id);
   // The main CSS carries the default breakpoint's sizes; every other breakpoint's block then
   // overrides them inside its media query.
   o.LoadBreakpointData(-1, 0);
   PlayerTexts t{&p,
                 Utf8(ReplaceId(o.GetHtml(L""), id)),
                 Utf8(ReplaceId(o.GetCSS(), id)),
                 Utf8(ReplaceId(o.GetHeaderHtml(), id)),
                 Utf8(ReplaceId(o.GetDocumentReadyScript(), id)),
                 {}};
   for (int width : page.breakpoints)
      t.breakpointCss.emplace_back(width, Utf8(ReplaceId(o.GetBreakPointCSS(0, 0, width, 0), id)));
   return t;
}

std::string ComposePage(const SitePage& page, const std::vector<PlayerTexts>& players,
                        const std::vector<std::string>& resourceLinks, const std::vector<std::string>& fonts)
{
   std::string out;
   std::size_t size = 4096;
   for (const PlayerTexts& t : players)
      size += t.html.size() + t.css.size() + t.head.size() + 512;
   out.reserve(size);
   auto line = [&](const std::string& text) { out.append(text).append(kEol); };

   line("<!DOCTYPE html>");
   line("<html lang=\"en\">");
   line("<head>");
   line("<meta charset=\"utf-8\">");
   line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
   line("<title>" + EscapeText(page.title) + "</title>");
   for (const std::string& link : resourceLinks)
      line(link);
   for (const PlayerTexts& t : players)
      out += t.head;

   line("<style>");
   std::string fontStack;
   for (const std::string& font : fonts)
      fontStack += CssString(font) + ", ";
   line("body");
   line("{");
   line("   margin: 0;");
   line("   font-family: " + InStyleElement(fontStack) + "sans-serif;");
   line("}");
   for (const PlayerTexts& t : players) {
      const RECT& r = t.player->rect;
      line("#qz_" + t.player->id);
      line("{");
      line("   position: absolute;");
      line("   left: " + std::to_string(r.left) + "px;");
      line("   top: " + std::to_string(r.top) + "px;");
      line("   width: " + std::to_string(r.right - r.left) + "px;");
      line("   max-width: calc(100% - " + std::to_string(std::max<LONG>(r.left, 0) * 2) + "px);");
      line("   height: " + std::to_string(r.bottom - r.top) + "px;");
      line("}");
      out += InStyleElement(t.css);
   }
   // Wider breakpoints first, so that a narrower one's rules come later and win.
   std::vector<int> widths = page.breakpoints;
   std::sort(widths.begin(), widths.end(), std::greater<>());
   for (int width : widths) {
      line("@media only screen and (max-width: " + std::to_string(width - 1) + "px)");
      line("{");
      for (const PlayerTexts& t : players)
         for (const auto& [w, css] : t.breakpointCss)
            if (w == width)
               out += InStyleElement(css);
      line("}");
   }
   line("</style>");
   for (const PlayerTexts& t : players)
      if (!t.ready.empty())
         out.append("<script type=\"text/javascript\">")
             .append(kEol)
             .append("$(document).ready(function()")
             .append(kEol)
             .append("{")
             .append(kEol)
             .append(t.ready)
             .append("});")
             .append(kEol)
             .append("</script>")
             .append(kEol);
   line("</head>");
   line("<body>");
   for (const PlayerTexts& t : players) {
      line("<div id=\"qz_" + t.player->id + "\">");
      out += t.html;
      line("</div>");
   }
   line("</body>");
   line("</html>");
   return out;
}

// ---- Checking the assets ----------------------------------------------------------------

struct AssetCopy {
   int track;          // from 1
   const char* kind;   // "audio" or "cover"
   std::string source; // as stored
   std::string target; // where the copy should be
};

std::string Describe(const AssetCopy& a, const std::string& id)
{
   return "player " + id + ", track " + std::to_string(a.track) + ": " + a.kind + " file \"" + a.source + "\"";
}

bool SameFile(const struct stat& a, const struct stat& b)
{
   return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Lists what did not arrive where the markup points: missing sources, names that would leave
// the site, failed copies, and files that another track's file of the same name replaced.
void CheckAssets(const PlacedPlayer& p, const PublishSettings& s, const std::string& root,
                 std::vector<std::string>& out)
{
   std::vector<std::pair<int, std::string>> warnings; // by track, listed in track order

   CPagelatheExtension& o = *p.object;
   const int count = o.GetAssetCount();
   const int tracks = count / 2;
   std::vector<AssetCopy> copies;
   for (int i = 0; i < count; ++i) {
      const std::string path = Utf8(o.GetAssetFileName(i));
      AssetCopy a{i % tracks + 1, i < tracks ? "audio" : "cover", path, {}};
      if (path.empty()) {
         if (i < tracks)
            warnings.emplace_back(a.track, "player " + p.id + ", track " + std::to_string(a.track) + ": no audio file");
         continue;
      }
      if (IsUrlText(path))
         continue;
      const std::string name = FileNameOf(path);
      if (name.empty() || name == "." || name == "..") {
         warnings.emplace_back(a.track, Describe(a, p.id) + " was not copied: its name would lead outside the site");
         continue;
      }
      a.target = root + Join(SubFolderOf(s.folderMap, path), name);
      copies.push_back(std::move(a));
   }
   // The copying ran in track order, audio and cover in turn, so of the copies to one target
   // the last whose source could be read is the one there now.
   std::vector<AssetCopy> order = std::move(copies);
   std::stable_sort(order.begin(), order.end(),
                    [](const AssetCopy& x, const AssetCopy& y) { return x.track < y.track; });
   std::vector<struct stat> sources(order.size());
   std::vector<bool> readable(order.size());
   std::map<std::string, std::size_t> last;
   for (std::size_t i = 0; i < order.size(); ++i) {
      readable[i] = ::stat(LocalPath(order[i].source).c_str(), &sources[i]) == 0 && S_ISREG(sources[i].st_mode);
      if (readable[i])
         last[order[i].target] = i;
   }

   for (std::size_t i = 0; i < order.size(); ++i) {
      const AssetCopy& a = order[i];
      if (!readable[i]) {
         warnings.emplace_back(a.track, Describe(a, p.id) + " was not found");
         continue;
      }
      const std::size_t winner = last[a.target];
      if (winner != i) {
         if (!SameFile(sources[i], sources[winner]))
            warnings.emplace_back(a.track, Describe(a, p.id) + " was replaced by track " +
                                               std::to_string(order[winner].track) + "'s file of the same name at " +
                                               a.target);
         continue;
      }
      struct stat target {};
      if (::stat(a.target.c_str(), &target) != 0 ||
          (!SameFile(sources[i], target) && target.st_size != sources[i].st_size))
         warnings.emplace_back(a.track, Describe(a, p.id) + " could not be copied to " + a.target);
   }
   std::stable_sort(warnings.begin(), warnings.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
   for (auto& w : warnings)
      out.push_back(std::move(w.second));
}

} // namespace

// ---- Checking a site --------------------------------------------------------------------

PublishSettings DefaultPublishSettings()
{
   PublishSettings s;
   for (const char* ext : {"mp3", "m4a", "aac", "ogg", "oga", "opus", "wav", "flac", "weba", "webm"})
      s.folderMap.push_back(std::string(ext) + "|media");
   for (const char* ext : {"png", "jpg", "jpeg", "gif", "webp", "svg", "avif"})
      s.folderMap.push_back(std::string(ext) + "|images");
   s.folderMap.push_back("js|scripts");
   s.folderMap.push_back("css|styles");
   s.iconLibraryFolder = "/usr/share/fonts/truetype/";
   s.fontAwesomeFolder = "/usr/share/fonts/truetype/font-awesome/";
   return s;
}

void ValidateSite(const Site& site)
{
   for (const std::string& entry : site.settings.folderMap) {
      const std::size_t bar = entry.find('|');
      const std::string sub =
          bar == std::string::npos ? std::string() : entry.substr(bar + 1, entry.find('|', bar + 1) - bar - 1);
      if (!StaysInside(sub))
         throw PublishError("folder map entry \"" + entry + "\" leads outside the site; give a relative sub-folder");
   }
   if (!StaysInside(site.settings.rootFolder))
      throw PublishError("root folder \"" + site.settings.rootFolder +
                         "\" leads outside the site; give a folder relative to the output folder");
   std::vector<std::string> names, ids;
   for (const SitePage& page : site.pages) {
      if (page.fileName.empty() || page.fileName.find_first_of("/\\") != std::string::npos || page.fileName == "." ||
          page.fileName == "..")
         throw PublishError("page file name \"" + page.fileName + "\" is not a plain file name");
      if (std::find(names.begin(), names.end(), Lower(page.fileName)) != names.end())
         throw PublishError("two pages are named \"" + page.fileName + "\"");
      names.push_back(Lower(page.fileName));
      for (const PlacedPlayer& p : page.players) {
         if (!IsPlayerIdentifier(p.id))
            throw PublishError(PlayerIdentifierProblem(p.id));
         if (std::find(ids.begin(), ids.end(), p.id) != ids.end())
            throw PublishError("two players share the identifier \"" + p.id + "\"");
         ids.push_back(p.id);
      }
   }
}

// ---- Publishing -------------------------------------------------------------------------

PublishResult PublishSite(const Site& site, const PublishOptions& options)
{
   ValidateSite(site);
   const PublishSettings& s = site.settings;
   std::error_code error;
   fs::create_directories(options.outputFolder, error);
   if (error)
      throw PublishError("cannot create output folder " + options.outputFolder + ": " + error.message());
   const std::string out = WithSlash(fs::absolute(options.outputFolder).lexically_normal().string());
   if (!fs::is_directory(out) || ::access(out.c_str(), W_OK | X_OK) != 0)
      throw PublishError("cannot write into output folder " + options.outputFolder + ": " +
                         (fs::is_directory(out) ? Reason() : std::string("not a folder")));
   const std::string root = s.rootFolder.empty() ? std::string() : WithSlash(out + s.rootFolder);
   if (!root.empty()) {
      fs::create_directories(root, error);
      if (error)
         throw PublishError("cannot create root folder " + root + ": " + error.message());
   }

   PublishResult result;
   // The markup names local assets as the shared folder followed by sub-folder and name, the
   // copies land under the root folder (or beside the page): a relative shared folder that does
   // not lead from the pages to that folder gives links that do not resolve.
   if (!IsUrlText(s.sharedFolder) && (s.sharedFolder.empty() || s.sharedFolder[0] != '/')) {
      const fs::path linked = (fs::path(out) / s.sharedFolder).lexically_normal();
      const fs::path copied = fs::path(root.empty() ? out : root).lexically_normal();
      if (WithSlash(linked.string()) != WithSlash(copied.string()))
         result.warnings.push_back("the shared folder \"" + s.sharedFolder + "\" does not lead from the pages to " +
                                   copied.string() + ", where the assets are copied; their links will not resolve");
   }

   CStringArray folderMap;
   for (const std::string& entry : s.folderMap)
      folderMap.Add(Wide(entry));

   int steps = 0;
   for (const SitePage& page : site.pages)
      steps += 1 + static_cast<int>(page.players.size());
   int step = 0;
   auto progress = [&](const std::string& text) {
      if (options.progress)
         options.progress(text, ++step, steps);
   };

   std::map<std::string, bool> resourcesPublished;
   for (const SitePage& page : site.pages) {
      progress("writing " + page.fileName);
      CStringArray resources, fonts;
      std::vector<PlayerTexts> texts;
      for (const PlacedPlayer& p : page.players) {
         CPagelatheExtension& o = *p.object;
         // Everything the texts depend on is handed over before the first text is asked for.
         o.SetPublishFolders(folderMap);
         o.SetRootFolder(Wide(root));
         o.SetSharedFolder(Wide(s.sharedFolder));
         o.SetFontLibraryFolder(Wide(s.iconLibraryFolder), Wide(s.fontAwesomeFolder));
         o.Move(&p.rect);
         texts.push_back(AskPlayer(p, page));
         o.IncludeResource(resources);
         o.IncludeFonts(fonts);
      }

      std::vector<std::string> links;
      for (const CString& r : resources) {
         const std::string name = Utf8(r);
         const std::string href = Join(SubFolderOf(s.folderMap, name), name);
         const std::string ext =
             Lower(name.substr(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.')));
         if (ext == ".css")
            links.push_back("<link rel=\"stylesheet\" href=\"" + EscapeText(href) + "\">");
         else
            links.push_back("<script type=\"text/javascript\" src=\"" + EscapeText(href) + "\"></script>");
         if (resourcesPublished.count(name))
            continue;
         resourcesPublished[name] = true;
         if (name != "jquery-1.12.4.min.js" || options.jqueryFile.empty()) {
            result.warnings.push_back("page " + page.fileName + ": resource \"" + name +
                                      "\" is not one this host supplies");
            continue;
         }
         const std::string sub = SubFolderOf(s.folderMap, name);
         fs::create_directories(out + sub, error);
         const ReplaceResult copied = CopyReplacing(options.jqueryFile, out + href);
         if (!copied)
            throw PublishError(out + href + ": " + copied.Message());
      }
      std::vector<std::string> fontNames;
      for (const CString& f : fonts)
         fontNames.push_back(Utf8(f));

      const std::string pagePath = out + page.fileName;
      WriteWholeFile(pagePath, ComposePage(page, texts, links, fontNames));
      result.pagesWritten.push_back(pagePath);

      for (const PlacedPlayer& p : page.players) {
         progress("copying the files of " + p.id);
         p.object->CopyFiles(Wide(out), L"");
         CheckAssets(p, s, root.empty() ? out : root, result.warnings);
         // The module reports nothing; its two runtime files missing means the page's own
         // folder could not be written.
         for (const char* file : {"plura-music-player.min.js", "plura-music-player.css"}) {
            const std::string path = out + Join(SubFolderOf(s.folderMap, file), file);
            if (!fs::exists(path))
               throw PublishError("cannot write " + path + ": the player's runtime file was not written");
         }
      }
   }
   return result;
}
