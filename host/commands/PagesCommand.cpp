// pagelathe pages: lists a project's pages, and adds, renames and removes them.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace project;

// Runs one action on a project's list of pages. The action and the number of names are checked
// first, and only then is the project opened: list just loads and prints it, while the others work
// through a ProjectChange, save it and print the new list. Existing pages are found by Named and
// new names pass CheckNewName. Both throw before the list is touched, so a refused action alters
// nothing.
void CheckNewName(const Project& p, const std::string& name, const Page* besides)
{
   if (const std::string problem = p.NewPageNameProblem(name, besides); !problem.empty())
      throw UsageError(problem);
}

// The page of exactly this stored name, so that one a hand-made file named against the rule
// can still be renamed or removed.
std::vector<Page>::iterator Named(Project& p, const std::string& name)
{
   // The comparison is exact, including case: "Index.html" does not find "index.html".
   const auto found =
       std::find_if(p.pages.begin(), p.pages.end(), [&](const Page& page) { return page.fileName.ToUtf8() == name; });
   // The end iterator never leaves this function, so callers may use the result without a test.
   // With a single page the message also gives its name, as there is only one the user can have
   // meant.
   if (found == p.pages.end())
      throw ProjectError("there is no page named \"" + name + "\"" +
                         (p.pages.size() == 1 ? "; the project's only page is \"" + p.pages[0].fileName.ToUtf8() + "\""
                                              : std::string()));
   return found;
}

void List(const Project& p)
{
   // The number printed is the index plus one, the same number the breakpoint command takes for
   // --page.
   for (std::size_t i = 0; i < p.pages.size(); ++i) {
      const Page& page = p.pages[i];
      const std::size_t players = page.players.size();
      std::printf("%zu. %s \"%s\" (%zu player%s)\n", i + 1, page.fileName.ToUtf8().c_str(), page.title.ToUtf8().c_str(),
                  players, players == 1 ? "" : "s");
   }
}

int RunPages(CommandContext& context)
{
   std::vector<std::string>& args = context.operands;
   const std::optional<std::string> title = context.Value("--title");
   const std::string file = TakeFileOperand(args);
   // A file with no action after it is listed.
   const std::string action = args.empty() ? "list" : args[0];
   // With the action gone, args holds only page names: "rename a.html b.html" leaves a.html at 0
   // and b.html at 1, as the code below expects.
   if (!args.empty())
      args.erase(args.begin());
   // The number of names each action takes. 9 marks an unknown action and cannot be confused with
   // a real count, the highest of which is 2.
   const std::size_t wanted = action == "list"                        ? 0
                              : action == "add" || action == "remove" ? 1
                              : action == "rename"                    ? 2
                                                                      : 9;
   if (wanted == 9)
      throw UsageError("unknown action \"" + action + "\" (list, add, rename or remove)");
   if (args.size() != wanted)
      throw UsageError(action == "list"     ? "list takes no arguments"
                       : action == "rename" ? "rename takes the page's name and its new name"
                                            : action + " takes one page name");
   // Refused rather than ignored, so that nobody believes a rename has changed the title as well.
   if (title && action != "add")
      throw UsageError("--title goes with add");
   // Everything typed is checked before the project is opened.
   for (const std::string& name : args)
      RequireUtf8(name, "the page name");
   const CString titleText = title ? ArgumentText(*title, "the title") : CString();

   // Listing only reads; every other action changes the project.
   if (action == "list") {
      // Loaded directly, without a ProjectChange, as there is nothing to save.
      List(Project::Load(context.Module(), file));
      return 0;
   }
   ProjectChange change(context, file);
   Project& p = change.project();
   if (action == "add") {
      CheckNewName(p, args[0], nullptr);
      Page page;
      page.fileName = CString::FromUtf8(args[0]);
      page.title = title ? titleText : Project::DefaultPageTitle(args[0]);
      // Added at the end, so the pages already there keep their numbers.
      p.pages.push_back(std::move(page));
   } else if (action == "rename") {
      Page& page = *Named(p, args[0]);
      // The page being renamed is passed along, where add passes nullptr, so that the check can
      // tell it from the other pages.
      CheckNewName(p, args[1], &page);
      page.fileName = CString::FromUtf8(args[1]);
   } else if (action == "remove") {
      // The iterator stays valid up to the erase because nothing in between changes the vector.
      // The name is looked up before the last-page test, so a mistyped name is reported as missing
      // even in a project of one page.
      const auto page = Named(p, args[0]);
      if (p.pages.size() == 1)
         throw UsageError("\"" + args[0] + "\" is the project's only page, which stays");
      p.pages.erase(page);
   }
   change.Save();
   // Printed from the changed project in memory, and only once Save has returned.
   List(p);
   return 0;
}

const CommandRegistrar kPages{{
    "pages",
    "list, add, rename or remove the project's pages",
    {"FILE [list]", "FILE add NAME", "FILE rename NAME NEW", "FILE remove NAME"},
    {{"--title", 0, OptionValue::Text, "TEXT", "add: the new page's title (default: its name without the extension)"}},
    "Lists the pages in publishing order: file name, title and how many players each holds.\n"
    "add puts a new, empty page after the others, titled TEXT (its name without the extension\n"
    "when none is given), at the base width with no breakpoints. rename gives a page another file\n"
    "name and keeps its title, breakpoints and players. remove takes a page away with its\n"
    "players; the last page stays. A page's file name is a plain name ending in .html or .htm\n"
    "(no folder, no control characters, not starting with \".\"), and no two pages have one name\n"
    "in any case; a name that breaks this changes nothing (exit 2). NAME is the page's name as\n"
    "the project holds it, so a page named otherwise in a project written elsewhere can be\n"
    "renamed. The list is printed after every change.\n",
    RunPages,
}};

} // namespace
