// The project container: magic, version, tagged sections, length-prefixed pages and players.
#include "host/project/ProjectFormat.h"

#include "platform/kernel/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace project {

namespace {

constexpr BYTE kMagic[8] = {'P', 'L', 'T', 'H', 'P', 'R', 'J', 0x1A};

constexpr DWORD Tag(const char (&t)[5])
{
   return DWORD(BYTE(t[0])) | DWORD(BYTE(t[1])) << 8 | DWORD(BYTE(t[2])) << 16 | DWORD(BYTE(t[3])) << 24;
}
constexpr DWORD kSiteTag = Tag("SITE");
constexpr DWORD kPageTag = Tag("PAGE");

// Bounds-checked reading of one span of the file; every fault names where it happened.
class Reader {
public:
   Reader(const BYTE* data, std::size_t size, std::string where)
       : m_p(data), m_end(data + size), m_where(std::move(where))
   {
   }

   std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
   bool AtEnd() const { return m_p == m_end; }

   [[noreturn]] void Fail(const std::string& what) const
   {
      throw ProjectError(m_where.empty() ? what : m_where + ": " + what);
   }

   const BYTE* Bytes(std::size_t n, const char* what)
   {
      if (n > Left())
         Fail(std::string(what) + " claims " + std::to_string(n) + " bytes but only " + std::to_string(Left()) +
              " remain");
      const BYTE* p = m_p;
      m_p += n;
      return p;
   }
   DWORD U32(const char* what)
   {
      const BYTE* p = Bytes(4, what);
      return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
   }
   int I32(const char* what) { return static_cast<int>(U32(what)); }
   CString Text(const char* what)
   {
      const DWORD n = U32(what);
      const BYTE* p = Bytes(n, what);
      return CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
   }
   // A length-prefixed part of this span. When the part runs past the end, probe reads what
   // there is of it, so that the fault can name the player (or field) that was cut short.
   template <typename Probe> Reader Section(const char* what, std::string where, Probe probe)
   {
      const DWORD n = U32(what);
      if (n > Left()) {
         probe(Reader(m_p, Left(), where));
         const std::string place = where.empty() ? m_where : where;
         throw ProjectError((place.empty() ? "" : place + ": ") + "the file ends inside " + what + " (it claims " +
                            std::to_string(n) + " bytes, " + std::to_string(Left()) + " remain)");
      }
      const BYTE* p = Bytes(n, what);
      return Reader(p, n, std::move(where));
   }

   const std::string& Where() const { return m_where; }

private:
   const BYTE* m_p;
   const BYTE* m_end;
   std::string m_where;
};

class Writer {
public:
   std::vector<BYTE> bytes;

