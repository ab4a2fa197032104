// pagelathe css: the default player's style rules, as the host would place them in a page.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/PlayerIdentifier.h"

namespace {

// Takes the CSS of a fresh object at its defaults and prints it with the placeholder replaced by
// the identifier. The identifier goes into the rules unescaped, so it is checked first: "player-1"
// is refused for its hyphen. The module is asked for only after the option and the operands have
// passed.
int RunCss(CommandContext& context)
{
   const std::string id = context.Value("--id").value_or("player1");
   if (!IsPlayerIdentifier(id))
      throw UsageError(PlayerIdentifierProblem(id));
   RefuseOperandsAfter(context.operands, 0);
   ExtensionObject object(context.Module());
   PrintText(ReplaceId(object->GetCSS(), CString::FromUtf8(id)));
   return 0;
}

const CommandRegistrar kCss{{
    "css",
    "print the default player's CSS",
    {},
    {{"--id", 0, OptionValue::Text, "ID", "the player's identifier (default \"player1\")"}},
    "Prints the CSS of a player at its defaults, with ID in place of the identifier placeholder,\n"
    "exactly as the module returns it (CR LF line ends). ID is a letter or _, then letters,\n"
    "digits or _, as a page's element id and script name must be.\n",
    RunCss,
}};

} // namespace
