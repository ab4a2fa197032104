// A folder tree written only through descriptors held open: the publish step's output folder.
//
// Anyone who may write into the output folder (a shared web root) could otherwise swap one of
// its sub-folders for a link between a check and a write, and carry every later write
// elsewhere. The top folder is opened once (the links in its own path are the caller's
// choice); each folder below it is opened from its parent's descriptor without following a
// link (O_DIRECTORY|O_NOFOLLOW), made there when missing, and held until the tree is closed.
// A sub-folder that is a link is refused when it is opened. While a tree is open, the file
// calls of FileSystem.h resolve every path below its top through these descriptors, so the
// module's copies land where the host checks them, and the tree keeps a record of each file
// written below it: how the write ended, which file it left, what a copy read.
// Left out: folders entered by other means than their names below the top.
#pragma once

#include "platform/kernel/ReplaceFile.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HeldFolder {
public:
   // Opens path (links in it followed) as the top; Error() is the errno value when it failed.
   // The tree is found by FileSystem's calls until it is destroyed.
   explicit HeldFolder(const std::string& path);
   ~HeldFolder();
   HeldFolder(const HeldFolder&) = delete;
   HeldFolder& operator=(const HeldFolder&) = delete;

   int Error() const { return m_top < 0 ? m_error : 0; }
   // The top as given, with a trailing "/".
   const std::string& Path() const { return m_path; }

   // The descriptor of the folder relative below the top ("" for the top; steps separated by
   // "/", "." and empty steps ignored), opened step by step as described above and kept;
   // missing steps are made when create is set. -1 with error set otherwise: ELOOP when a step
   // is a link, ENOTDIR when it is no folder, EINVAL for "..". failed, when given, receives
   // the step that failed, relative to the top.
   int Folder(const std::string& relative, bool create, int& error, std::string* failed = nullptr);

   // For the top or a path below it: the path relative to the top, its steps joined by one
   // "/" ("" for the top). False for any other path.
   bool Relative(const std::string& path, std::string& relative) const;
   // The same split into the folder relative to the top and the last step, the file's name.
   bool Split(const std::string& path, std::string& folder, std::string& name) const;

   // One file written below the top while the tree was open.
   struct Written {
      ReplaceResult result;
      bool copy = false;
      CopiedSource source; // for a copy
   };
   void Record(const std::string& relativePath, Written written);
   // Called on the writing thread after each write is recorded, until replaced (null: none);
   // a publish counts its copies for its progress by it.
   void SetWriteObserver(std::function<void(const Written&)> observer);
   // The last write at relativePath (a folder's relative path, "/" and the name), or null.
   const Written* WriteAt(const std::string& relativePath) const;

   // Every folder opened below the top, relative to it, with the status it had when opened.
   struct Opened {
      std::string relative;
      struct stat info;
   };
   std::vector<Opened> OpenedFolders() const;

   // The open tree whose top path is a prefix of path, or null.
   static HeldFolder* Holding(const std::string& path);

private:
   std::string m_path;
   int m_top = -1;
   int m_error = 0;
   mutable std::mutex m_lock;
   std::map<std::string, std::pair<int, struct stat>> m_folders; // relative path: descriptor, status
   std::map<std::string, Written> m_written;                     // relative path of the file
   std::function<void(const Written&)> m_observer;
};
