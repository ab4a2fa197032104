// An exclusive hold on a project for a command that changes it.
//
// The lock is taken before the project is read and kept until the command's last save has been
// renamed into place, so two commands never both read one version and each write their change
// over the other's. Every changing command (new, set, tracks, breakpoint, edit, design) holds
// one; Project::Save asks for it, so a save without the lock does not compile. Commands that
// only read (show, css, publish, preview) take none: a save replaces the file by a rename, so a
// reader sees the old file or the new one, whole.
//
//   ProjectLock lock(file);                       // waits briefly for another command to finish
//   Project p = Project::Load(module, lock.Path());
//   ...
//   p.Save(lock);
//
// The lock is an flock on a file beside the project (".site.plp.lock"), removed on release. A
// project named through a symbolic link is locked, and saved, as the file the link names, so
// every name of one project shares one lock. Only a lock file the command made itself is written
// into; a link, a hard link, anything but a regular file under that name is refused, and one
// that no command holds (left by a killed command, of any user) is replaced.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace project {

class ProjectLock {
public:
   static constexpr std::chrono::milliseconds kWait{5000};

   // Raises ProjectError naming the file when the lock cannot be had: another command held it
   // for all of wait (its process is named), or the lock file cannot be made.
   explicit ProjectLock(const std::string& path, std::chrono::milliseconds wait = kWait);
   ~ProjectLock();
   ProjectLock(const ProjectLock&) = delete;
   ProjectLock& operator=(const ProjectLock&) = delete;

   // The project as named on the command line, for reading and for messages.
   const std::string& Path() const { return m_path; }
   // The file a save replaces: Path() with symbolic links resolved.
   const std::string& Target() const { return m_target; }

private:
   // Sleeps a moment before the next try, or raises ProjectError naming the holder (a process
   // id, or "") and the owner of its lock file once the deadline has passed.
   void WaitOrGiveUp(std::chrono::steady_clock::time_point deadline, const std::string& holder, uid_t owner) const;

   std::string m_path;
   std::string m_target;
   std::string m_lockFile;
   int m_fd = -1;
};

} // namespace project
