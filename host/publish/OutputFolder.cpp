// Sub-folders that lead outside the output folder (see OutputFolder.h).
#include "host/publish/OutputFolder.h"

#include "host/publish/SiteWriter.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The path with every link resolved, or empty when it does not exist.
std::string Resolved(const std::string& path)
{
   std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
   return real ? std::string(real.get()) : std::string();
}

bool IsWithin(const std::string& path, const std::string& folder)
{
   return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                             (folder.back() == '/' || path[folder.size()] == '/'));
}

} // namespace

void RefuseFoldersLeadingOutside(const std::string& outputFolder, const std::vector<std::string>& subFolders)
{
   const std::string root = Resolved(outputFolder);
   if (root.empty())
      return;
   // The sub-folders share their first steps (every mapped folder is listed below the pages'
   // folder and below the root folder): each step is resolved once, true when it exists.
   std::map<std::string, bool> resolved;
   for (const std::string& sub : subFolders) {
      // Each step down, since a link higher up carries everything below it elsewhere.
      std::string relative;
      for (std::size_t from = 0; from < sub.size();) {
         std::size_t slash = sub.find('/', from);
         if (slash == std::string::npos)
            slash = sub.size();
         if (slash > from) {
            relative += (relative.empty() ? "" : "/") + sub.substr(from, slash - from);
            const auto [known, fresh] = resolved.try_emplace(relative, false);
            if (fresh) {
               const std::string target = Resolved(outputFolder + "/" + relative);
               if (!target.empty() && !IsWithin(target, root))
                  throw PublishError("the sub-folder " + relative + " of " + outputFolder + " leads outside it, to " +
                                     target + "; nothing was published");
               known->second = !target.empty();
            }
            if (!known->second)
               break;
         }
         from = slash + 1;
      }
   }
}
