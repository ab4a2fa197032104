#include "host/InstallLayout.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// From bin/ to the private library folder and the data folder (the build defines both from
// its install layout); the build tree has everything beside the program.
constexpr const char* kLibraryFolder = PLURA_BIN_TO_PKGLIBDIR "/";
constexpr const char* kDataFolder = PLURA_BIN_TO_PKGDATADIR "/";

} // namespace

std::string ProgramFolder()
{
   char buffer[PATH_MAX];
   const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
   if (n <= 0)
      return "./";
   const std::string exe(buffer, static_cast<std::size_t>(n));
   return exe.substr(0, exe.find_last_of('/') + 1);
}

std::string DefaultModulePath()
{
   const std::string name = "PluraMusicPlayer.uqzx";
   const std::string installed = fs::path(ProgramFolder() + kLibraryFolder + name).lexically_normal().string();
   if (fs::exists(installed))
      return installed;
   return ProgramFolder() + name;
}

std::string FindDataFile(const std::string& name)
{
   for (const std::string& candidate : {ProgramFolder() + kDataFolder + name, ProgramFolder() + name})
      if (fs::is_regular_file(candidate))
         return fs::path(candidate).lexically_normal().string();
   return {};
}
