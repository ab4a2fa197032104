/*
 * Turns a typed path into the text a project stores, and a stored text back into a path to open.
 * Both directions work from the project file's folder and on path text alone, so symbolic links
 * are not followed.
 */
#include "host/project/ProjectPaths.h"

#include "platform/afx/FileNames.h"
#include "rules/PathRules.h"

#include <filesystem>

namespace project {

namespace {

namespace fs = std::filesystem;

// The module takes "\" for a separator in every path (file names end at the last "\" or "/"),
// so the host does too.
std::string WithSlashes(std::string path)
{
   for (char& c : path)
      if (c == '\\')
         c = '/';
   return path;
}

fs::path ProjectFolder(const std::string& projectFile)
{
   // Made absolute first, since a bare "site.plp" has an empty parent path.
   return fs::absolute(projectFile).lexically_normal().parent_path();
}

} // namespace

bool IsWindowsAbsolutePath(const std::string& path)
{
   return StartsWithDrive(std::string_view(path)) || path.rfind("\\\\", 0) == 0;
}

CString PathToStore(const std::string& typed, const std::string& projectFile)
{
   const CString text = CString::FromUtf8(typed);
   // Tested before WithSlashes, which would turn "\\server\share" into "//server/share" and hide
   // its Windows form.
   if (typed.empty() || IsUrl(text) || IsWindowsAbsolutePath(typed))
      return text;
   const fs::path file = fs::absolute(WithSlashes(typed)).lexically_normal();
   const fs::path relative = file.lexically_relative(ProjectFolder(projectFile));
   // With the project in /w/site, /w/a.mp3 gives "../a.mp3" and is stored absolute. Comparing the
   // whole first element keeps a file named "..a.mp3" inside.
   if (relative.empty() || *relative.begin() == "..")
      return CString::FromUtf8(file.string());
   return CString::FromUtf8(relative.generic_string());
}

std::string PathToOpen(const CString& stored, const std::string& projectFile)
{
   const std::string text = stored.ToUtf8();
   if (text.empty() || IsUrl(stored) || IsWindowsAbsolutePath(text))
      return text;
   const std::string path = WithSlashes(text);
   // Indexing is valid because empty text has already returned.
   if (path[0] == '/')
      return path;
   return (ProjectFolder(projectFile) / path).lexically_normal().string();
}

} // namespace project
