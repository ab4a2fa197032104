// Finding the files the host brings along (see HostFiles.h).
#include "host/publish/HostFiles.h"

#include <climits>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

std::string ProgramFolder()
{
   char buffer[PATH_MAX];
   const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
   if (n <= 0)
      return "./";
   const std::string exe(buffer, static_cast<std::size_t>(n));
   return exe.substr(0, exe.find_last_of('/') + 1);
}

std::string FindJquery()
{
   for (const std::string& candidate : {ProgramFolder() + "jquery-1.12.4.min.js",
                                        std::string(PLURA_SOURCE_TREE) + "/node_modules/jquery/dist/jquery.min.js"})
      if (fs::is_regular_file(candidate))
         return candidate;
   return {};
}

std::string RequireJquery()
{
   std::string jquery = FindJquery();
   if (jquery.empty())
      throw std::runtime_error("jQuery 1.12.4 was not found beside pagelathe (jquery-1.12.4.min.js); "
                               "run scripts/setup.sh and build again");
   return jquery;
}

std::string FindDemoMedia()
{
   for (const std::string& candidate : {ProgramFolder() + "demo/", std::string(PLURA_SOURCE_TREE) + "/host/demo/"})
      if (fs::is_regular_file(candidate + "demo-01.mp3"))
         return candidate;
   return {};
}
