// The publish step's file operations on POSIX calls (see FileSystem.h).
#include "platform/kernel/FileSystem.h"

#include "platform/afx/FileNames.h"
#include "platform/kernel/HeldFolder.h"
#include "platform/kernel/ReplaceFile.h"

#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 100 ns intervals since 1601-01-01, Windows' file time.
FILETIME FileTimeOf(const struct timespec& t)
{
   // The ticks from 1601 to 1970, so one second after the Unix epoch becomes 116444736010000000.
   constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
   // The sum is formed in signed arithmetic because tv_sec is negative before 1970; only the total
   // is turned unsigned for splitting into two halves.
   const std::uint64_t ticks =
       static_cast<std::uint64_t>(kUnixEpoch + static_cast<std::int64_t>(t.tv_sec) * 10000000LL + t.tv_nsec / 100);
   return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A path below an open tree: its folder's descriptor there and the file's name.
struct InTree {
   // Null when no open tree covers the path; callers then work on the plain path instead.
   HeldFolder* tree = nullptr;
   // Belongs to the tree, so callers must not close it. With a tree set, -1 means the folder could
   // not be opened and error says why.
   int folder = -1;
   int error = 0;
   std::string relativeFolder, name;

   std::string RelativePath() const { return relativeFolder.empty() ? name : relativeFolder + "/" + name; }
   std::string Shown() const { return tree->Path() + relativeFolder; }
};

// With "/out/" open, "/out/a/b.mp3" gives the folder "a" and the name "b.mp3". A missing folder is
// an error here, not created. The top itself has no file name, so Split refuses it and the path is
// handled as if outside the tree.
InTree Place(const std::string& path)
{
   InTree at;
   at.tree = HeldFolder::Holding(path);
   if (at.tree && at.tree->Split(path, at.relativeFolder, at.name))
      at.folder = at.tree->Folder(at.relativeFolder, false, at.error);
   else
      at.tree = nullptr;
   return at;
}

} // namespace

std::string NativePath(const CString& path)
{
   // "C:\Music\a.wav" becomes "/Music/a.wav": the two characters of the drive go first, then each
   // backslash is turned.
   std::wstring p = path.str();
   const bool drive = StartsWithDrive(std::wstring_view(p));
   if (drive || p.find(L'\\') != std::wstring::npos) {
      if (drive)
         p.erase(0, 2);
      for (wchar_t& ch : p)
         if (ch == L'\\')
            ch = L'/';
   }
   return PathBytes(CString(std::move(p)));
}

CString PathText(const std::string& bytes)
{
   std::wstring text;
   text.reserve(bytes.size());
   for (std::size_t i = 0; i < bytes.size();) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x80) {
         text += static_cast<wchar_t>(lead);
         ++i;
         continue;
      }
      // One character that the text's own UTF-8 rules decode and encode back to these very
      // bytes, or else this byte kept as it is.
      const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string sequence = bytes.substr(i, length);
      // Near the end of the text substr may return fewer bytes than asked; the empty string then
      // fails the length test below.
      const CString one = sequence.size() == length ? CString::FromUtf8(sequence) : CString();
      const bool decoded = one.GetLength() == 1 && one.ToUtf8() == sequence;
      if (decoded) {
         text += one[0];
         i += length;
      } else {
         // Only this one byte is consumed, so the bytes after it are each tried again as the start
         // of a character.
         text += KeptByteCharacter(lead);
         ++i;
      }
   }
   return CString(std::move(text));
}

std::string PathBytes(const CString& path)
{
   return FileNameToBytes(path);
}

bool CreateDirectoryW(const CString& path)
{
   const std::string bytes = PathBytes(path);
   if (HeldFolder* tree = HeldFolder::Holding(bytes)) {
      std::string relative;
      int error = 0;
      // The tree's own folders are made and opened through it; an existing one is no new folder.
      if (!tree->Relative(bytes, relative) || relative.empty())
         return false;
      int known = 0;
      // Folder with create set also succeeds for a folder that is already there, so it is first
      // looked up without create. Unlike mkdir, the second call also makes missing parents.
      const bool existed = tree->Folder(relative, false, known) >= 0;
      return !existed && tree->Folder(relative, true, error) >= 0;
   }
   return ::mkdir(bytes.c_str(), 0777) == 0;
}

