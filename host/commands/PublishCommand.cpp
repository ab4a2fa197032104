// pagelathe publish: publishes a site, either a project's or, with no project, the embedded
// default site (one page, one player at its defaults playing the demo media).
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/publish/HostFiles.h"
#include "host/publish/ProjectSite.h"
#include "host/publish/PublishSummary.h"
#include "host/publish/SiteWriter.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kDefaultTracks = 5;

// Points the default player's five tracks at the demo media, through the asset list as a
// host rewriting asset paths would: audio in slots 0 to 4, covers in slots 5 to 9.
void UseDemoMedia(CPagelatheExtension& player, const std::string& demo)
{
   if (player.GetAssetCount() != 2 * kDefaultTracks)
      return;
   char name[32];
   for (int i = 0; i < kDefaultTracks; ++i) {
      std::snprintf(name, sizeof name, "demo-%02d.mp3", i + 1);
      player.SetAssetFileName(i, CString::FromUtf8(demo + name));
      std::snprintf(name, sizeof name, "cover-%02d.png", i + 1);
      player.SetAssetFileName(kDefaultTracks + i, CString::FromUtf8(demo + name));
   }
}

// Progress on one line of a terminal, rewritten in place: the step of all steps (pages written,
// players' files copied) and what it does. At most ten updates a second, so that a site of many
// small steps does not spend its time drawing; the last step always shows.
class TerminalProgress {
public:
   void operator()(const std::string& text, int step, int steps)
   {
      const auto now = std::chrono::steady_clock::now();
      if (m_shown && step != steps && now - m_last < std::chrono::milliseconds(100))
         return;
      m_shown = true;
      m_last = now;
      std::fprintf(stderr, "\r\033[Kpagelathe: [%d/%d] %s", step, steps, text.c_str());
      std::fflush(stderr);
   }

private:
   bool m_shown = false;
   std::chrono::steady_clock::time_point m_last;
};

int RunPublish(CommandContext& context)
{
   const std::vector<std::string>& args = context.operands;
   const std::string output = context.Value("--output").value_or("site");
   if (output.empty())
      throw UsageError("the output folder cannot be an empty name");
   if (output == "-")
      throw UsageError("publish writes a folder, which standard output (\"-\") cannot be");
   RefuseOperandsAfter(args, 1);
   if (!args.empty())
      project::RequireFileName(args[0]);
   const bool quiet = context.Flag("--quiet");

   const std::string jquery = RequireJquery();
   // With no project: the embedded default site, whose one player plays the demo media.
   std::optional<project::Project> project;
   std::unique_ptr<ExtensionObject> player;
   Site site;
   if (!args.empty()) {
      project.emplace(project::Project::Load(context.Module(), args[0]));
      site = SiteOfProject(*project, args[0]);
   } else {
      const std::string demo = FindDemoMedia();
      if (demo.empty())
         throw std::runtime_error("the demo media (demo/demo-01.mp3) was not found with pagelathe");
      player = std::make_unique<ExtensionObject>(context.Module());
      UseDemoMedia(**player, demo);
      site = Site{DefaultPublishSettings(), {}};
      const RECT rect{20, 20, 880, 480};
      site.pages.push_back({"index.html", "Plura Music Player", {768}, {{"player1", rect, player->get(), {}}}});
   }

   PublishOptions options{output, jquery, nullptr, args.empty() ? std::string() : args[0]};
   const bool terminal = !quiet && ::isatty(STDERR_FILENO) == 1;
   if (terminal) {
      // One line for the steps and the files within them.
      auto line = std::make_shared<TerminalProgress>();
      options.progress = [line](const std::string& text, int step, int steps) { (*line)(text, step, steps); };
      options.copyProgress = options.progress;
   }
   PublishResult result;
   try {
      result = PublishSite(site, options);
   } catch (const PublishError&) {
      if (terminal)
         std::fputs("\n", stderr);
      throw;
   }
   if (terminal)
      std::fputs("\r\033[K", stderr);
   for (const std::string& w : result.warnings)
      std::fprintf(stderr, "pagelathe: warning: %s\n", w.c_str());
   for (const std::string& e : result.errors)
      std::fprintf(stderr, "pagelathe: error: %s\n", e.c_str());
   for (const std::string& page : result.pagesWritten)
      std::printf("%s\n", page.c_str());
   if (!quiet)
      std::fprintf(stderr, "pagelathe: %s\n", SummaryLine(result).c_str());
   return result.errors.empty() ? 0 : 1;
}

const CommandRegistrar kPublish{{
    "publish",
    "publish a site: pages, players' files, runtime and jQuery",
    {"[PROJECT]"},
    {{"--output", 'o', OptionValue::Folder, "DIR", "the folder to publish into (default \"site\")"},
     {"--quiet", 'q', OptionValue::None, nullptr, "no progress and no summary line (warnings and errors remain)"}},
    "Publishes every page of PROJECT into DIR (default \"site\"), as the Pagelathe host does:\n"
    "one HTML5 page per page with each player's markup, CSS, breakpoint CSS and head script;\n"
    "the players' local audio and cover files under the sub-folders their extensions map to;\n"
    "the player's runtime and stylesheet; and jQuery 1.12.4. With no PROJECT it publishes the\n"
    "default site: one page, index.html, with one player at its defaults, whose five tracks\n"
    "play the demo media that comes with pagelathe. The page works offline from DIR.\n\n"
    "A project's publish settings (folder map, root and shared folder, icon font folders) take\n"
    "the host's defaults where they are empty: audio under media/, images under images/,\n"
    "scripts under scripts/, styles under styles/, the icon fonts installed on this machine.\n"
    "Relative local asset paths, in POSIX or Windows form (media/a.mp3, media\\a.mp3), are taken\n"
    "from the project file's folder.\n\n"
    "Nothing is deleted; files already in DIR are replaced only where the site names them.\n"
    "A copy whose destination already holds the same file (same size and modification time)\n"
    "is skipped. Local assets that were not found are listed as warnings (the exit status\n"
    "stays 0). Afterwards every file is compared with what it should hold: a copy or runtime\n"
    "file that did not arrive, or left an older file in its place, is an error (exit 1), as\n"
    "is an output folder that cannot be created or written, or a sub-folder of it that leads\n"
    "outside it. Nothing is written over an input of the publish (the project file, a track's\n"
    "audio or cover, by any name): such a write is refused (exit 1) and the rest is published.\n"
    "A track named like one of the host's own files (a page, jQuery, the runtime files) is not\n"
    "copied over it. Names holding \"#\", \"%\" or \"?\" are percent-encoded in the page's links.\n"
    "Prints the pages written, and on stderr one summary line: pages, players, tracks copied,\n"
    "tracks left as web addresses (not checked), unchanged files not copied again, warnings.\n"
    "'pagelathe site' changes the publish settings.\n",
    RunPublish,
}};

} // namespace
