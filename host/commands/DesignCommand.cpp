// pagelathe design: the design view, a window where a designer places, sizes and edits the
// players of a project's pages, switches breakpoints, saves and publishes.
#include "host/Command.h"
#include "host/HostWindows.h"
#include "host/design/DesignDocument.h"
#include "host/design/DesignSession.h"
#include "host/project/ProjectCommands.h"

namespace {

int RunDesign(CommandContext& context)
{
   const bool create = context.Flag("--create");
   const std::optional<std::string> screenshot = context.Value("--screenshot");
   const std::string file = project::TakeFileOperand(context.operands);
   RefuseOperandsAfter(context.operands, 0);

   // A project that cannot be read is refused before any window opens, as every command refuses it.
   design::DesignDocument document(context.Module(), file);
   StartHostWindows();
   if (document.IsNew() && !create && !design::AskToCreate(file))
      return 0;
   return design::RunDesignWindow(document, screenshot);
}

const CommandRegistrar kDesign{{
    "design",
    "open a project in the design view, to place, size and edit its players",
    {"FILE"},
    {{"--create", 0, OptionValue::None, nullptr, "make the new project without asking"},
     {"--screenshot", 0, OptionValue::File, "FILE.png", "write the window as a picture and close it, saving nothing"}},
    "Opens the design view on FILE: the pages on the left, the page with its players drawn by the\n"
    "module, a toolbar with the module's button (Insert places a new player), undo and redo,\n"
    "save, the breakpoint selector and publishing, and a status line. A FILE that does not exist\n"
    "becomes a new project (one page, one player) after asking; it is written on the first save.\n"
    "\n"
    "Drag a player to move it, drag its handles to resize it (never below its smallest size),\n"
    "or use the arrow keys (Shift: 10 px). Delete removes it; double-click or Enter opens its\n"
    "properties. Ctrl+Z and Ctrl+Shift+Z undo and redo; Ctrl+S saves through the safe write.\n"
    "Closing with unsaved changes asks first. The project stays locked while it is open, so\n"
    "commands that would change it wait, then refuse.\n"
    "\n"
    "Needs a display; without one, run with QT_QPA_PLATFORM=offscreen.\n",
    RunDesign,
}};

} // namespace