bool CopyFileW(const CString& source, const CString& destination)
{
   // Like the system's copy, this does not wait for the disk (see kRegenerableOutput).
   const std::string to = PathBytes(destination);
   const InTree at = Place(to);
   if (!at.tree)
      return static_cast<bool>(CopyReplacing(NativePath(source), to, kRegenerableOutput));
   // Filled and recorded for a failed copy as well, so the tree's record also tells which files
   // did not arrive.
   HeldFolder::Written written;
   written.copy = true;
   written.result = at.folder < 0 ? ReplaceResult{at.error, "cannot open the folder " + at.Shown(), {}}
                                  : CopyReplacingAt(NativePath(source), at.folder, at.name, at.Shown(),
                                                    kRegenerableOutput, &written.source);
   // Read before written is moved into the record, which leaves its contents unspecified.
   const bool done = static_cast<bool>(written.result);
   at.tree->Record(at.RelativePath(), std::move(written));
   return done;
}

bool WriteNewFile(const CString& path, const void* data, std::size_t size)
{
   const std::string to = PathBytes(path);
   const InTree at = Place(to);
   if (!at.tree)
      return static_cast<bool>(ReplaceFileContent(to, data, size, kRegenerableOutput));
   HeldFolder::Written written;
   // A folder that could not be opened becomes an ordinary failed result, so it reaches Record and
   // the observer like a failed write.
   written.result = at.folder < 0 ? ReplaceResult{at.error, "cannot open the folder " + at.Shown(), {}}
                                  : ReplaceFileContentAt(
                                        at.folder, at.name, at.Shown(),
                                        [&](int fd) { return WriteAll(fd, data, size); }, kRegenerableOutput);
   const bool done = static_cast<bool>(written.result);
   at.tree->Record(at.RelativePath(), std::move(written));
   return done;
}

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, void* information)
{
   struct stat info {};
   if (level != GetFileExInfoStandard)
      return FALSE;
   // The structure behind information is filled only after the status was read; on FALSE it is
   // left untouched.
   const std::string native = NativePath(path);
   const InTree at = Place(native);
   // The flag 0 follows a link in the last step, as stat does outside a tree.
   if (at.tree ? at.folder < 0 || ::fstatat(at.folder, at.name.c_str(), &info, 0) != 0
               : ::stat(native.c_str(), &info) != 0)
      return FALSE;
   auto& data = *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
   data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
   // Only the owner's write bit counts. The flag is added to the one chosen above, so a read-only
   // file reports 0x81 and a read-only folder 0x11.
   if (!(info.st_mode & S_IWUSR))
      data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
   // Linux keeps no creation time; the status change time is the nearest.
   data.ftCreationTime = FileTimeOf(info.st_ctim);
   data.ftLastAccessTime = FileTimeOf(info.st_atim);
   data.ftLastWriteTime = FileTimeOf(info.st_mtim);
   // A file of 5 GiB gives a high half of 1 and a low half of 1073741824.
   const auto size = static_cast<std::uint64_t>(info.st_size);
   data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
   data.nFileSizeLow = static_cast<DWORD>(size);
   return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
   // Widened before the shift, since a DWORD cannot be shifted by 32 bits. High 1 with low 0 is
   // thus later than high 0 with low 0xFFFFFFFF.
   const std::uint64_t x = (std::uint64_t{a->dwHighDateTime} << 32) | a->dwLowDateTime;
   const std::uint64_t y = (std::uint64_t{b->dwHighDateTime} << 32) | b->dwLowDateTime;
   return x < y ? -1 : x > y ? 1 : 0;
}
