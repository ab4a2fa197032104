// A folder tree written through held descriptors (see HeldFolder.h).
#include "platform/kernel/HeldFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The open trees; a publish holds one, a test may hold several.
std::mutex openTreesLock;
// Guarded by openTreesLock. The pointers do not own: the constructor enters a tree once its top is
// open, and the destructor takes it out.
std::vector<HeldFolder*> openTrees;

// The steps of a relative path joined by one "/", without "." and empty steps; false for "..".
bool Canonical(const std::string& path, std::string& out)
{
   out.clear();
   // "a//./b/" gives "a/b", and an empty path gives an empty result. The last step sets slash to
   // the size, so from passes it and the loop ends.
   for (std::size_t from = 0; from <= path.size();) {
      std::size_t slash = path.find('/', from);
      if (slash == std::string::npos)
         slash = path.size();
      const std::string_view step(path.data() + from, slash - from);
      // Refused rather than resolved, because a step upwards could lead out of the folders held by
      // the tree.
      if (step == "..")
         return false;
      if (!step.empty() && step != ".") {
         if (!out.empty())
            out += '/';
         out += step;
      }
      from = slash + 1;
   }
   return true;
}

} // namespace

HeldFolder::HeldFolder(const std::string& path) : m_path(path.empty() || path.back() != '/' ? path + "/" : path)
{
   m_top = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   // A tree whose top failed to open keeps the reason, never enters openTrees, and so is not found
   // by Holding.
   m_error = m_top < 0 ? errno : 0;
   if (m_top < 0)
      return;
   struct stat info {};
   ::fstat(m_top, &info);
   // The top is stored under the empty path. Folder's search for an open ancestor can therefore
   // always end there, and the destructor closes it with the rest.
   m_folders.emplace("", std::make_pair(m_top, info));
   const std::lock_guard<std::mutex> guard(openTreesLock);
   openTrees.push_back(this);
}

HeldFolder::~HeldFolder()
{
   {
      // Taken off the list before its descriptors close, so no new call can find it. Calls still
      // using a pointer from Holding must have finished by then.
      const std::lock_guard<std::mutex> guard(openTreesLock);
      openTrees.erase(std::remove(openTrees.begin(), openTrees.end(), this), openTrees.end());
   }
   for (const auto& [relative, folder] : m_folders)
      ::close(folder.first);
}

int HeldFolder::Folder(const std::string& relative, bool create, int& error, std::string* failed)
{
   std::string key;
   if (!Canonical(relative, key)) {
      error = EINVAL;
      if (failed)
         *failed = relative;
      return -1;
   }
   // Held while folders are opened and made, so two threads cannot both open the same step and
   // lose one descriptor at the emplace.
   const std::lock_guard<std::mutex> guard(m_lock);
   if (m_top < 0) {
      error = m_error;
      return -1;
   }
   // A folder opened once keeps giving the same descriptor, even if its name has since been moved
   // or replaced on disk.
   const auto known = m_folders.find(key);
   if (known != m_folders.end())
      return known->second.first;
   // From the deepest folder already open, one step at a time.
   std::size_t done = key.size();
   // For "a/b/c" with only "a" open, done goes 5, 3, 1 and stops; the loop below then starts at
   // "b". If no ancestor but the top is open, rfind ends with npos, which becomes 0.
   while (done != 0 && done != std::string::npos && !m_folders.count(key.substr(0, done)))
      done = key.rfind('/', done - 1);
   if (done == std::string::npos)
      done = 0;
   int parent = m_folders.at(key.substr(0, done)).first;
   for (std::size_t from = done == 0 ? 0 : done + 1; from <= key.size();) {
      std::size_t slash = key.find('/', from);
      if (slash == std::string::npos)
         slash = key.size();
      const std::string step = key.substr(from, slash - from);
      const std::string here = key.substr(0, slash);
      const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
      int fd = ::openat(parent, step.c_str(), flags);
      // EEXIST means somebody else made the entry in the meantime. It is opened with the same
      // flags, so a link put there is still refused.
      if (fd < 0 && errno == ENOENT && create && (::mkdirat(parent, step.c_str(), 0777) == 0 || errno == EEXIST))
         fd = ::openat(parent, step.c_str(), flags);
      if (fd < 0) {
         error = errno;
         struct stat what {};
         // O_NOFOLLOW on a link says ELOOP, or ENOTDIR with O_DIRECTORY on some systems.
         if (error != ENOENT && ::fstatat(parent, step.c_str(), &what, AT_SYMLINK_NOFOLLOW) == 0)
            error = S_ISLNK(what.st_mode) ? ELOOP : S_ISDIR(what.st_mode) ? error : ENOTDIR;
         if (failed)
            *failed = here;
         return -1;
      }
      struct stat info {};
      ::fstat(fd, &info);
      // Each step is kept at once, so a failure further down leaves the opened parents for later
      // calls and for the destructor to close.
      m_folders.emplace(here, std::make_pair(fd, info));
      parent = fd;
      from = slash + 1;
   }
   return parent;
}

