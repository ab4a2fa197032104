// The project container: magic, version, tagged sections, length-prefixed pages and players.
#include "host/project/ProjectFormat.h"

#include "host/project/Checksum.h"
#include "platform/afx/RegularFile.h"
#include "platform/kernel/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
constexpr DWORD kLastTag = Tag("LAST"); // closes a checked file; its body is the number of sections before it

// Bounds-checked reading of one span of the file; every fault names where it happened.
class Reader {
public:
   Reader(const BYTE* data, std::size_t size, std::string where)
       : m_p(data), m_end(data + size), m_where(std::move(where))
   {
   }

   std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
   const BYTE* Position() const { return m_p; }
   const BYTE* End() const { return m_end; }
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

// Damage found by a checksum, raised with the place the check belongs to.
class Damaged : public ProjectError {
public:
   using ProjectError::ProjectError;
};

[[noreturn]] void FailDamaged(const std::string& where)
{
   throw Damaged(where + ": damaged (its checksum does not match its bytes)");
}

// The bytes from p to the end of r: fields a later writer added.
std::vector<BYTE> Later(Reader& r)
{
   const std::size_t n = r.Left();
   const BYTE* p = r.Bytes(n, "later fields");
   return std::vector<BYTE>(p, p + n);
}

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
   site.later = Later(r);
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
   if (r.Left() > 0) {
      DWORD places = r.U32("the player's place count");
      while (places-- > 0) {
         layout::BreakpointPlace place;
         place.breakpoint = r.I32("a breakpoint place");
         place.rect.left = r.I32("a breakpoint place");
         place.rect.top = r.I32("a breakpoint place");
         place.rect.right = r.I32("a breakpoint place");
         place.rect.bottom = r.I32("a breakpoint place");
         player.places.push_back(place);
      }
   }
   player.later = Later(r);
   return player;
}

// A length-prefixed part followed, in checked files, by the CRC-32C of its length and bytes.
// start is where the part's length begins.
void CheckPart(Reader& r, const BYTE* start, const Reader& part, const std::string& where)
{
   const DWORD stored = r.U32("a checksum");
   const std::size_t covered = static_cast<std::size_t>(part.End() - start);
   if (Crc32c(start, covered) != stored)
      FailDamaged(where);
}

PageData ReadPage(Reader r, bool checked)
{
   PageData page;
   page.fileName = r.Text("the page's file name");
   page.title = r.Text("the page's title");
   page.currentBreakpoint = r.I32("the page's current breakpoint");
   DWORD count = r.U32("the page's breakpoint count");
   while (count-- > 0)
      page.breakpoints.push_back(r.I32("a page breakpoint"));
   DWORD players = r.U32("the page's player count");
   for (DWORD i = 0; i < players; ++i) {
      const std::string where = r.Where() + ", player " + std::to_string(i + 1);
      const BYTE* start = r.Position();
      const Reader part = r.Section("a player", where, ReadPlayer);
      if (checked)
         CheckPart(r, start, part, where);
      page.players.push_back(ReadPlayer(part));
   }
   page.later = Later(r);
   return page;
}

// A top-level section whose checksum failed: when the damage lies in one of a page's players,
// that player is named.
[[noreturn]] void FailDamagedSection(DWORD tag, const Reader& body, const std::string& where)
{
   if (tag == kPageTag) {
      try {
         ReadPage(body, true);
      } catch (const Damaged&) {
         throw;
      } catch (const ProjectError&) {
         // The page's own fields are damaged as well; the page is what can be named.
      }
   }
   FailDamaged(where);
}

std::string TagText(DWORD tag)
{
   std::string text;
   for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>(tag >> (8 * i));
      text += c >= 0x20 && c < 0x7F ? c : '?';
   }
   return text;
}

} // namespace

void CheckHeader(const BYTE* data, std::size_t size)
{
   Reader r(data, size, "");
   if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
      r.Fail("not a Pagelathe project (the file does not start with the project signature)");
   r.Bytes(sizeof kMagic, "the signature");
   const DWORD version = r.U32("the format version");
   if (version == 0 || version > kFormatVersion)
      r.Fail("format version " + std::to_string(version) + " is not one this pagelathe reads (1 to " +
             std::to_string(kFormatVersion) + ")");
}

