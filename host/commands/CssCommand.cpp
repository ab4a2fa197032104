// pagelathe css: the default player's style rules, as the host would place them in a page.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/PlayerIdentifier.h"

namespace {

int RunCss(CommandContext& context)
{
   const std::string id = TakeOption(context.args, "--id").value_or("player1");
   if (!IsPlayerIdentifier(id))
      throw UsageError(PlayerIdentifierProblem(id));
   if (!context.args.empty())
      throw UsageError("unexpected argument \"" + context.args[0] + "\"");
   ExtensionObject object(context.Module());
   PrintText(ReplaceId(object->GetCSS(), CString::FromUtf8(id)));
   return 0;
}

const CommandRegistrar kCss{{
    "css",
    "print the default player's CSS",
    "usage: pagelathe css [--id ID]\n\n"
    "Prints the CSS of a player at its defaults, with ID (default \"player1\") in place of the\n"
    "identifier placeholder, exactly as the module returns it (CR LF line ends). ID is a letter\n"
    "or _, then letters, digits or _, as a page's element id and script name must be.\n",
    RunCss,
}};

} // namespace
