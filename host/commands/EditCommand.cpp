// pagelathe edit: opens a player's properties dialog in a window and saves the project on OK.
#include "host/Command.h"
#include "host/HostWindows.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "platform/wnd/Application.h"

#include <cstdio>

namespace {

using namespace project;

int RunEdit(CommandContext& context)
{
   const std::optional<std::string> closeWith = context.Value("--close-with");
   const std::string file = TakeFileOperand(context.operands);
   RefuseOperandsAfter(context.operands, 0);
   int answer = 0;
   if (closeWith) {
      if (*closeWith == "ok")
         answer = IDOK;
      else if (*closeWith == "cancel")
         answer = IDCANCEL;
      else
         throw UsageError("--close-with takes ok or cancel, not \"" + *closeWith + "\"");
   }

   // Held while the dialog is open: a command changing the project meanwhile would be lost.
   ProjectChange change(context, file);
   const Project& p = change.project();
   Player& player = change.SelectPlayer(context);

   StartHostWindows();
   const CString title = L"Pagelathe - " + CString::FromUtf8(file);
   HWND host = CreateHostWindow(title, FALSE);
   if (answer)
      AnswerNextDialog(answer);

   // The dialog says nothing of how it was closed: OK is seen in the record it leaves behind.
   // An OK that changed nothing writes the same bytes, so it is left unwritten as well.
   const std::vector<BYTE> before = FormatProject(p.ToData());
   player.object->Properties(host);
   const std::vector<BYTE> after = FormatProject(p.ToData());
   DestroyWindow(host);
   if (after == before) {
      std::printf("%s: unchanged\n", file.c_str());
      return 0;
   }
   change.Save();
   std::printf("%s: saved\n", file.c_str());
   return 0;
}

const CommandRegistrar registrar{{
    "edit",
    "edit a player in its properties dialog and save the project on OK",
    {"FILE"},
    {{kPlayerOption.name, 0, OptionValue::Number, "ID", "the player to edit, when the project holds several"},
     {"--close-with", 0, OptionValue::Choice, "ok|cancel",
      "press that button as soon as the dialog is up (scripts, tests)"}},
    "Opens the properties dialog of the player (the only one in the project, or the one with\n"
    "the id given) in a window. OK writes the changes back into FILE through the safe write;\n"
    "Cancel, or closing the window, leaves FILE exactly as it was.\n"
    "\n"
    "Needs a display; without one, run with QT_QPA_PLATFORM=offscreen.\n",
    RunEdit,
}};

} // namespace