ProjectData ParseProject(const BYTE* data, std::size_t size)
{
   CheckHeader(data, size);
   Reader r(data, size, "");
   r.Bytes(sizeof kMagic, "the signature");
   ProjectData project;
   project.version = r.U32("the format version");
   const bool checked = project.Checked();
   bool haveSite = false, closed = false;
   DWORD sections = 0;
   while (!r.AtEnd()) {
      const BYTE* start = r.Position();
      const DWORD tag = r.U32("a section tag");
      const std::string where = tag == kSiteTag              ? "site settings"
                                : tag == kPageTag            ? "page " + std::to_string(project.pages.size() + 1)
                                : tag == kLastTag && checked ? "the closing section"
                                                             : "a section of unknown tag \"" + TagText(tag) + "\"";
      const Reader body = r.Section(tag == kPageTag ? "a page" : "a section", where, [&](Reader part) {
         if (tag == kPageTag)
            ReadPage(part, checked);
      });
      if (checked && Crc32c(start, static_cast<std::size_t>(body.End() - start)) != r.U32("a section checksum"))
         FailDamagedSection(tag, body, where);
      if (checked && tag == kLastTag) {
         Reader last = body;
         const DWORD recorded = last.U32("the number of sections");
         if (recorded != sections)
            last.Fail("the file holds " + std::to_string(sections) + " sections where it was written with " +
                      std::to_string(recorded));
         closed = true;
         break;
      }
      ++sections;
      if (tag == kSiteTag) {
         if (haveSite)
            body.Fail("the file holds a second site section");
         project.site = ReadSite(body);
         haveSite = true;
      } else if (tag == kPageTag) {
         project.pages.push_back(ReadPage(body, checked));
      } else {
         // A section of a later version: kept whole, to be written back where it stood.
         const BYTE* p = body.Position();
         project.unknown.push_back(UnknownSection{tag, std::vector<BYTE>(p, p + body.Left()), project.pages.size()});
      }
   }
   if (!haveSite)
      r.Fail("the site settings are missing");
   if (checked && !closed)
      r.Fail("the file ends before its closing section (it was cut short)");
   if (!r.AtEnd())
      r.Fail(std::to_string(r.Left()) + " bytes follow the closing section");
   // An unchecked file that ends after its site settings is far more likely cut short than a
   // site without pages, which pagelathe never writes.
   if (!checked && project.pages.empty())
      r.Fail("the file ends after the site settings, with no page (it may have been cut short)");
   return project;
}

std::vector<BYTE> FormatProject(const ProjectData& project)
{
   Writer w;
   w.Raw(kMagic, sizeof kMagic);
   w.U32(kFormatVersion);
   DWORD sections = 0;
   // Each section is its tag and length-prefixed body, then the CRC-32C of all of it.
   auto section = [&](DWORD tag, auto&& writeBody) {
      const std::size_t start = w.bytes.size();
      w.U32(tag);
      const std::size_t body = w.Begin();
      writeBody();
      w.End(body);
      w.U32(Crc32c(w.bytes.data() + start, w.bytes.size() - start));
      ++sections;
   };
   auto unknownBefore = [&](std::size_t pages) {
      for (const UnknownSection& u : project.unknown)
         if (u.pagesBefore == pages)
            section(u.tag, [&] { w.Raw(u.body.data(), u.body.size()); });
   };

   section(kSiteTag, [&] {
      w.U32(static_cast<DWORD>(project.site.publishFolders.GetSize()));
      for (const CString& entry : project.site.publishFolders)
         w.Text(entry);
      w.Text(project.site.rootFolder);
      w.Text(project.site.sharedFolder);
      w.Text(project.site.fontLibraryFolder);
      w.Text(project.site.fontAwesomeFolder);
      w.Raw(project.site.later.data(), project.site.later.size());
   });
   for (std::size_t i = 0; i < project.pages.size(); ++i) {
      unknownBefore(i);
      const PageData& page = project.pages[i];
      section(kPageTag, [&] {
         w.Text(page.fileName);
         w.Text(page.title);
         w.I32(page.currentBreakpoint);
         w.U32(static_cast<DWORD>(page.breakpoints.size()));
         for (int b : page.breakpoints)
            w.I32(b);
         w.U32(static_cast<DWORD>(page.players.size()));
         for (const PlayerData& player : page.players) {
            const std::size_t start = w.bytes.size();
            const std::size_t q = w.Begin();
            w.I32(player.rect.left);
            w.I32(player.rect.top);
            w.I32(player.rect.right);
            w.I32(player.rect.bottom);
            w.I32(player.id);
            w.Text(player.name);
            w.U32(static_cast<DWORD>(player.record.size()));
            w.Raw(player.record.data(), player.record.size());
            // Absent while there are none, so that a file without places keeps its bytes.
            if (!player.places.empty() || !player.later.empty()) {
               w.U32(static_cast<DWORD>(player.places.size()));
               for (const layout::BreakpointPlace& place : player.places) {
                  w.I32(place.breakpoint);
                  w.I32(place.rect.left);
                  w.I32(place.rect.top);
                  w.I32(place.rect.right);
                  w.I32(place.rect.bottom);
               }
            }
            w.Raw(player.later.data(), player.later.size());
            w.End(q);
            w.U32(Crc32c(w.bytes.data() + start, w.bytes.size() - start));
         }
         w.Raw(page.later.data(), page.later.size());
      });
   }
   // Sections that stood after the last page (or beyond: their page is gone).
   for (const UnknownSection& u : project.unknown)
      if (u.pagesBefore >= project.pages.size())
         section(u.tag, [&] { w.Raw(u.body.data(), u.body.size()); });
   const DWORD count = sections;
   section(kLastTag, [&] { w.U32(count); });
   return std::move(w.bytes);
}

