// The output folder held open for a publish (see OutputFolder.h).
#include "host/publish/OutputFolder.h"

#include "host/publish/SiteWriter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Where a link leads, for the message.
std::string LinkTarget(int folder, const std::string& name)
{
   char target[PATH_MAX];
   // readlinkat writes no terminating zero, so the string is made from the length n. An error
   // gives an empty string, which the caller leaves out of its message.
   const ssize_t n = ::readlinkat(folder, name.c_str(), target, sizeof target - 1);
   return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

OutputFolder::OutputFolder(const std::string& path, const std::string& given) : m_tree(path)
{
   if (m_tree.Error() != 0)
      throw PublishError("cannot write into output folder " + given + ": " + std::strerror(m_tree.Error()));
   int error = 0;
   const int top = m_tree.Folder("", false, error);
   // Tested with the effective user, under which files are created; making an entry in a folder
   // needs both write and search permission.
   if (::faccessat(top, ".", W_OK | X_OK, AT_EACCESS) != 0)
      throw PublishError("cannot write into output folder " + given + ": " + std::strerror(errno));
}

void OutputFolder::HoldSubFolders(const std::vector<std::string>& subFolders)
{
   for (const std::string& sub : subFolders) {
      int error = 0;
      std::string failed;
      // A missing sub-folder is no error here: Folder makes it when something is written into it.
      if (m_tree.Folder(sub, false, error, &failed) >= 0 || error == ENOENT)
         continue;
      std::string parent, name;
      // failed may be a step above sub, so it is split anew: reading the link takes its parent's
      // descriptor and its bare name.
      m_tree.Split(Path() + failed, parent, name);
      int ignored = 0;
      const std::string target = error == ELOOP ? LinkTarget(m_tree.Folder(parent, false, ignored), name) : "";
      throw PublishError("the sub-folder " + failed + " of " + Path() +
                         (error == ELOOP ? " is a link" + (target.empty() ? "" : " (to " + target + ")") +
                                               ", which could lead outside it: make it a plain folder"
                          : error == ENOTDIR ? " is not a folder"
                                             : " cannot be opened: " + std::string(std::strerror(error))) +
                         "; nothing was published");
   }
}

int OutputFolder::Folder(const std::string& relative)
{
   int error = 0;
   std::string failed;
   const int fd = m_tree.Folder(relative, true, error, &failed);
   if (fd < 0)
      throw PublishError("cannot create the folder " + failed + " in " + Path() + ": " +
                         (error == ELOOP ? std::string("it is a link") : std::strerror(error)));
   return fd;
}

int OutputFolder::FolderOf(const std::string& path, std::string& name, bool create, int* error)
{
   std::string folder;
   // Stays EINVAL when Split refuses the path. On success error still gets whatever failed holds,
   // so it has a meaning only when -1 is returned.
   int failed = EINVAL;
   const int fd = m_tree.Split(path, folder, name) ? m_tree.Folder(folder, create, failed) : -1;
   if (error)
      *error = failed;
   return fd;
}

void OutputFolder::RemoveLeftTemporaries()
{
   int error = 0;
   ::RemoveLeftTemporaries(m_tree.Folder("", false, error));
   // create is false, so a folder that has gone meanwhile is not made again just to be cleaned.
   for (const HeldFolder::Opened& folder : m_tree.OpenedFolders())
      ::RemoveLeftTemporaries(m_tree.Folder(folder.relative, false, error));
}

void OutputFolder::CheckFoldersInPlace(std::vector<std::string>& errors)
{
   for (const HeldFolder::Opened& folder : m_tree.OpenedFolders()) {
      // Only the first step of the path is tested for a temporary name, so folders nested in a
      // temporary one are skipped with it: "a/b/c" is judged by "a".
      std::string parent, name;
      // A publish's own temporary folders go away before the check.
      if (!m_tree.Split(Path() + folder.relative, parent, name) ||
          IsTemporaryName(folder.relative.substr(0, folder.relative.find('/'))))
         continue;
      int error = 0;
      struct stat now {};
      const int above = m_tree.Folder(parent, false, error);
      // The last step is not followed, so a link put in the folder's place shows its own inode and
      // is reported even when it leads to the held folder. A new folder of the same name is told
      // apart by its inode too.
      if (above < 0 || ::fstatat(above, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
          now.st_dev != folder.info.st_dev || now.st_ino != folder.info.st_ino)
         errors.push_back(Path() + folder.relative +
                          ": the folder was moved or replaced while the site was published, so what was written "
                          "into it is not in the site; no page was written");
   }
}
