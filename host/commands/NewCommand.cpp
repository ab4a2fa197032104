// pagelathe new: a project with one page holding one player at its defaults.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"

#include <sys/stat.h>

namespace {

// Takes the lock on the file, refuses an existing one unless forced, and saves a fresh project
// under that same lock. The lock comes before the existence test and lasts until the return, so no
// other holder of it can make the file between test and save.
int RunNew(CommandContext& context)
{
   const bool force = context.Flag("--force");
   const std::string file = project::TakeFileOperand(context.operands);
   RefuseOperandsAfter(context.operands, 0);
   const project::ProjectLock lock(file);
   struct stat st {};
   // lstat looks at the name itself, so a symbolic link whose target is gone also counts as
   // existing.
   if (!force && ::lstat(file.c_str(), &st) == 0)
      throw UsageError(file + " already exists (use --force to replace it)");
   project::Project::New(context.Module()).Save(lock);
   return 0;
}

const CommandRegistrar kNew{{
    "new",
    "make a project with one page and one player",
    {"FILE"},
    {{"--force", 0, OptionValue::None, nullptr, "replace an existing FILE"}},
    "Writes a new project to FILE: one page (index.html, \"Home\") holding one player at its\n"
    "defaults, with id 1 and identifier \"player1\". An existing FILE is kept unless --force.\n",
    RunNew,
}};

} // namespace
