// Writing a file so that it is either wholly replaced or left as it was.
//
// The one way this system writes a file: a fresh file with a unique temporary name is created
// in the destination's folder (O_CREAT|O_EXCL|O_NOFOLLOW, so nothing planted under that name is
// ever opened), locked while it is written, flushed to disk (unless asked not to) and renamed
// over the destination. A link standing at the destination is thereby replaced, never written
// through, and a failure at any step removes the temporary file and leaves the previous file
// whole. The temporary name is "." followed by at most the first 16 bytes of the destination's
// name, "." and the marker "~plura~", then 6 random letters and digits: it stays within the
// file-name limit whatever the destination's name, and the marker is what tells a leftover of a
// killed writer from a file a person named.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/stat.h>

// Which file a write put in place, and its state right after: the same device, inode and
// status change time later mean that nothing has written to it, or replaced it, since.
struct FileStamp {
   dev_t device = 0;
   ino_t inode = 0;
   struct timespec changed {};
   off_t size = 0;
};
FileStamp StampOf(const struct stat& info);
bool SameStamp(const FileStamp& a, const FileStamp& b);

// What happened: error is 0 when the file was replaced, otherwise the errno value of the
// failing step, which step names ("cannot write", "cannot create a temporary file in DIR"...).
struct ReplaceResult {
   int error = 0;
   std::string step;
   FileStamp written; // the new file, when replaced

   explicit operator bool() const { return error == 0; }
   // "cannot write: No space left on device"
   std::string Message() const;
};

struct ReplaceOptions {
   int mode = -1;       // permissions of the new file; -1 for 0666 less the umask
   bool durable = true; // flush the file before the rename and the folder after it
};

// For the files a publish writes into the site (pages, the player's runtime files, jQuery, the
// copies of audio and cover files): output that the next publish makes again from its sources,
// so it is not flushed file by file, which made a first publish of many files several times
// slower than a plain copy. The rename still puts only a whole file under the real name. After
// a crash a file whose bytes had not reached the disk is short (or empty) or lacks the
// source's modification time, so it no longer counts as the same file as its source, and the
// next publish copies it again; everything else a publish writes it writes every time.
inline constexpr ReplaceOptions kRegenerableOutput{-1, false};

// write puts the content into the open descriptor and returns 0 or an errno value.
using ContentWriter = std::function<int(int fd)>;

// The file name in the folder open as the descriptor folder (AT_FDCWD for the current folder);
// shown names that folder in messages.
ReplaceResult ReplaceFileContentAt(int folder, const std::string& name, const std::string& shown,
                                   const ContentWriter& write, const ReplaceOptions& options = {});
// The same for a path: its folder is opened as the path names it.
ReplaceResult ReplaceFileContent(const std::string& path, const ContentWriter& write,
                                 const ReplaceOptions& options = {});
ReplaceResult ReplaceFileContent(const std::string& path, const void* data, std::size_t size,
                                 const ReplaceOptions& options = {});

// What a copy read: its source as it was opened, and whether every byte of it was copied
// while it stayed unchanged (same size, modification and status change time to the end).
struct CopiedSource {
   struct stat opened {};
   bool whole = false;
};

// Copies the regular file source over the file name in the folder open as folder (as above)
// and gives the copy the source's modification time. A destination that is the source itself,
// reached by another name, is left untouched and counts as done, so a copy onto itself never
// loses the file. copied, when given, receives what was read.
ReplaceResult CopyReplacingAt(const std::string& source, int folder, const std::string& name, const std::string& shown,
                              const ReplaceOptions& options = {}, CopiedSource* copied = nullptr);
ReplaceResult CopyReplacing(const std::string& source, const std::string& destination,
                            const ReplaceOptions& options = {});

// Whether name (a file name, without folder) has the form of a temporary file that replacing
// destination creates; a killed writer may leave one behind.
bool IsTemporaryNameFor(const std::string& name, const std::string& destination);
// Whether name has the form of any temporary file this system makes.
bool IsTemporaryName(const std::string& name);
// A fresh temporary name for a file or folder standing in for destination (a file name).
std::string TemporaryNameFor(const std::string& destination);

// Removes, from the folder open as folder, what a killed writer of this user left there: files
// and folders of a temporary name (a folder with what it holds) that no running writer holds
// locked. Nothing else is touched, and nothing is followed.
void RemoveLeftTemporaries(int folder);

// Writes all bytes to fd; 0 or the errno value of the failed write.
int WriteAll(int fd, const void* data, std::size_t size);