std::vector<BYTE> ReadProjectFile(const std::string& path)
{
   RegularFile file(path);
   if (!file.IsOpen())
      throw ProjectError(path + ": cannot open: " + file.Problem());
   auto fail = [&](const std::string& what) { throw ProjectError(path + ": cannot read: " + what); };
   // The header first: whatever else the file is, nothing more of it is read unless it is a
   // project of a version this reader knows.
   std::vector<BYTE> bytes(kHeaderSize);
   const std::ptrdiff_t head = file.Read(bytes.data(), bytes.size());
   if (head < 0)
      fail(std::strerror(errno));
   try {
      CheckHeader(bytes.data(), static_cast<std::size_t>(head));
   } catch (const ProjectError& e) {
      throw ProjectError(path + ": " + e.what());
   }
   // One buffer of the size the file had when it was opened; a file that changes meanwhile is
   // refused rather than read in part.
   bytes.resize(std::max(file.Size(), kHeaderSize));
   const std::ptrdiff_t rest = file.Read(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
   if (rest < 0)
      fail(std::strerror(errno));
   BYTE more = 0;
   if (static_cast<std::size_t>(rest) != bytes.size() - kHeaderSize || file.Read(&more, 1) != 0)
      fail("the file changed while it was read");
   return bytes;
}

void CheckReplaceable(const std::string& path)
{
   struct stat info {};
   if (::lstat(path.c_str(), &info) != 0)
      return; // a new file; the write says why when it cannot be made
   if (!S_ISREG(info.st_mode))
      throw ProjectError(path + ": " + NotARegularFile(info.st_mode) + ", so it is not replaced by a project");
   if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
      throw ProjectError(path + ": the file is read-only, so it is left as it is");
   // Only the superuser can give the new file another user's ownership.
   if (info.st_uid != ::geteuid() && ::geteuid() != 0)
      throw ProjectError(path + ": the file belongs to another user (uid " + std::to_string(info.st_uid) +
                         "), and a save would make it this user's");
}

void WriteFileSafely(const std::string& path, const std::vector<BYTE>& bytes)
{
   CheckReplaceable(path);
   // The new file keeps the old one's permissions and owner; a new project gets the usual ones.
   ReplaceOptions options;
   struct stat old {};
   const bool replacing = ::stat(path.c_str(), &old) == 0;
   if (replacing)
      options.mode = static_cast<int>(old.st_mode & 07777);
   int held = -1;
   const ReplaceResult result = ReplaceFileContent(
       path,
       [&](int fd) {
          struct stat now {};
          if (replacing && ::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
             // A change of owner clears the set-id bits, so the permissions are given again.
             if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0)
                return errno;
          }
          // A second descriptor keeps the lock after the writer closes its own, up to the rename.
          held = ::dup(fd);
          if (held >= 0)
             ::flock(held, LOCK_EX | LOCK_NB);
          return WriteAll(fd, bytes.data(), bytes.size());
       },
       options);
   if (held >= 0)
      ::close(held);
   if (!result)
      throw ProjectError(path + ": " + result.Message());
}

bool HoldsProjectSignature(const std::string& path)
{
   return HoldsProjectSignatureAt(AT_FDCWD, path);
}

bool HoldsProjectSignatureAt(int folder, const std::string& name)
{
   // Non-blocking, so that a FIFO planted under the name cannot hold the caller up.
   const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat info {};
   BYTE head[sizeof kMagic] = {};
   const bool holds = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
                      std::memcmp(head, kMagic, sizeof kMagic) == 0;
   ::close(fd);
   return holds;
}

void RemoveStaleTemporaries(const std::string& path)
{
   const std::size_t slash = path.rfind('/');
   const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
   DIR* dir = ::opendir(folder.c_str());
   if (!dir)
      return;
   const int dirFd = ::dirfd(dir);
   while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (!IsTemporaryNameFor(name, path))
         continue;
      const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0)
         continue;
      struct stat info {};
      BYTE head[sizeof kMagic] = {};
      const ssize_t n = ::fstat(fd, &info) == 0 ? ::pread(fd, head, sizeof head, 0) : -1;
      // Only what a save of a project writes, as far as it got: a prefix of the signature or more.
      const bool project = n >= 0 && std::memcmp(head, kMagic, static_cast<std::size_t>(n)) == 0;
      if (project && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
         ::unlinkat(dirFd, name.c_str(), 0);
      ::close(fd);
   }
   ::closedir(dir);
}

} // namespace project
