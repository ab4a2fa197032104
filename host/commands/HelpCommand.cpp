// pagelathe help: the host's usage, or a command's help exactly as COMMAND --help prints it.
#include "host/Command.h"

#include <cstdio>

namespace {

int RunHelp(CommandContext& context)
{
   RefuseOperandsAfter(context.operands, 1);
   if (context.operands.empty()) {
      std::fputs(HostUsage().c_str(), stdout);
      return 0;
   }
   const Command* command = FindCommand(context.operands[0]);
   if (!command)
      throw UsageError("unknown command \"" + context.operands[0] + "\" (see pagelathe --help)");
   std::fputs(HelpText(*command).c_str(), stdout);
   return 0;
}

const CommandRegistrar kHelp{{
    "help",
    "describe the host or one command",
    {"[COMMAND]"},
    {},
    "Prints the host's usage and its commands, or with COMMAND the same help as\n"
    "'pagelathe COMMAND --help'.\n",
    RunHelp,
}};

} // namespace
