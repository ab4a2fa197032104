// pagelathe rename: gives a player another identifier, the name the published page knows it by.
#include "host/Command.h"
#include "host/PlayerIdentifier.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"

namespace {

using namespace project;

// Checks the new identifier in two steps: its form, before the project is opened, and then its
// uniqueness, which needs the loaded players. Both refusals throw ahead of the assignment and the
// save, so a refused name changes nothing.
int RunRename(CommandContext& context)
{
   // A reference, because TakeFileOperand takes the file out of the list and the size test after
   // it counts what is left.
   std::vector<std::string>& args = context.operands;
   const std::string file = TakeFileOperand(args);
   if (args.size() != 1)
      throw UsageError("give the player's new identifier");
   const std::string name = args[0];
   if (!IsPlayerIdentifier(name))
      throw UsageError(PlayerIdentifierProblem(name));

   ProjectChange change(context, file);
   const Project& p = change.project();
   Player& player = change.SelectPlayer(context);
   const CString newName = CString::FromUtf8(name);
   // The selected player is passed as the one to leave out, so giving it the name it already has
   // is not a clash.
   if (const Player* other = p.FindPlayerNamed(newName, &player))
      throw UsageError("player " + std::to_string(other->id) + " already has the identifier \"" + name + "\"");
   player.name = newName;
   change.Save();
   return 0;
}

const CommandRegistrar kRename{{
    "rename",
    "give a player another identifier",
    {"FILE NAME"},
    {kPlayerOption},
    "Gives the player ID (or the only player) the identifier NAME. The identifier is the\n"
    "player's element id, CSS selector and script name on the published page, so it is a letter\n"
    "or _, then letters, digits or _, it is not a JavaScript reserved word or literal (class,\n"
    "let, await, null...) nor a name the page's script uses (PluraMusicPlayer, jQuery, window,\n"
    "document...), and no other player of the project has it. A project\n"
    "whose identifiers break that rule opens as before, but is not published until they are\n"
    "renamed.\n",
    RunRename,
}};

} // namespace
