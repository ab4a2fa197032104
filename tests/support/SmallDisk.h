// A file system of a few kilobytes for one test, to see what a full disk does: a tmpfs mounted
// on a fresh folder and unmounted afterwards. Mounting needs root (or a user namespace); where
// it is not possible the test is skipped with the reason.
#pragma once

#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

class SmallDisk {
public:
   explicit SmallDisk(std::size_t kilobytes)
   {
      const std::string options = "size=" + std::to_string(kilobytes) + "k";
      if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, options.c_str()) == 0)
         m_mounted = true;
      else
         m_reason = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
   }
   ~SmallDisk()
   {
      if (m_mounted)
         ::umount2(m_folder.Path().c_str(), MNT_DETACH);
   }
   SmallDisk(const SmallDisk&) = delete;
   SmallDisk& operator=(const SmallDisk&) = delete;

   bool Mounted() const { return m_mounted; }
   const std::string& Reason() const { return m_reason; }
   std::string operator/(const std::string& relative) const { return m_folder / relative; }

private:
   TempFolder m_folder;
   bool m_mounted = false;
   std::string m_reason;
};

#define SKIP_WITHOUT(disk)                                                                                             \
   if (!(disk).Mounted())                                                                                              \
   GTEST_SKIP() << (disk).Reason()
