/*
 * Turns a picture's bytes into the path of a file holding exactly those bytes, reusing before it
 * writes. Keep looks first among the paths already handed out, then makes and checks the folder
 * once per object, then walks candidate names: Holds compares a file already there, and a free
 * name is written. A path is remembered only after its file was matched or written, so a throw
 * leaves no entry behind.
 */
#include "host/tags/CoverFolder.h"

#include "host/project/Checksum.h"
#include "host/project/ProjectFormat.h"
#include "platform/kernel/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tags {

namespace {

// Whether the file at path holds exactly these bytes (false when it cannot be read).
bool Holds(const std::string& path, const std::vector<unsigned char>& bytes)
{
   const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat st {};
   bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) == bytes.size();
   // One byte more than expected, so a file that grew after fstat is caught: for 5000 bytes, a
   // 5001st read makes got too large and same false.
   std::vector<unsigned char> held(bytes.size() + 1);
   std::size_t got = 0;
   while (same) {
      const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         break;
      got += std::size_t(n);
      same = got <= bytes.size();
   }
   ::close(fd);
   return same && got == bytes.size() && std::memcmp(held.data(), bytes.data(), got) == 0;
}

} // namespace

CoverFolder::CoverFolder(const std::string& projectFile)
{
   const std::size_t slash = projectFile.rfind('/');
   m_folder = (slash == std::string::npos ? std::string() : projectFile.substr(0, slash + 1)) + "covers";
}

std::string CoverFolder::Keep(const Picture& picture)
{
   const std::uint32_t crc = project::Crc32c(picture.bytes.data(), picture.bytes.size());
   const auto key = std::make_pair(crc, picture.bytes.size());
   if (const auto it = m_kept.find(key); it != m_kept.end())
      return it->second;

   if (!m_ready) {
      if (::mkdir(m_folder.c_str(), 0777) != 0 && errno != EEXIST)
         throw project::ProjectError("cannot make the folder \"" + m_folder + "\": " + std::strerror(errno));
      struct stat st {};
      // lstat does not follow links, so a link to a folder, which mkdir also reports as EEXIST, is
      // refused here.
      if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
         throw project::ProjectError("\"" + m_folder + "\" is not a folder, so covers cannot be kept there");
      m_ready = true;
   }
   char hex[9];
   std::snprintf(hex, sizeof hex, "%08x", unsigned(crc));
   const std::string stem = m_folder + "/" + hex + "-" + std::to_string(picture.bytes.size());
   // With checksum 0000002a and 5000 bytes, "0000002a-5000.jpg" is tried first, then
   // "0000002a-5000-2.jpg". A link counts as a taken name, even a dangling one: lstat sees it and
   // Holds will not open it.
   for (int n = 1;; ++n) {
      const std::string path = stem + (n > 1 ? "-" + std::to_string(n) : "") + "." + picture.extension;
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0) {
         if (!Holds(path, picture.bytes))
            continue;
      } else if (const ReplaceResult r = ReplaceFileContent(path, picture.bytes.data(), picture.bytes.size()); !r) {
         throw project::ProjectError("cannot keep the cover \"" + path + "\": " + r.Message());
      }
      m_kept[key] = path;
      return path;
   }
}

} // namespace tags
