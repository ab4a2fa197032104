// The host's publishing (see SiteWriter.h). Sections: text helpers; composing a page; checking
// a site; publishing. The path rules are the module's own (rules/), the asset copies are
// planned and checked in AssetCopies.
#include "host/publish/SiteWriter.h"

#include "PagelatheExtension.h"
#include "host/Command.h"
#include "host/PageFileName.h"
#include "host/PlayerIdentifier.h"
#include "host/publish/Arrival.h"
#include "host/publish/AssetCopies.h"
#include "host/publish/FolderMap.h"
#include "host/publish/OutputFolder.h"
#include "host/publish/PageLayout.h"
#include "host/publish/PublishGuard.h"
#include "host/publish/PublishedNames.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ReplaceFile.h"
#include "rules/CssString.h"
#include "rules/HtmlEscape.h"
#include "rules/PathRules.h"
#include "rules/SiteUrls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Hears of every write into the tree while it lives, and of none after, whichever way the step
// ends.
class CountingCopies {
public:
   CountingCopies(HeldFolder& tree, std::function<void(const HeldFolder::Written&)> observer) : m_tree(tree)
   {
      m_tree.SetWriteObserver(std::move(observer));
   }
   ~CountingCopies() { m_tree.SetWriteObserver(nullptr); }
   CountingCopies(const CountingCopies&) = delete;
   CountingCopies& operator=(const CountingCopies&) = delete;

private:
   HeldFolder& m_tree;
};

// "3 of 300 files, 1.2 of 60.0 MB": how far a player's copying has come.
std::string CopyCounts(const AssetCopies::ToCopy& done, const AssetCopies::ToCopy& all)
{
   char text[96];
   std::snprintf(text, sizeof text, "%d of %d files, %.1f of %.1f MB", std::min(done.files, all.files), all.files,
                 static_cast<double>(std::min(done.bytes, all.bytes)) / 1e6, static_cast<double>(all.bytes) / 1e6);
   return text;
}

} // namespace

