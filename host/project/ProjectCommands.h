// Small helpers the project commands share: the FILE argument and the --player option.
#pragma once

#include "host/Command.h"

#include <optional>
#include <string>
#include <vector>

namespace project {

// Removes and returns the first argument that is not an option; UsageError when there is none.
inline std::string TakeFileArgument(std::vector<std::string>& args)
{
   for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i].empty() || args[i][0] != '-') {
         std::string file = args[i];
         args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
         return file;
      }
   throw UsageError("a project FILE is needed");
}

inline std::optional<int> TakePlayerOption(std::vector<std::string>& args)
{
   if (auto id = TakeOption(args, "--player"))
      return ParseInt(*id, "--player");
   return std::nullopt;
}

} // namespace project
