// What a publish must not write over (see PublishGuard.h).
#include "host/publish/PublishGuard.h"

#include "host/project/ProjectFormat.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

// The host's paths are made from one normal folder and plain names: only a path that holds a
// "." or ".." step or a doubled "/" needs the general rule.
std::string Normal(const std::string& path)
{
   // A step at the start has no "/" before it and one at the end has none after it, hence the
   // separate tests. The size checks keep the subtractions from wrapping on short paths.
   // "/site/js/../a.js" is not plain and becomes "/site/a.js".
   const bool plain = path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
                      path.find("/../") == std::string::npos && path.compare(0, 2, "./") != 0 &&
                      path.compare(0, 3, "../") != 0 &&
                      !(path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0) &&
                      !(path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
   return plain ? path : std::filesystem::path(path).lexically_normal().string();
}

} // namespace

void PublishGuard::AddHostFile(const std::string& path, const std::string& what)
{
   // Works on the text of the path alone, so the file need not exist yet. If a place is added
   // twice, the first description stays.
   m_hostFiles.emplace(Normal(path), what);
}

void PublishGuard::AddInput(const std::string& path, const std::string& what)
{
   // Only a successful look is remembered, so a path that was missing is looked at again when
   // added again.
   if (path.empty() || m_statuses.count(path))
      return;
   struct stat s {};
   if (::stat(path.c_str(), &s) == 0) {
      // A second path to the same file keeps the first description here but still gets its own
      // status entry below.
      m_inputs.emplace(std::make_pair(s.st_dev, s.st_ino), what);
      m_statuses.emplace(path, s);
   }
}

const struct stat* PublishGuard::StatusOf(const std::string& path) const
{
   // Paths are matched exactly as given to AddInput, without Normal, so callers must use the same
   // spelling. The pointer is into the map and lasts as long as the guard.
   const auto found = m_statuses.find(path);
   return found == m_statuses.end() ? nullptr : &found->second;
}

const std::string* PublishGuard::HostFileAt(const std::string& path) const
{
   const auto found = m_hostFiles.find(Normal(path));
   return found == m_hostFiles.end() ? nullptr : &found->second;
}

const std::string* PublishGuard::InputAt(const std::string& path) const
{
   struct stat s {};
   // Where nothing exists there is nothing to overwrite, so the answer is null.
   return ::stat(path.c_str(), &s) == 0 ? InputOf(path, s) : nullptr;
}

const std::string* PublishGuard::InputOf(const std::string& path, const struct stat& s) const
{
   // Static because the caller receives a pointer to it.
   static const std::string project = "a Pagelathe project";
   const auto found = m_inputs.find(std::make_pair(s.st_dev, s.st_ino));
   if (found != m_inputs.end())
      return &found->second;
   // Recorded inputs are tried first for their more exact description; only regular files reach
   // the signature check.
   return S_ISREG(s.st_mode) && project::HoldsProjectSignature(path) ? &project : nullptr;
}

const std::string* PublishGuard::InputOf(int folder, const std::string& name, const struct stat& s) const
{
   static const std::string project = "a Pagelathe project";
   const auto found = m_inputs.find(std::make_pair(s.st_dev, s.st_ino));
   if (found != m_inputs.end())
      return &found->second;
   // The name is taken relative to the open folder, so the check does not depend on the folder's
   // path still leading there.
   return S_ISREG(s.st_mode) && project::HoldsProjectSignatureAt(folder, name) ? &project : nullptr;
}

bool PublishGuard::SameFile(const std::string& a, const std::string& b)
{
   struct stat x {
   }, y{};
   // If either file is missing the answer is false, even for two equal paths.
   return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && SameFile(x, y);
}

bool PublishGuard::SameFile(const struct stat& a, const struct stat& b)
{
   // Inode numbers are unique only within one device, so both must match.
   return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