namespace {

// ---- Text helpers -----------------------------------------------------------------------

std::string Lower(std::string text)
{
   std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
   return text;
}

std::string Utf8(const CString& text)
{
   return text.ToUtf8();
}
CString Wide(const std::string& text)
{
   return CString::FromUtf8(text);
}
bool IsUrlText(const std::string& text)
{
   return IsUrl(Wide(text));
}

std::string EscapeText(const std::string& text)
{
   return Utf8(EscapeHtml(Wide(text)));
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

// Style text as it may stand inside the page's style element: "</" becomes "<\\/", which CSS
// reads as the same two characters, so that a font name such as "</style>" cannot end the
// element and put its remainder into the page as markup.
std::string InStyleElement(std::string css)
{
   for (std::size_t at = css.find("</"); at != std::string::npos; at = css.find("</", at + 3))
      css.insert(at + 1, 1, '\\');
   return css;
}

std::string Reason()
{
   return std::strerror(errno);
}

// ---- Composing a page -------------------------------------------------------------------

constexpr const char* kEol = "\r\n";

struct PlayerTexts {
   const PlacedPlayer* player;
   std::string html, css, head, ready;
   std::vector<std::pair<int, std::string>> breakpointCss;
};

// The page's breakpoint widths, each once, widest first: a narrower one's rules come later and
// win. Equal widths are one media query; each player's block for a width stands at its index.
std::vector<int> MediaWidths(const SitePage& page)
{
   std::vector<int> widths = page.breakpoints;
   std::sort(widths.begin(), widths.end(), std::greater<>());
   widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
   return widths;
}

PlayerTexts AskPlayer(const PlacedPlayer& p, const std::vector<int>& widths)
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
   for (int width : widths)
      t.breakpointCss.emplace_back(width, Utf8(ReplaceId(o.GetBreakPointCSS(0, 0, width, 0), id)));
   return t;
}

// Head text with each file it links (a stylesheet's href, an external script's src) named once,
// where it is first met; everything else, such as each player's start-up script, stays in order.
std::string LinkingOnce(const std::string& head, std::set<std::string>& named)
{
   static const std::regex fileLink(
       R"re(^\s*<(link\s[^>]*\bhref|script\s[^>]*\bsrc)="([^"]*)"[^>]*>(</script>)?\s*$)re", std::regex::icase);
   std::string out;
   for (std::size_t at = 0; at < head.size();) {
      std::size_t end = head.find('\n', at);
      end = end == std::string::npos ? head.size() : end + 1;
      const std::string line = head.substr(at, end - at);
      std::smatch m;
      bool link = std::regex_match(line, m, fileLink);
      // A script element is a link only when it closes on its line, with nothing inside.
      if (link && (Lower(m[1].str()).rfind("script", 0) == 0) != m[3].matched)
         link = false;
      if (!link || named.insert(m[2].str()).second)
         out += line;
      at = end;
   }
   return out;
}

// ---- The page's layout (PageLayout) as style and script ---------------------------------

using Wide64 = long long;

std::string Px(Wide64 value)
{
   return std::to_string(value) + "px";
}

// The declarations that put a wrapper at a place. A place wider than the viewport's room moves
// left to fit, never narrowed unless the viewport's scroll bar takes the room; the custom
// properties tell the page's script the place it pushes down from.
void PlaceDeclarations(std::string& out, const layout::Box& box)
{
   auto line = [&](const std::string& text) { out.append("   ").append(text).append(kEol); };
   line("left: max(0px, min(" + Px(box.left) + ", calc(100% - " + Px(box.width) + ")));");
   line("top: " + Px(box.top) + ";");
   line("width: " + Px(box.width) + ";");
   line("max-width: 100%;");
   line("height: " + Px(box.height) + ";");
   line("--plura-top: " + Px(box.top) + ";");
   line("--plura-height: " + Px(box.height) + ";");
}

// One viewport range between page breakpoints: [lower, upper), each bound absent when -1 or
// endless; the places in effect there.
struct ViewportRange {
   Wide64 lower = 0;
   Wide64 upper = LLONG_MAX;
   std::vector<layout::Box> places;
};

std::vector<ViewportRange> Ranges(const std::vector<int>& widths, const std::vector<PlayerTexts>& players)
{
   std::vector<ViewportRange> ranges;
   auto placesAt = [&](int breakpoint) {
      std::vector<layout::Box> places;
      for (const PlayerTexts& t : players)
         places.push_back(layout::BoxOf(layout::PlaceAt(t.player->rect, t.player->places, breakpoint)));
      return places;
   };
   ranges.push_back({widths.empty() ? 0 : Wide64{widths.front()}, LLONG_MAX, placesAt(-1)});
   for (std::size_t i = 0; i < widths.size(); ++i) {
      const Wide64 lower = i + 1 < widths.size() ? Wide64{widths[i + 1]} : 0;
      std::vector<layout::Box> places = placesAt(widths[i]);
      // A breakpoint that moves nobody widens the range above it.
      if (places == ranges.back().places)
         ranges.back().lower = lower;
      else
         ranges.push_back({lower, widths[i], std::move(places)});
   }
   return ranges;
}

// Where the players no longer keep their places, they flow in one column in reading order.
void ColumnBlocks(std::string& out, const std::vector<int>& widths, const std::vector<PlayerTexts>& players)
{
   auto line = [&](const std::string& text) { out.append(text).append(kEol); };
   for (const ViewportRange& range : Ranges(widths, players)) {
      const Wide64 upper = std::min(range.upper, layout::ColumnBelow(range.places));
      if (upper <= std::max<Wide64>(range.lower, 1))
         continue;
      std::string query = "@media only screen and ";
      if (range.lower > 0)
         query += "(min-width: " + Px(range.lower) + ") and ";
      line(query + "(max-width: " + Px(upper - 1) + ")");
      line("{");
      line("body");
      line("{");
      line("   display: flex;");
      line("   flex-direction: column;");
      line("}");
      const std::vector<std::size_t> order = layout::ReadingOrder(range.places);
      const std::vector<Wide64> gaps = layout::ColumnGaps(range.places, order);
      for (std::size_t i = 0; i < order.size(); ++i) {
         line("#qz_" + players[order[i]].player->id);
         line("{");
         line("   position: static;");
         line("   order: " + std::to_string(i) + ";");
         line("   width: auto;");
         line("   max-width: none;");
         line("   margin: " + Px(gaps[i]) + " " + Px(layout::kColumnMargin) + " 0;");
         line("}");
      }
      line("}");
   }
}

// A player that renders taller than its place (its wrapper's height is the content's) pushes
// down the players below it whose horizontal span it shares, by as much, keeping their designed
// gap; players beside it stay. Heights change as the players start, fonts and covers arrive and
// the viewport changes, so it runs again on every change of a wrapper's size.
constexpr const char* kPushDownScript[] = {
    "(function()",
    "{",
    "   var wrappers = document.querySelectorAll('body > div[id^=\"qz_\"]');",
    "   function layOut()",
    "   {",
    "      var places = [];",
    "      Array.prototype.forEach.call(wrappers, function(element, index)",
    "      {",
    "         var style = getComputedStyle(element), box = element.getBoundingClientRect();",
    "         if (style.position !== 'absolute') {",
    "            element.style.top = '';",
    "            return;",
    "         }",
    "         var top = parseFloat(style.getPropertyValue('--plura-top')) || 0;",
    "         places.push({ element: element, index: index, top: top, left: box.left, right: box.right,",
    "            bottom: top + (parseFloat(style.getPropertyValue('--plura-height')) || 0), height: box.height });",
    "      });",
    "      places.sort(function(a, b) { return a.top - b.top || a.left - b.left || a.index - b.index; });",
    "      places.forEach(function(b, i)",
    "      {",
    "         b.at = b.top;",
    "         for (var k = 0; k < i; k++) {",
    "            var a = places[k];",
    "            if (a.left < b.right && b.left < a.right)",
    "               b.at = Math.max(b.at, a.at + a.height + Math.max(0, b.top - a.bottom));",
    "         }",
    "         var top = b.at > b.top ? b.at + 'px' : '';",
    "         if (b.element.style.top !== top)",
    "            b.element.style.top = top;",
    "      });",
    "   }",
    "   layOut();",
    "   window.addEventListener('resize', layOut);",
    "   window.addEventListener('load', layOut);",
    "   if (window.ResizeObserver) {",
    "      var observer = new ResizeObserver(layOut);",
    "      Array.prototype.forEach.call(wrappers, function(element) { observer.observe(element); });",
    "   }",
    "})();",
};

std::string ComposePage(const SitePage& page, const std::vector<int>& widths, const std::vector<PlayerTexts>& players,
                        const std::vector<std::string>& resourceLinks, const std::vector<std::string>& fonts)
{
   std::string out;
   std::size_t size = 4096;
   for (const PlayerTexts& t : players) {
      size += t.html.size() + t.css.size() + t.head.size() + 512;
      for (const auto& block : t.breakpointCss)
         size += block.second.size() + 64;
   }
   out.reserve(size);
   auto line = [&](const std::string& text) { out.append(text).append(kEol); };

   line("<!DOCTYPE html>");
   line("<html lang=\"en\">");
   line("<head>");
   line("<meta charset=\"utf-8\">");
   line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
   line("<title>" + EscapeText(page.title) + "</title>");
   std::set<std::string> named;
   for (const std::string& link : resourceLinks)
      out += LinkingOnce(link + kEol, named);
   for (const PlayerTexts& t : players)
      out += LinkingOnce(t.head, named);

   line("<style>");
   std::string fontStack;
   for (const std::string& font : fonts)
      fontStack += Utf8(CssString(Wide(font))) + ", ";
   line("body");
   line("{");
   line("   margin: 0;");
   line("   font-family: " + InStyleElement(fontStack) + "sans-serif;");
   line("}");
   for (const PlayerTexts& t : players) {
      line("#qz_" + t.player->id);
      line("{");
      line("   position: absolute;");
      PlaceDeclarations(out, layout::BoxOf(t.player->rect));
      line("}");
      out += InStyleElement(t.css);
   }
   for (std::size_t i = 0; i < widths.size(); ++i) {
      const int width = widths[i];
      line("@media only screen and (max-width: " + std::to_string(Wide64{width} - 1) + "px)");
      line("{");
      for (const PlayerTexts& t : players) {
         out += InStyleElement(t.breakpointCss[i].second);
         for (const layout::BreakpointPlace& place : t.player->places)
            if (place.breakpoint == width) {
               line("#qz_" + t.player->id);
               line("{");
               PlaceDeclarations(out, layout::BoxOf(place.rect));
               line("}");
               break;
            }
      }
      line("}");
   }
   ColumnBlocks(out, widths, players);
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
   if (players.size() > 1) {
      line("<script type=\"text/javascript\">");
      for (const char* text : kPushDownScript)
         line(text);
      line("</script>");
   }
   line("</body>");
   line("</html>");
   return out;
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

void CheckPublishFolders(const PublishSettings& settings)
{
   for (const std::string& entry : settings.folderMap)
      if (!StaysInside(Utf8(CString(SubFolderTable::EntrySubFolder(Wide(entry).str())))))
         throw PublishError("folder map entry \"" + entry + "\" leads outside the site; give a relative sub-folder");
   if (!StaysInside(settings.rootFolder))
      throw PublishError("root folder \"" + settings.rootFolder +
                         "\" leads outside the site; give a folder relative to the output folder");
}

// A project written elsewhere may hold identifiers the page cannot use; the user's way out.
constexpr const char* kRenameAdvice = "; give the player another with pagelathe rename";

void ValidateSite(const Site& site)
{
   CheckPublishFolders(site.settings);
   // Sets, since a site may hold thousands of players.
   std::set<std::string> names, ids;
   for (const SitePage& page : site.pages) {
      if (!IsPageFileName(page.fileName))
         throw PublishError(PageFileNameProblem(page.fileName) + "; give the page another with pagelathe pages");
      if (!names.insert(Lower(page.fileName)).second)
         throw PublishError("two pages are named \"" + page.fileName + "\"");
      for (const PlacedPlayer& p : page.players) {
         if (!IsPlayerIdentifier(p.id))
            throw PublishError("page " + page.fileName + ": " + PlayerIdentifierProblem(p.id) + kRenameAdvice);
         if (!ids.insert(p.id).second)
            throw PublishError("two players share the identifier \"" + p.id + "\"" + kRenameAdvice);
      }
   }
}

// ---- Publishing -------------------------------------------------------------------------

namespace {

constexpr const char* kRuntimeFiles[] = {"plura-music-player.min.js", "plura-music-player.css"};
constexpr const char* kJquery = "jquery-1.12.4.min.js";

// The first local audio or cover file of the site as stored, or empty.
std::string FirstLocalFile(const Site& site)
{
   for (const SitePage& page : site.pages)
      for (const PlacedPlayer& p : page.players)
         for (int i = 0; i < p.object->GetAssetCount(); ++i) {
            const CString path = p.object->GetAssetFileName(i);
            if (!path.IsEmpty() && !IsUrl(path))
               return Utf8(path);
         }
   return {};
}

// The markup names a local file by the shared folder followed by its place, and the copy lands
// at that place below the copy root: a relative shared folder must lead from the pages to the
// copy root, as a prefix, or every such link is dead. Checked on the site's first local file
// (or a stand-in name), since every file's place follows the shared folder the same way.
void CheckSharedFolder(const Site& site, const std::string& out, const std::string& copyRoot, const FolderMap& folders,
                       std::vector<std::string>& warnings)
{
   const std::string& shared = site.settings.sharedFolder;
   if (IsUrlText(shared) || (!shared.empty() && shared[0] == '/'))
      return;
   const std::string example = FirstLocalFile(site);
   const std::string file = example.empty() ? "a.mp3" : example;
   std::wstring url;
   AppendLocalFileUrl(url, Wide(shared).str(), folders.Table(), Wide(file).str());
   const std::string link = Utf8(CString(std::move(url)));
   const std::string named = (fs::path(out) / FilePathOfUrl(link)).lexically_normal().string();
   const std::string copied = (fs::path(copyRoot) / folders.Place(file)).lexically_normal().string();
   if (named != copied)
      warnings.push_back("the shared folder \"" + shared + "\" does not lead from the pages to " + copyRoot +
                         ", where the assets are copied: a page names " +
                         (example.empty() ? std::string("a file") : "\"" + example + "\"") + " as \"" + link +
                         "\", which is " + named + ", but the file is copied to " + copied +
                         "; their links will not resolve");
}

} // namespace

namespace {

// A page of the site on its way out: composed first, written last.
struct PageOut {
   const SitePage* page;
   std::string content;
   // Per player, the tracks its published names changed, as they were: put back once the
   // player's files are copied.
   std::vector<std::vector<std::pair<int, CString>>> renamedTracks;
   bool filesMissing = false; // a file it links did not arrive
};

// The descriptor of the folder of a path below the output folder (made when missing) and the
// file's name there; PublishError when the folder cannot be held.
int FolderFor(OutputFolder& output, const std::string& path, std::string& name)
{
   std::string folder;
   output.Tree().Split(path, folder, name);
   return output.Folder(folder);
}

} // namespace

PublishResult PublishSite(const Site& site, const PublishOptions& options)
{
   ValidateSite(site);
   const PublishSettings& s = site.settings;
   std::error_code error;
   fs::create_directories(options.outputFolder, error);
   if (error)
      throw PublishError("cannot create output folder " + options.outputFolder + ": " + error.message());
   const std::string out = WithTrailingSlash(fs::absolute(options.outputFolder).lexically_normal().string());
   OutputFolder output(out, options.outputFolder);
   const std::string root = s.rootFolder.empty() ? std::string() : WithTrailingSlash(out + s.rootFolder);
   const FolderMap folders(s.folderMap);
   // Every folder the site writes into: the root folder, and each mapped sub-folder below the
   // pages' folder (runtime files, jQuery) and below the root folder (assets).
   std::vector<std::string> writtenFolders{s.rootFolder};
   for (const std::string& entry : s.folderMap) {
      const std::string place = folders.Place("x." + entry.substr(0, entry.find('|')));
      const std::string sub = place.substr(0, place.rfind('/') == std::string::npos ? 0 : place.rfind('/'));
      writtenFolders.push_back(sub);
      writtenFolders.push_back(s.rootFolder.empty() ? sub : WithTrailingSlash(s.rootFolder) + sub);
   }
   output.HoldSubFolders(writtenFolders);
   // What killed publishes left, before this one leaves its own.
   output.RemoveLeftTemporaries();
   if (!root.empty())
      output.Folder(s.rootFolder);
   const std::string copyRoot = root.empty() ? out : root;

   PublishResult result;
   CheckSharedFolder(site, out, copyRoot, folders, result.warnings);

   // Known before anything is written: the host's own files, and every input of the publish.
   PublishGuard guard;
   for (const SitePage& page : site.pages)
      guard.AddHostFile(out + page.fileName, "the page " + page.fileName);
   guard.AddHostFile(out + folders.Place(kJquery), "jQuery");
   for (const char* file : kRuntimeFiles)
      guard.AddHostFile(out + folders.Place(file), std::string("the player's runtime file ") + file);
   guard.AddInput(options.projectFile, "the project file " + options.projectFile);
   guard.AddInput(options.jqueryFile, "the host's jQuery " + options.jqueryFile);
   for (const SitePage& page : site.pages)
      for (const PlacedPlayer& p : page.players)
         AssetCopies::ProtectSources(p, guard);
   // Two different files never share a place; a case that cannot be kept apart stops here.
   const PublishedNames names(site, folders, copyRoot, guard);
   // A write onto an input is refused; the rest of the publish goes on. Looked at through the
   // output folder's descriptors.
   auto inputAt = [&](const std::string& path) -> const std::string* {
      std::string name;
      struct stat standing {};
      bool found = false;
      const int folder = output.FolderOf(path, name);
      LookAt(folder, name, standing, found);
      return found ? guard.InputOf(folder, name, standing) : nullptr;
   };
   auto refused = [&](const std::string& what, const std::string& path) {
      const std::string* input = inputAt(path);
      if (input)
         result.errors.push_back(what + " was not written: " + path + " is " + *input + ", which it would overwrite");
      return input != nullptr;
   };

   CStringArray folderMap;
   for (const std::string& entry : s.folderMap)
      folderMap.Add(Wide(entry));

   int steps = 0;
   for (const SitePage& page : site.pages)
      steps += 2 + static_cast<int>(page.players.size());
   int step = 0;
   auto progress = [&](const std::string& text) {
      if (options.progress)
         options.progress(text, ++step, steps);
   };
   auto copyProgress = [&](const std::string& text) { options.copyProgress(text, step, steps); };

   // One generation: every page composed, then every file the pages link (jQuery, the runtime
   // files, the assets), and only then the pages, each once all it links has arrived. A publish
   // stopped at any point leaves each page, the previous or the new, with its files whole.
   std::vector<PageOut> pages;
   std::map<std::string, bool> resourcesPublished;
   std::vector<std::pair<std::string, HeldFolder::Written>> jqueryCopies;
   for (const SitePage& page : site.pages) {
      progress("composing " + page.fileName);
      CStringArray resources, fonts;
      const std::vector<int> widths = MediaWidths(page);
      std::vector<PlayerTexts> texts;
      std::vector<std::vector<std::pair<int, CString>>> renamedTracks; // per player, as before naming
      for (const PlacedPlayer& p : page.players) {
         CPagelatheExtension& o = *p.object;
         // Everything the texts depend on is handed over before the first text is asked for.
         o.SetPublishFolders(folderMap);
         o.SetRootFolder(PathText(root));
         o.SetSharedFolder(Wide(s.sharedFolder));
         o.SetFontLibraryFolder(Wide(s.iconLibraryFolder), Wide(s.fontAwesomeFolder));
         o.Move(&p.rect);
         renamedTracks.push_back(names.Apply(p));
         texts.push_back(AskPlayer(p, widths));
         o.IncludeResource(resources);
         o.IncludeFonts(fonts);
      }

      std::vector<std::string> links;
      for (const CString& r : resources) {
         const std::string name = Utf8(r);
         const std::string place = folders.Place(name);
         std::wstring url;
         AppendUrlPath(url, Wide(place).str());
         const std::string href = EscapeText(Utf8(CString(std::move(url))));
         const std::string ext =
             Lower(name.substr(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.')));
         if (ext == ".css")
            links.push_back("<link rel=\"stylesheet\" href=\"" + href + "\">");
         else
            links.push_back("<script type=\"text/javascript\" src=\"" + href + "\"></script>");
         if (resourcesPublished.count(name))
            continue;
         resourcesPublished[name] = true;
         if (name != kJquery || options.jqueryFile.empty()) {
            result.warnings.push_back("page " + page.fileName + ": resource \"" + name +
                                      "\" is not one this host supplies");
            continue;
         }
         const std::string target = out + place;
         std::string file;
         const int folder = FolderFor(output, target, file);
         struct stat standing {};
         bool found = false;
         LookAt(folder, file, standing, found);
         // A copy already in place (the same size and time, as for the assets) is left as it is.
         const struct stat* source = guard.StatusOf(options.jqueryFile);
         if ((found && source && S_ISREG(standing.st_mode) &&
              (PublishGuard::SameFile(*source, standing) || SameSizeAndTime(*source, standing))) ||
             refused("jQuery", target))
            continue;
         HeldFolder::Written copy;
         copy.copy = true;
         copy.result = CopyReplacingAt(options.jqueryFile, folder, file, out + fs::path(place).parent_path().string(),
                                       kRegenerableOutput, &copy.source);
         if (!copy.result)
            throw PublishError(target + ": " + copy.result.Message());
         jqueryCopies.emplace_back(target, std::move(copy));
      }
      std::vector<std::string> fontNames;
      for (const CString& f : fonts)
         fontNames.push_back(Utf8(f));
      pages.push_back({&page, ComposePage(page, widths, texts, links, fontNames), std::move(renamedTracks)});
   }

   std::set<std::string> runtimeRefused;
   for (PageOut& pageOut : pages) {
      std::size_t playerIndex = 0;
      for (const PlacedPlayer& p : pageOut.page->players) {
         progress("copying the files of " + p.id);
         const std::size_t errorsBefore = result.errors.size();
         AssetCopies assets(p, folders, copyRoot, guard, names, output);
         const AssetCopies::ToCopy toCopy = assets.Pending();
         AssetCopies::ToCopy copied;
         const std::string copying = "copying the files of " + p.id;
         std::optional<CountingCopies> counting;
         if (options.copyProgress && toCopy.files > 0)
            counting.emplace(output.Tree(), [&](const HeldFolder::Written& written) {
               if (!written.copy || !written.result)
                  return;
               ++copied.files;
               copied.bytes += static_cast<std::uint64_t>(written.source.opened.st_size);
               copyProgress(copying + ": " + CopyCounts(copied, toCopy));
            });
         std::vector<std::pair<std::string, FileBefore>> runtimeFiles;
         std::vector<const char*> runtimeKept; // runtime files whose place is an input
         for (const char* file : kRuntimeFiles) {
            const std::string path = out + folders.Place(file);
            std::string name;
            struct stat standing {};
            bool found = false;
            const int folder = output.FolderOf(path, name);
            runtimeFiles.emplace_back(path, LookAt(folder, name, standing, found));
            if (found && guard.InputOf(folder, name, standing))
               runtimeKept.push_back(file);
         }
         assets.Withhold();
         if (runtimeKept.empty()) {
            p.object->CopyFiles(PathText(out), L"");
         } else {
            // The module writes its runtime files into the page folder it is given: it is given a
            // private folder inside the output instead, the assets still go to the copy root, and
            // only the runtime files that overwrite no input are moved into place.
            const std::string scratchName = TemporaryNameFor("plura");
            int top = output.Folder("");
            if (::mkdirat(top, scratchName.c_str(), 0700) != 0)
               throw PublishError("cannot create a folder in " + out + ": " + Reason());
            // Held locked while in use, so that no other publish takes it for a leftover.
            const int held = ::openat(top, scratchName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (held >= 0)
               ::flock(held, LOCK_EX | LOCK_NB);
            const std::string scratch = out + scratchName + "/";
            p.object->SetRootFolder(PathText(copyRoot));
            p.object->CopyFiles(PathText(scratch), L"");
            p.object->SetRootFolder(PathText(root));
            for (const char* file : kRuntimeFiles) {
               const std::string place = folders.Place(file);
               if (std::find(runtimeKept.begin(), runtimeKept.end(), file) != runtimeKept.end()) {
                  if (runtimeRefused.insert(file).second)
                     refused(std::string("the player's runtime file ") + file, out + place);
                  continue;
               }
               std::string name, from;
               const int to = FolderFor(output, out + place, name);
               const int made = output.FolderOf(scratch + place, from);
               if (made < 0 || ::renameat(made, from.c_str(), to, name.c_str()) != 0)
                  throw PublishError("cannot write " + out + place + ": " + Reason());
               // What the module's write left is now at the file's own place.
               std::string written, relative;
               output.Tree().Relative(scratch + place, written);
               output.Tree().Relative(out + place, relative);
               if (const HeldFolder::Written* w = output.Tree().WriteAt(written))
                  output.Tree().Record(relative, *w);
            }
            if (held >= 0)
               ::close(held);
            RemoveLeftTemporaries(top);
         }
         assets.CopyRenamed();
         counting.reset();
         assets.Restore();
         for (const auto& [track, text] : pageOut.renamedTracks[playerIndex++])
            p.object->m_Tracks[track] = text;
         assets.Check(result.warnings, result.errors);
         ++result.players;
         result.tracksCopied += assets.TracksCopied();
         result.tracksAtWebAddresses += assets.TracksAtWebAddresses();
         result.copiesSkipped += assets.CopiesSkipped();
         // The module reports nothing but writes its two runtime files every time: one missing,
         // or the older one still in place, means its folder could not be written.
         for (const auto& [path, before] : runtimeFiles) {
            if (runtimeRefused.count(fs::path(path).filename().string()))
               continue;
            std::string name, relative;
            struct stat standing {};
            bool found = false;
            const FileBefore now = LookAt(output.FolderOf(path, name), name, standing, found);
            output.Tree().Relative(path, relative);
            const HeldFolder::Written* written = output.Tree().WriteAt(relative);
            if (!found || !S_ISREG(standing.st_mode) || StillThere(now, before))
               result.errors.push_back(path + ": the player's runtime file was not written" +
                                       (written && !written->result ? ": " + written->result.Message() : "") +
                                       (before.existed ? " (an older one stays)" : ""));
         }
         pageOut.filesMissing = pageOut.filesMissing || result.errors.size() != errorsBefore;
      }
   }

   // What arrived is compared with what was written: jQuery, then each page once it is up.
   for (const auto& [path, copy] : jqueryCopies) {
      std::string name;
      const int folder = output.FolderOf(path, name);
      struct stat now {};
      bool found = false;
      const FileBefore standing = LookAt(folder, name, now, found);
      const bool vouched = found && !standing.link && Vouched(copy, now, guard.StatusOf(options.jqueryFile));
      if (!vouched && !SameContent(options.jqueryFile, folder, name))
         result.errors.push_back(path + ": does not hold the host's jQuery 1.12.4");
   }
   const bool jqueryMissing = std::any_of(result.errors.begin(), result.errors.end(), [](const std::string& e) {
      return e.find("does not hold the host's jQuery") != std::string::npos;
   });
   bool moved = false;
   for (PageOut& pageOut : pages) {
      const SitePage& page = *pageOut.page;
      progress("writing " + page.fileName);
      // A page goes up only while the folders it links into are those its files went to.
      if (!moved) {
         std::vector<std::string> gone;
         output.CheckFoldersInPlace(gone);
         result.errors.insert(result.errors.end(), gone.begin(), gone.end());
         moved = !gone.empty();
      }
      const std::string pagePath = out + page.fileName;
      if (moved || refused("the page " + page.fileName, pagePath))
         continue;
      if (pageOut.filesMissing || jqueryMissing) {
         result.errors.push_back("the page " + page.fileName +
                                 " was not written, since files it links did not arrive (see above); the "
                                 "previous page stays");
         continue;
      }
      std::string name;
      const int folder = FolderFor(output, pagePath, name);
      const ReplaceResult written = ReplaceFileContentAt(
          folder, name, out, [&](int fd) { return WriteAll(fd, pageOut.content.data(), pageOut.content.size()); },
          kRegenerableOutput);
      if (!written)
         throw PublishError(pagePath + ": " + written.Message());
      result.pagesWritten.push_back(pagePath);
      struct stat now {};
      bool found = false;
      const FileBefore standing = LookAt(folder, name, now, found);
      HeldFolder::Written record;
      record.result = written;
      if (!(found && !standing.link && Vouched(record, now)) && !HoldsContent(folder, name, pageOut.content))
         result.errors.push_back(pagePath + ": the page does not hold what was written");
   }
   return result;
}
