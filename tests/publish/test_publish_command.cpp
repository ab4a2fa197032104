// pagelathe publish end to end: the default site is published, its page parsed, and every
// file it names is found in the output folder.
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Tag {
   std::string name;                              // lower case; "/div" for an end tag
   std::map<std::string, std::string> attributes; // values as written
   bool selfClosed = false;                       // "<path ... />" inside inline SVG
};

// A small tokenizer for the markup the host and the module write: tags with double-quoted
// attributes, text between them; script and style contents are skipped.
std::vector<Tag> ParseTags(const std::string& html, std::string& error)
{
   std::vector<Tag> tags;
   std::size_t i = 0;
   while ((i = html.find('<', i)) != std::string::npos) {
      if (html.compare(i, 4, "<!--") == 0) {
         i = html.find("-->", i);
         continue;
      }
      const std::size_t end = html.find('>', i);
      if (end == std::string::npos) {
         error = "unterminated tag at " + std::to_string(i);
         return tags;
      }
      const std::string body = html.substr(i + 1, end - i - 1);
      static const std::regex nameRe(R"(^(/?[!A-Za-z][A-Za-z0-9]*))");
      static const std::regex attrRe(R"attr(\s+([a-zA-Z-]+)(?:="([^"]*)")?)attr");
      std::smatch m;
      if (!std::regex_search(body, m, nameRe)) {
         error = "bad tag <" + body + ">";
         return tags;
      }
      Tag tag{m[1].str(), {}, !body.empty() && body.back() == '/'};
      std::transform(tag.name.begin(), tag.name.end(), tag.name.begin(), ::tolower);
      const std::string rest = body.substr(m[1].length());
      for (auto it = std::sregex_iterator(rest.begin(), rest.end(), attrRe); it != std::sregex_iterator(); ++it)
         tag.attributes[(*it)[1].str()] = (*it)[2].str();
      tags.push_back(tag);
      i = end + 1;
      if (tag.name == "script" || tag.name == "style") {
         i = html.find("</" + tag.name + ">", i);
         if (i == std::string::npos) {
            error = "unclosed " + tag.name;
            return tags;
         }
      }
   }
   return tags;
}

// Start and end tags pair up; void elements have no end tag.
std::string CheckNesting(const std::vector<Tag>& tags)
{
   static const std::set<std::string> voids = {"!doctype", "meta", "link", "img", "input", "br"};
   std::vector<std::string> open;
   for (const Tag& t : tags) {
      if (voids.count(t.name) || t.selfClosed)
         continue;
      if (t.name[0] != '/') {
         open.push_back(t.name);
         continue;
      }
      if (open.empty() || open.back() != t.name.substr(1))
         return "unexpected " + t.name + " (open: " + (open.empty() ? "none" : open.back()) + ")";
      open.pop_back();
   }
   return open.empty() ? std::string() : "unclosed " + open.back();
}

std::string Unescape(std::string text)
{
   for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
      for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
         text.replace(at, entity.size(), ch);
   return text;
}

TEST(PublishCommand, DefaultSitePageIsCompleteAndSelfContained)
{
   TempFolder temp;
   WriteFile(temp / "site/notes.txt", "my own file");
   const CommandResult r = Pagelathe("publish -o '" + (temp / "site") + "'", true);
   ASSERT_EQ(r.status, 0) << r.out;
   EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
   EXPECT_EQ(ReadFile(temp / "site/notes.txt"), "my own file");
   EXPECT_NE(r.out.find("pagelathe: published 1 page, 1 player: 5 tracks copied, 0 tracks left as web addresses "
                        "(not checked), 0 warnings\n"),
             std::string::npos)
       << r.out;

   const std::string html = ReadFile(temp / "site/index.html");
   ASSERT_FALSE(html.empty());
   EXPECT_EQ(html.rfind("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0), 0u);
   EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
   EXPECT_NE(html.find("<title>Plura Music Player</title>"), std::string::npos);
   EXPECT_EQ(html.find("$ID$"), std::string::npos);
   EXPECT_NE(html.find("var player1 = new PluraMusicPlayer('#player1');"), std::string::npos);
   EXPECT_NE(html.find("font-family: \"Arial\", sans-serif;"), std::string::npos);
   // The player's main CSS, then each breakpoint's block inside its media query.
   const std::size_t mainCss = html.find("#player1 .plura-main\r\n{");
   const std::size_t media = html.find("@media only screen and (max-width: 767px)\r\n{\r\n#player1\r\n{");
   EXPECT_NE(mainCss, std::string::npos);
   EXPECT_NE(media, std::string::npos);
   EXPECT_LT(mainCss, media);

   std::string error;
   const std::vector<Tag> tags = ParseTags(html, error);
   ASSERT_EQ(error, "");
   EXPECT_EQ(CheckNesting(tags), "");

   std::vector<std::string> scripts;
   std::set<std::string> named; // local files the page names
   bool playerInsideWrapper = false;
   for (std::size_t i = 0; i < tags.size(); ++i) {
      const Tag& t = tags[i];
      if (t.name == "script" && t.attributes.count("src"))
         scripts.push_back(t.attributes.at("src"));
      for (const char* a : {"src", "href", "data-url", "data-cover"})
         if (t.attributes.count(a) && !t.attributes.at(a).empty())
            named.insert(Unescape(t.attributes.at(a)));
      if (t.name == "div" && t.attributes.count("id") && t.attributes.at("id") == "qz_player1" && i + 1 < tags.size())
         playerInsideWrapper = tags[i + 1].name == "div" && tags[i + 1].attributes.count("id") &&
                               tags[i + 1].attributes.at("id") == "player1";
   }
   EXPECT_TRUE(playerInsideWrapper);
   // jQuery first, then the runtime that needs it.
   EXPECT_EQ(scripts, (std::vector<std::string>{"scripts/jquery-1.12.4.min.js", "scripts/plura-music-player.min.js"}));
   EXPECT_EQ(named.size(), 13u); // 5 tracks, 5 covers, stylesheet, runtime, jQuery
   for (const std::string& file : named) {
      EXPECT_EQ(file.find(':'), std::string::npos) << file << " is not a local relative path";
      EXPECT_TRUE(fs::is_regular_file(temp / ("site/" + file))) << file;
   }
   EXPECT_NE(ReadFile(temp / "site/scripts/jquery-1.12.4.min.js").find("jQuery v1.12.4"), std::string::npos);

   // Publishing again over the same folder gives the same page and keeps every file.
   ASSERT_EQ(Pagelathe("publish -o '" + (temp / "site") + "'").status, 0);
   EXPECT_EQ(ReadFile(temp / "site/index.html"), html);
   EXPECT_EQ(ReadFile(temp / "site/notes.txt"), "my own file");
}

TEST(PublishCommand, OutputThatCannotBeWrittenIsAnError)
{
   TempFolder temp;
   WriteFile(temp / "file", "x");
   fs::create_directories(temp / "locked");
   ::chmod((temp / "locked").c_str(), 0500);
   struct Case {
      std::string out;
      const char* text;
   } const cases[] = {
       {temp / "file/site", "cannot create output folder"},
       {temp / "file", "cannot create output folder"},
   };
   for (const Case& c : cases) {
      const CommandResult r = Pagelathe("publish -o '" + c.out + "'", true);
      EXPECT_EQ(r.status, 1) << c.out;
      EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
   }
   if (::geteuid() != 0) { // root writes anywhere
      const CommandResult r = Pagelathe("publish -o '" + (temp / "locked") + "'", true);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
   }
   ::chmod((temp / "locked").c_str(), 0700);
}

// A new project plays the module's default web addresses; the summary says that nothing was copied.
TEST(PublishCommand, SummaryOfANewProjectCountsWebAddresses)
{
   TempFolder temp;
   ASSERT_EQ(Pagelathe("new '" + (temp / "p.plp") + "'").status, 0);
   const CommandResult r = Pagelathe("publish '" + (temp / "p.plp") + "' -o '" + (temp / "site") + "'", true);
   EXPECT_EQ(r.status, 0);
   EXPECT_NE(r.out.find("published 1 page, 1 player: 0 tracks copied, 5 tracks left as web addresses (not checked), "
                        "0 warnings\n"),
             std::string::npos)
       << r.out;
   // -q leaves the pages written and says nothing more when all went well.
   const CommandResult quiet = Pagelathe("publish -q '" + (temp / "p.plp") + "' -o '" + (temp / "site") + "'", true);
   EXPECT_EQ(quiet.status, 0);
   EXPECT_EQ(quiet.out, temp / "site/index.html\n");
}

TEST(PublishCommand, HelpAndUsage)
{
   const std::string help = Pagelathe("publish --help").out;
   EXPECT_NE(help.find("usage: pagelathe publish [OPTION...] [PROJECT]\n"), std::string::npos) << help;
   EXPECT_NE(help.find("  -o, --output DIR "), std::string::npos) << help;
   EXPECT_EQ(Pagelathe("publish -o").status, 2);
   EXPECT_EQ(Pagelathe("publish a b").status, 2);
}

} // namespace

namespace {

// A project made with the host's own commands: local tracks in POSIX and Windows form, one
// missing, one whose name would leave the site; the page is published with warnings.
TEST(PublishCommand, ProjectWithLocalAssetsWarnsOfWhatDidNotArrive)
{
   TempFolder temp;
   WriteFile(temp / "project/music/Song One.mp3", std::string(3000, 's'));
   WriteFile(temp / "project/art/Cover.PNG", "png");
   std::string windows = "C:" + (temp / "project/music/Other.mp3");
   for (char& c : windows)
      if (c == '/')
         c = '\\';
   WriteFile(temp / "project/music/Other.mp3", "other");
   WriteFile(temp / "project/missing.mp3", "gone before publishing");
   const std::string file = "'" + (temp / "project/site.plp") + "'";
   ASSERT_EQ(Pagelathe("new " + file).status, 0);
   for (int i = 0; i < 5; ++i)
      ASSERT_EQ(Pagelathe("tracks " + file + " remove 1").status, 0);
   // Typed from the project's folder, as paths on a command line are.
   for (const std::string& add : {std::string("'music/Song One.mp3' --title 'Rock & Roll' --image art/Cover.PNG"),
                                  "'" + windows + "' --title Win", std::string("missing.mp3 --title Gone"),
                                  std::string("'C:\\x\\..' --title Dots"), std::string("https://example.com/a.mp3")})
      ASSERT_EQ(
          RunCommand("cd '" + (temp / "project") + "' && '" + PAGELATHE_EXE + "' tracks site.plp add " + add).status, 0)
          << add;

   std::filesystem::remove(temp / "project/missing.mp3");
   const std::string out = temp / "out";
   const CommandResult r = Pagelathe("publish " + file + " -o '" + out + "'", true);
   EXPECT_EQ(r.status, 0) << r.out;
   EXPECT_NE(r.out.find("warning: player player1, track 3: audio file \"" + (temp / "project/missing.mp3") +
                        "\" was not found"),
             std::string::npos)
       << r.out;
   EXPECT_NE(r.out.find("warning: player player1, track 4: audio file \"C:\\x\\..\" was not copied"), std::string::npos)
       << r.out;
   EXPECT_EQ(r.out.find("track 1"), std::string::npos) << r.out;
   EXPECT_EQ(r.out.find("track 2"), std::string::npos) << r.out;
   EXPECT_EQ(r.out.find("track 5"), std::string::npos) << r.out;
   EXPECT_NE(r.out.find("published 1 page, 1 player: 2 tracks copied, 1 track left as a web address (not checked), "
                        "2 warnings\n"),
             std::string::npos)
       << r.out;

   const std::string html = ReadFile(out + "/index.html");
   const std::pair<std::string, std::string> named[] = {{"media/Song%20One.mp3", "media/Song One.mp3"},
                                                        {"media/Other.mp3", "media/Other.mp3"},
                                                        {"images/Cover.PNG", "images/Cover.PNG"}}; // the link, the file
   for (const auto& [url, place] : named) {
      EXPECT_NE(html.find("\"" + url + "\""), std::string::npos) << url;
      EXPECT_TRUE(fs::is_regular_file(out + "/" + place)) << place;
   }
   EXPECT_NE(html.find("data-title=\"Rock &amp; Roll\""), std::string::npos);
   EXPECT_EQ(ReadFile(out + "/media/Other.mp3"), "other");
   EXPECT_EQ(ReadFile(out + "/media/Song One.mp3").size(), 3000u);
   // The publish left the project's own files as they were.
   EXPECT_EQ(ReadFile(temp / "project/art/Cover.PNG"), "png");
}

} // namespace

namespace {

// An output folder whose name is not UTF-8 is used as the bytes typed: the site lands in exactly
// that folder, with no sibling named by a replacement character.
TEST(PublishCommand, OutputFolderIsTheBytesTyped)
{
   TempFolder temp;
   const std::string out = temp / "site\xff";
   const CommandResult r = Pagelathe("publish -o '" + out + "'", true);
   EXPECT_EQ(r.status, 0) << r.out;
   for (const char* file : {"index.html", "media/demo-01.mp3", "images/cover-01.png", "scripts/jquery-1.12.4.min.js",
                            "scripts/plura-music-player.min.js", "styles/plura-music-player.css"})
      EXPECT_TRUE(fs::is_regular_file(out + "/" + file)) << file;
   EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

} // namespace

namespace {

// Every character a URL path segment cannot hold as itself, in the names of local files: the
// published page names each by a link that the Nu HTML checker accepts and that leads to the
// file's copy. ("|" separates a track's fields and "\" a path's folders, so no file name holds
// them; the URL rule for them is tested on its own.)
TEST(PublishCommand, LinksToEveryKindOfNameAreValidAndLeadToTheFiles)
{
   TempFolder temp;
   const std::vector<std::string> names = {"sp ace.mp3",  "tab\there.mp3", "line\nfeed.mp3",  "car\rriage.mp3",
                                           "quo\"te.mp3", "<angle>.mp3",   "car^et.mp3",      "back`tick.mp3",
                                           "{brace}.mp3", "ctl\x01.mp3",   "del\x7f.mp3",     "100%.mp3",
                                           "#hash.mp3",   "why?.mp3",      "caf\xc3\xa9.mp3", "ab:c.aiff",
                                           "a:b.aiff",    "plain.aiff",    "cover art.png"};
   const std::string file = "'" + (temp / "site.plp") + "'";
   ASSERT_EQ(Pagelathe("new " + file + " && '" + PAGELATHE_EXE + "' tracks " + file + " clear").status, 0);
   WriteFile(temp / "cover art.png", "png");
   for (const std::string& name : names) {
      if (name.ends_with(".png"))
         continue;
      WriteFile(temp / name, name);
      ASSERT_EQ(Pagelathe("tracks " + file + " add '" + (temp / name) + "' --image '" + (temp / "cover art.png") + "'")
                    .status,
                0)
          << name;
   }
   const CommandResult published = Pagelathe("publish " + file + " -o '" + (temp / "out") + "'", true);
   ASSERT_EQ(published.status, 0) << published.out;
   EXPECT_NE(published.out.find(", 0 warnings\n"), std::string::npos) << published.out;

   const std::string html = ReadFile(temp / "out/index.html");
   for (const auto& [name, url] :
        std::vector<std::pair<std::string, std::string>>{{"media/sp ace.mp3", "media/sp%20ace.mp3"},
                                                         {"media/line\nfeed.mp3", "media/line%0Afeed.mp3"},
                                                         {"media/<angle>.mp3", "media/%3Cangle%3E.mp3"},
                                                         {"media/caf\xc3\xa9.mp3", "media/caf\xc3\xa9.mp3"},
                                                         {"ab:c.aiff", "ab%3Ac.aiff"},
                                                         {"a:b.aiff", "a%3Ab.aiff"},
                                                         {"plain.aiff", "plain.aiff"},
                                                         {"images/cover art.png", "images/cover%20art.png"}}) {
      EXPECT_NE(html.find("\"" + url + "\""), std::string::npos) << url;
      EXPECT_TRUE(fs::is_regular_file(temp / ("out/" + name))) << name;
   }
   const CommandResult checked =
       RunCommand("java -jar '" + std::string(VNU_JAR) + "' --errors-only '" + (temp / "out/index.html") + "'", true);
   EXPECT_EQ(checked.status, 0) << checked.out;
   EXPECT_EQ(checked.out, "");
}

} // namespace

namespace {

// On a terminal the publish shows its steps on one line, at most ten times a second and always
// the last; on a pipe only the summary line, and -q silences both.
TEST(PublishCommand, ProgressOnATerminalOnly)
{
   TempFolder temp;
   const std::string project = temp / "many.plp";
   ASSERT_EQ(Pagelathe("new '" + project + "'").status, 0);
   std::string pages;
   for (int i = 2; i <= 40; ++i)
      pages += "; '" + std::string(PAGELATHE_EXE) + "' pages '" + project + "' add p" + std::to_string(i) + ".html";
   ASSERT_EQ(RunCommand("true" + pages + " >/dev/null").status, 0);

   const std::string publish =
       std::string("'") + PAGELATHE_EXE + "' publish '" + project + "' -o '" + (temp / "site") + "'";
   const auto start = std::chrono::steady_clock::now();
   const CommandResult terminal = RunCommand("script -qec \"" + publish + " >/dev/null\" /dev/null", true);
   const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   ASSERT_EQ(terminal.status, 0) << terminal.out;
   std::size_t updates = 0;
   for (std::size_t at = 0; (at = terminal.out.find("\r\033[Kpagelathe: [", at)) != std::string::npos; ++at)
      ++updates;
   EXPECT_GE(updates, 2u) << terminal.out;
   EXPECT_LE(double(updates), 10 * seconds + 2) << updates << " updates in " << seconds << " s";
   // Each page is composed first and written last: two steps a page, and one a player.
   EXPECT_NE(terminal.out.find("[81/81] writing p40.html"), std::string::npos) << terminal.out;
   EXPECT_NE(terminal.out.find("pagelathe: published 40 pages, 1 player"), std::string::npos) << terminal.out;

   const CommandResult piped = RunCommand(publish + " 2>&1 >/dev/null | cat");
   EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
   EXPECT_EQ(piped.out.rfind("pagelathe: published 40 pages", 0), 0u) << piped.out;
   const CommandResult quiet = RunCommand("script -qec \"" + publish + " -q >/dev/null\" /dev/null", true);
   EXPECT_EQ(quiet.out, "") << quiet.out;
}

} // namespace
