/*
 * Helpers that take a project command from its operands to a locked, loaded project and the player
 * it works on.
 */
#include "host/project/ProjectCommands.h"

namespace project {

// Takes the first operand that is empty or doesn't start with a dash, and leaves the others in
// order.
std::string TakeFileOperand(std::vector<std::string>& operands)
{
   for (std::size_t i = 0; i < operands.size(); ++i)
      if (operands[i].empty() || operands[i][0] != '-') {
         RequireFileName(operands[i]);
         std::string file = operands[i];
         operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i));
         return file;
      }
   throw UsageError("a project FILE is needed");
}

Player& SelectPlayer(const Project& project, const CommandContext& context)
{
   // An absent option is passed on as a null pointer.
   const std::optional<int> id = context.Number(kPlayerOption.name);
   return project.SelectPlayer(id ? &*id : nullptr);
}

// m_lock has to be declared before m_project, as loading uses its path.
ProjectChange::ProjectChange(CommandContext& context, const std::string& file)
    : m_lock(file), m_project(Project::Load(context.Module(), m_lock.Path()))
{
}

} // namespace project