   void U32(DWORD v)
   {
      for (int i = 0; i < 4; ++i)
         bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
   }
   void I32(int v) { U32(static_cast<DWORD>(v)); }
   void Raw(const BYTE* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
   void Text(const CString& s)
   {
      const std::string utf8 = s.ToUtf8();
      U32(static_cast<DWORD>(utf8.size()));
      Raw(reinterpret_cast<const BYTE*>(utf8.data()), utf8.size());
   }
   // Starts a length-prefixed part; End fills in its length.
   std::size_t Begin()
   {
      U32(0);
      return bytes.size();
   }
   void End(std::size_t start)
   {
      const auto n = static_cast<DWORD>(bytes.size() - start);
      for (int i = 0; i < 4; ++i)
         bytes[start - 4 + static_cast<std::size_t>(i)] = static_cast<BYTE>(n >> (8 * i));
   }
};

SiteSettings ReadSite(Reader r)
{
   SiteSettings site;
   DWORD count = r.U32("the publish folder count");
   while (count-- > 0)
      site.publishFolders.Add(r.Text("a publish folder entry"));
   site.rootFolder = r.Text("the root folder");
   site.sharedFolder = r.Text("the shared folder");
   site.fontLibraryFolder = r.Text("the icon font library folder");
   site.fontAwesomeFolder = r.Text("the Font Awesome folder");
   // Fields of later versions follow here; this version ignores them.
   return site;
}

PlayerData ReadPlayer(Reader r)
{
   PlayerData player;
   player.rect.left = r.I32("the player's rectangle");
   player.rect.top = r.I32("the player's rectangle");
   player.rect.right = r.I32("the player's rectangle");
   player.rect.bottom = r.I32("the player's rectangle");
   player.id = r.I32("the player's id");
   player.name = r.Text("the player's identifier");
   const DWORD n = r.U32("the player's record length");
   const BYTE* p = r.Bytes(n, "the player's record");
   player.record.assign(p, p + n);
   return player;
}

PageData ReadPage(Reader r)
{
   PageData page;
   page.fileName = r.Text("the page's file name");
   page.title = r.Text("the page's title");
   page.currentBreakpoint = r.I32("the page's current breakpoint");
   DWORD count = r.U32("the page's breakpoint count");
   while (count-- > 0)
      page.breakpoints.push_back(r.I32("a page breakpoint"));
   DWORD players = r.U32("the page's player count");
   for (DWORD i = 0; i < players; ++i)
      page.players.push_back(
          ReadPlayer(r.Section("a player", r.Where() + ", player " + std::to_string(i + 1), ReadPlayer)));
   return page;
}

} // namespace

ProjectData ParseProject(const BYTE* data, std::size_t size)
{
   Reader r(data, size, "");
   if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
      r.Fail("not a Pagelathe project (the file does not start with the project signature)");
   r.Bytes(sizeof kMagic, "the signature");
   ProjectData project;
   project.version = r.U32("the format version");
   if (project.version == 0 || project.version > kFormatVersion)
      r.Fail("format version " + std::to_string(project.version) + " is not one this pagelathe reads (1 to " +
             std::to_string(kFormatVersion) + ")");
   bool haveSite = false;
   while (!r.AtEnd()) {
      const DWORD tag = r.U32("a section tag");
      if (tag == kSiteTag) {
         project.site = ReadSite(r.Section("the site section", "site settings", ReadSite));
         haveSite = true;
      } else if (tag == kPageTag) {
         const std::string where = "page " + std::to_string(project.pages.size() + 1);
         project.pages.push_back(ReadPage(r.Section("a page", where, ReadPage)));
      } else {
         // A section of a later version: skipped whole.
         r.Section("an unknown section", "", [](const Reader&) {});
      }
   }
   if (!haveSite)
      r.Fail("the site settings are missing");
   return project;
}

std::vector<BYTE> FormatProject(const ProjectData& project)
{
   Writer w;
   w.Raw(kMagic, sizeof kMagic);
   w.U32(kFormatVersion);

   w.U32(kSiteTag);
   const std::size_t site = w.Begin();
   w.U32(static_cast<DWORD>(project.site.publishFolders.GetSize()));
   for (const CString& entry : project.site.publishFolders)
      w.Text(entry);
   w.Text(project.site.rootFolder);
   w.Text(project.site.sharedFolder);
   w.Text(project.site.fontLibraryFolder);
   w.Text(project.site.fontAwesomeFolder);
   w.End(site);

   for (const PageData& page : project.pages) {
      w.U32(kPageTag);
      const std::size_t p = w.Begin();
      w.Text(page.fileName);
      w.Text(page.title);
      w.I32(page.currentBreakpoint);
      w.U32(static_cast<DWORD>(page.breakpoints.size()));
      for (int b : page.breakpoints)
         w.I32(b);
      w.U32(static_cast<DWORD>(page.players.size()));
      for (const PlayerData& player : page.players) {
         const std::size_t q = w.Begin();
         w.I32(player.rect.left);
         w.I32(player.rect.top);
         w.I32(player.rect.right);
         w.I32(player.rect.bottom);
         w.I32(player.id);
         w.Text(player.name);
         w.U32(static_cast<DWORD>(player.record.size()));
         w.Raw(player.record.data(), player.record.size());
         w.End(q);
      }
      w.End(p);
   }
   return std::move(w.bytes);
}

std::vector<BYTE> ReadFileBytes(const std::string& path)
{
   const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      throw ProjectError(path + ": cannot open: " + std::strerror(errno));
   std::vector<BYTE> bytes;
   BYTE buffer[65536];
   for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0)
         break;
      if (n < 0) {
         if (errno == EINTR)
            continue;
         const int e = errno;
         ::close(fd);
         throw ProjectError(path + ": cannot read: " + std::strerror(e));
      }
      bytes.insert(bytes.end(), buffer, buffer + n);
   }
   ::close(fd);
   return bytes;
}

void WriteFileSafely(const std::string& path, const std::vector<BYTE>& bytes)
{
   // The new file keeps the old one's permissions; a new project gets the usual ones.
   ReplaceOptions options;
   struct stat old {};
   if (::stat(path.c_str(), &old) == 0)
      options.mode = static_cast<int>(old.st_mode & 07777);
   const ReplaceResult result = ReplaceFileContent(path, bytes.data(), bytes.size(), options);
   if (!result)
      throw ProjectError(path + ": " + result.Message());
}

} // namespace project