bool HeldFolder::Relative(const std::string& path, std::string& relative) const
{
   // For the top "/out/" this is 4: "/out" and "/out/a" match, while "/outer" fails because its
   // fifth character is not "/". The comparison is of text only; links are not resolved.
   const std::size_t top = m_path.size() - 1; // without its "/"
   if (path.compare(0, top, m_path, 0, top) != 0 || (path.size() > top && path[top] != '/'))
      return false;
   return Canonical(path.size() > top ? path.substr(top + 1) : std::string(), relative);
}

bool HeldFolder::Split(const std::string& path, std::string& folder, std::string& name) const
{
   std::string relative;
   // The top itself leaves an empty relative path, which has no last step to serve as a name.
   if (!Relative(path, relative) || relative.empty())
      return false;
   const std::size_t slash = relative.rfind('/');
   folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
   name = slash == std::string::npos ? relative : relative.substr(slash + 1);
   return true;
}

void HeldFolder::Record(const std::string& relativePath, Written written)
{
   std::function<void(const Written&)> observer;
   Written seen;
   {
      const std::lock_guard<std::mutex> guard(m_lock);
      if (m_observer) {
         observer = m_observer;
         // A copy, because once the lock is released another write to the same path may replace
         // the entry in m_written.
         seen = written;
      }
      m_written[relativePath] = std::move(written);
   }
   // Outside the lock: the observer may look at the tree.
   if (observer)
      observer(seen);
}

void HeldFolder::SetWriteObserver(std::function<void(const Written&)> observer)
{
   // A write that has already taken its copy of the old observer may still call it after this
   // returns.
   const std::lock_guard<std::mutex> guard(m_lock);
   m_observer = std::move(observer);
}

const HeldFolder::Written* HeldFolder::WriteAt(const std::string& relativePath) const
{
   const std::lock_guard<std::mutex> guard(m_lock);
   // Entries of a std::map stay in place when others are added, so the pointer remains valid while
   // the tree lives. A later write at the same path changes what it points to.
   const auto found = m_written.find(relativePath);
   return found == m_written.end() ? nullptr : &found->second;
}

std::vector<HeldFolder::Opened> HeldFolder::OpenedFolders() const
{
   const std::lock_guard<std::mutex> guard(m_lock);
   std::vector<Opened> folders;
   // In the map's order a folder comes before those inside it, and the top is left out.
   for (const auto& [relative, folder] : m_folders)
      if (!relative.empty())
         folders.push_back({relative, folder.second});
   return folders;
}

HeldFolder* HeldFolder::Holding(const std::string& path)
{
   const std::lock_guard<std::mutex> guard(openTreesLock);
   std::string relative;
   // When several open trees contain the path, the one opened first is taken.
   for (HeldFolder* tree : openTrees)
      if (path.compare(0, tree->m_path.size() - 1, tree->m_path, 0, tree->m_path.size() - 1) == 0 &&
          tree->Relative(path, relative))
         return tree;
   return nullptr;
}
