// pagelathe place and remove-player: add a player to a page, or take one away, without the
// design view. Placing goes through the design view's own way of adding a player.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"

#include <cstdio>

namespace {

using namespace project;

// As far as a page reaches (the project file brings any place into this range).
constexpr long kReach = 1000000;

// "A,B" as two whole numbers, each within [least, kReach].
std::pair<int, int> Pair(const std::string& text, const char* flag, int least)
{
   // Splits at the first comma: "10,-5" gives 10 and -5. Any further comma stays in the second
   // part, which ParseInt then has to judge.
   const std::size_t comma = text.find(',');
   if (comma == std::string::npos)
      throw UsageError(std::string(flag) + " takes two numbers with a comma between them, not \"" + text + "\"");
   const int a = ParseInt(text.substr(0, comma), flag);
   const int b = ParseInt(text.substr(comma + 1), flag);
   // The upper limit is the same for both uses, the lower one is the caller's: "0,5" passes for
   // --at, which starts at -1000000, but not for --size, which starts at 1.
   if (a < least || b < least || a > kReach || b > kReach)
      throw UsageError(std::string(flag) + " takes numbers from " + std::to_string(least) + " to " +
                       std::to_string(kReach) + ", not \"" + text + "\"");
   return {a, b};
}

// The page named, or the only page there is.
Page& ChoosePage(Project& p, const std::optional<std::string>& name)
{
   if (name) {
      // A name that is given must match. There is no falling back to the only page, or a typing
      // slip would place the player somewhere unasked.
      if (Page* page = p.FindPage(ArgumentText(*name, "the page name")))
         return *page;
      throw UsageError("there is no page \"" + *name + "\"");
   }
   if (p.pages.size() == 1)
      return p.pages.front();
   if (p.pages.empty())
      throw ProjectError("the project has no page");
   std::string names;
   // Collects the names for the message, such as "index.html, about.html", so the user can choose
   // without listing the pages first.
   for (const Page& page : p.pages)
      names += (names.empty() ? "" : ", ") + page.fileName.ToUtf8();
   throw UsageError("the project has several pages (" + names + "); choose one with --page NAME");
}

// Below the page's lowest player, at its left and the same margin a new page starts with.
POINT BelowLowest(const Page& page)
{
   // Stays the answer for a page with no players.
   POINT at{20, 20};
   const Player* lowest = nullptr;
   // Lowest means the greatest bottom edge, not the greatest top. The strict comparison keeps the
   // first of several players that end at the same height.
   for (const auto& player : page.players)
      if (!lowest || player->rect.bottom > lowest->rect.bottom)
         lowest = player.get();
   if (lowest)
      at = POINT{lowest->rect.left, lowest->rect.bottom + 20};
   return at;
}

// Finds a player by identifier anywhere in the project, not just on the chosen page, so --like can
// copy from another page. It throws instead of returning nothing.
Player& Named(Project& p, const std::string& name)
{
   if (Player* player = p.FindPlayerNamed(ArgumentText(name, "the identifier")))
      return *player;
   throw UsageError("there is no player with the identifier \"" + name + "\"");
}

// Gathers the options into a Placement, fills in the place if none was given, and leaves the
// adding to AddPlayer. A size left unset is passed on unset.
int RunPlace(CommandContext& context)
{
   const std::optional<std::string> pageName = context.Value("--page");
   const std::optional<std::string> at = context.Value("--at");
   const std::optional<std::string> size = context.Value("--size");
   const std::optional<std::string> like = context.Value("--like");
   const std::string file = TakeFileOperand(context.operands);
   RefuseOperandsAfter(context.operands, 0);
   Placement placement;
   if (at) {
      const auto [x, y] = Pair(*at, "--at", -kReach);
      placement.at = POINT{x, y};
   }
   if (size) {
      const auto [w, h] = Pair(*size, "--size", 1);
      placement.size = SIZE{w, h};
   }

   // The number options have been checked by now. The page and the --like player can be checked
   // only against the loaded project, which is why they follow.
   ProjectChange change(context, file);
   Project& p = change.project();
   Page& page = ChoosePage(p, pageName);
   if (like)
      placement.like = &Named(p, *like);
   // Worked out before the player is added, or the new player itself could count as the lowest.
   if (!placement.at)
      placement.at = BelowLowest(page);
   Player& player = p.AddPlayer(page, placement);
   const RECT& r = player.rect;
   // The rectangle may come back larger than asked: for --size 100,50 and a player made 320x180,
   // the note says 320x180. Without --size nothing was asked for, so nothing is said. The note
   // goes to standard error to keep standard output to the identifier alone.
   if (placement.size && (r.right - r.left != placement.size->cx || r.bottom - r.top != placement.size->cy))
      std::fprintf(stderr, "pagelathe: the player needs at least %dx%d in its layout\n", int(r.right - r.left),
                   int(r.bottom - r.top));
   change.Save();
   // Printed after the save, so a script that reads the identifier can count on the player being
   // in the file.
   PrintText(player.name + L"\n");
   return 0;
}

// Finds the player by identifier, then its page, and erases it from that page's list before
// saving.
int RunRemovePlayer(CommandContext& context)
{
   std::vector<std::string>& args = context.operands;
   const std::string file = TakeFileOperand(args);
   if (args.size() != 1)
      throw UsageError("give the identifier of the player to remove");
   ProjectChange change(context, file);
   Project& p = change.project();
   const Player& player = Named(p, args[0]);
   auto& players = p.PageOf(player).players;
   // Compares addresses, not names, so exactly the player found above is removed.
   for (auto it = players.begin(); it != players.end(); ++it)
      if (it->get() == &player) {
         // The erase ends the life of the player and invalidates the iterator, so the loop must
         // stop at once and the reference must not be used again.
         players.erase(it);
         break;
      }
   change.Save();
   return 0;
}

const CommandRegistrar kPlace{{
    "place",
    "place a new player on a page",
    {"FILE"},
    {{"--page", 0, OptionValue::Text, "NAME", "the page's file name (needed when the project has several pages)"},
     {"--at", 0, OptionValue::Text, "X,Y", "the top-left corner (default: 20 px below the page's lowest player)"},
     {"--size", 0, OptionValue::Text, "W,H", "the size (default 860,460, never less than the layout needs)"},
     {"--like", 0, OptionValue::Text, "IDENTIFIER", "take the settings, tracks and size of that player"}},
    "Adds a player as the design view's Insert does: the next free id, an identifier no other\n"
    "player has (printed on standard output), the module's default settings loaded for the\n"
    "page's breakpoint. NAME is the page's file name (needed when the project has several\n"
    "pages). X,Y is its top-left corner; without --at it goes 20 px below the page's lowest\n"
    "player, at that player's left. W,H is its size (default 860,460), never less than the\n"
    "module asks for in the player's layout (said on standard error when it was more).\n"
    "--like takes the settings and tracks of the player with that identifier, and its size\n"
    "unless --size is given.\n",
    RunPlace,
}};

const CommandRegistrar kRemovePlayer{{
    "remove-player",
    "take a player off its page",
    {"FILE IDENTIFIER"},
    {},
    "Removes the player with that identifier, its settings and tracks with it. A page may be\n"
    "left with no player.\n",
    RunRemovePlayer,
}};

} // namespace
