/*
 * Publishes a copy of the open document as a site, and makes the temporary folder a preview goes
 * into. The copy is rebuilt from the document's data in memory, not read from disk.
 */
#include "host/design/DesignPublish.h"

#include "host/design/DesignDocument.h"
#include "host/publish/HostFiles.h"
#include "host/publish/ProjectSite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace design {

PublishResult PublishDocument(DesignDocument& document, const std::string& folder,
                              const std::function<void(const std::string&, int, int)>& progress)
{
   const std::string jquery = RequireJquery();
   project::Project copy = project::Project::FromData(document.Module(), document.Project().ToData(), document.Path());
   const Site site = SiteOfProject(copy, document.Path());
   return PublishSite(site, PublishOptions{folder, jquery, progress, document.Path()});
}

std::string MakePreviewFolder()
{
   // mkdtemp overwrites the six X characters in place, so the string must be writable, and
   // afterwards it holds the folder's real name.
   std::string pattern = (std::filesystem::temp_directory_path() / "pagelathe-preview-XXXXXX").string();
   if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder to publish into: " + std::string(std::strerror(errno)));
   return pattern;
}

} // namespace design
