// pagelathe breakpoint: switches a page's design view, and so its players, to a breakpoint.
#include "extension/SettingsTable.h"
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"

#include <cstdio>

namespace {

using namespace project;

// Parses the operands, opens the project for changing and picks one page: by a player on it, by
// its number, or because it is the only one. SwitchBreakpoint then changes that page, the sizes
// its players end up with are printed, and the project is saved. A wrong operand throws before the
// project is opened, and a page that cannot be chosen throws before anything is switched.
int RunBreakpoint(CommandContext& context)
{
   std::vector<std::string>& args = context.operands;
   const std::string file = TakeFileOperand(args);
   if (args.size() != 1)
      throw UsageError("give one breakpoint number (-1 is the base width)");
   const int breakpoint = ParseInt(args[0], "the breakpoint");
   // The first test lets -1 through and the second lets 1 and above through, so 0 and -2 are both
   // refused.
   if (breakpoint != -1 && breakpoint < 1)
      throw UsageError("the breakpoint must be -1 (the base width) or a width of 1 px or more, not " + args[0]);
   const std::optional<int> pageNumber = context.Number("--page");

   ProjectChange change(context, file);
   Project& p = change.project();
   Page* page = nullptr;
   // A player takes precedence: when --player and --page are both given, the page number is
   // ignored and not even checked against the range.
   if (context.Flag(kPlayerOption.name)) {
      page = &p.PageOf(change.SelectPlayer(context));
   } else if (pageNumber) {
      const int n = *pageNumber;
      if (n < 1 || n > static_cast<int>(p.pages.size()))
         throw UsageError("--page must be between 1 and " + std::to_string(p.pages.size()));
      // Pages count from 1 on the command line and from 0 in the vector, so --page 2 is pages[1].
      // The range test above also refuses every number when there are no pages.
      page = &p.pages[static_cast<std::size_t>(n - 1)];
   } else if (p.pages.size() == 1) {
      page = &p.pages.front();
   } else {
      throw UsageError("the project has several pages; choose one with --page N or --player ID");
   }

   SwitchBreakpoint(*page, breakpoint);
   for (const auto& player : page->players) {
      const CPagelatheExtension& o = *player->object;
      std::printf("player %d:", player->id);
      const char* separator = " ";
      for (const Setting* size : BreakpointSizes()) {
         // As<int>() gives a pointer to an int member, which .* applies to this player's object.
         // Sizes of 16, 8 and 200 would print as " 16|8|200".
         std::printf("%s%d", separator, o.*size->As<int>());
         separator = "|";
      }
      std::printf("\n");
   }
   change.Save();
   return 0;
}

const CommandRegistrar kBreakpoint{{
    "breakpoint",
    "switch a page and its players to a breakpoint",
    {"FILE BREAKPOINT"},
    {{"--page", 0, OptionValue::Number, "N", "the page to switch (from 1), when the project has several"},
     {kPlayerOption.name, 0, OptionValue::Number, "ID", "the page of this player"}},
    "Switches the page's design view to BREAKPOINT (a width in px, or -1 for the base width) the\n"
    "way the host does: every player on the page loads its stored sizes for that breakpoint, or\n"
    "keeps its current ones when it has none. The page remembers the breakpoint, so later 'set'\n"
    "and 'tracks' changes record their sizes under it. Prints each player's six sizes\n"
    "(font|padding|playlist h|playlist v|control|cover).\n",
    RunBreakpoint,
}};

} // namespace
