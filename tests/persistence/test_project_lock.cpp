// The project lock against what may stand under its name beforehand: links, a hard link to
// another file, a FIFO, a folder, a file left by a killed command of this or another user, and a
// folder the lock file cannot be made in. Nothing already there is ever written into.
#include "host/project/ProjectFormat.h"
#include "host/project/ProjectLock.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using project::ProjectError;
using project::ProjectLock;

std::string LockError(const std::string& path)
{
   try {
      const ProjectLock lock(path, std::chrono::milliseconds(50));
   } catch (const ProjectError& e) {
      return e.what();
   }
   return "";
}

class ProjectLockTest : public testing::Test {
protected:
   void SetUp() override { project::WriteFileSafely(m_file, {1, 2, 3}); }
   TempFolder m_dir;
   std::string m_file = m_dir / "site.plp";
   std::string m_lock = m_dir / ".site.plp.lock";
};

TEST_F(ProjectLockTest, WhatIsNotItsOwnLockFileIsRefusedAndLeftAsItIs)
{
   const std::string precious = m_dir / "precious.txt";
   const struct {
      const char* name;
      std::function<void()> plant;
      const char* says;
   } kPlanted[] = {
       {"hard link", [&] { ASSERT_EQ(::link(precious.c_str(), m_lock.c_str()), 0); },
        "has 2 names (a hard link to another file), not a lock file; remove it"},
       {"symbolic link", [&] { ASSERT_EQ(::symlink(precious.c_str(), m_lock.c_str()), 0); },
        "is a symbolic link, not a lock file; remove it"},
       {"dangling link", [&] { ASSERT_EQ(::symlink("nowhere", m_lock.c_str()), 0); }, "is a symbolic link"},
       {"FIFO", [&] { ASSERT_EQ(::mkfifo(m_lock.c_str(), 0644), 0); }, "is not a regular file, not a lock file"},
       {"folder", [&] { ASSERT_EQ(::mkdir(m_lock.c_str(), 0755), 0); }, "is not a regular file, not a lock file"},
   };
   for (const auto& c : kPlanted) {
      WriteFile(precious, "keep me");
      c.plant();
      const std::string error = LockError(m_file);
      EXPECT_EQ(error.rfind(m_file + ": cannot lock the project: " + m_lock + " " + c.says, 0), 0u)
          << c.name << ": " << error;
      EXPECT_EQ(ReadFile(precious), "keep me") << c.name;
      EXPECT_EQ(std::system(("rm -rf '" + m_lock + "'").c_str()), 0);
   }
}

// A lock file nobody holds was left by a command that ended without removing it: the next
// command removes it unread and unwritten, and makes its own.
TEST_F(ProjectLockTest, ALockFileLeftByAKilledCommandIsReplacedNotWritten)
{
   WriteFile(m_lock, "4242");
   struct stat left {};
   ASSERT_EQ(::stat(m_lock.c_str(), &left), 0);
   const int other = ::open(m_lock.c_str(), O_RDONLY); // keeps the old file for a look afterwards
   {
      const ProjectLock lock(m_file);
      struct stat now {};
      ASSERT_EQ(::stat(m_lock.c_str(), &now), 0);
      EXPECT_NE(now.st_ino, left.st_ino);
      EXPECT_EQ(ReadFile(m_lock), std::to_string(::getpid()));
      EXPECT_EQ(now.st_mode & 0777, 0644u);
   }
   char text[8] = {};
   EXPECT_EQ(::pread(other, text, sizeof text, 0), 4);
   EXPECT_STREQ(text, "4242");
   ::close(other);
   EXPECT_NE(::access(m_lock.c_str(), F_OK), 0);
}

// The superuser's command, killed, leaves its lock file in the owner's folder: the owner's
// next command is not locked out. Run as another user, which needs the superuser.
TEST_F(ProjectLockTest, AKilledSuperusersLockDoesNotLockOutTheOwner)
{
   if (::geteuid() != 0)
      GTEST_SKIP() << "needs the superuser to act as two users";
   const std::string folder = m_dir / "home";
   ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
   ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " new " + folder + "/site.plp").status, 0);
   // Root's lock file, as a killed command leaves it (mode 0600 under root's usual umask, so the
   // owner cannot even read it), in a folder and project of user 65534.
   WriteFile(folder + "/.site.plp.lock", "1");
   ASSERT_EQ(::chmod((folder + "/.site.plp.lock").c_str(), 0600), 0);
   ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
   ASSERT_EQ(std::system(("chown 65534:65534 '" + folder + "' '" + folder + "/site.plp'").c_str()), 0);
   const CommandResult r = RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                          std::string(PAGELATHE_EXE) + " set " + folder + "/site.plp FontSize=12",
                                      true);
   EXPECT_EQ(r.status, 0) << r.out;
   EXPECT_NE(::access((folder + "/.site.plp.lock").c_str(), F_OK), 0);

   // Held by a live command of another user, it is waited for as any lock, and that user named.
   WriteFile(folder + "/.site.plp.lock", "77");
   ASSERT_EQ(::chmod((folder + "/.site.plp.lock").c_str(), 0600), 0);
   const int held = ::open((folder + "/.site.plp.lock").c_str(), O_RDONLY);
   ASSERT_EQ(::flock(held, LOCK_EX), 0);
   const CommandResult busy = RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                             std::string(PAGELATHE_EXE) + " set " + folder + "/site.plp FontSize=13",
                                         true);
   EXPECT_EQ(busy.status, 1);
   EXPECT_NE(busy.out.find("another command is changing this project (process " + std::to_string(::getpid()) +
                           ") as root (uid 0)"),
             std::string::npos)
       << busy.out;
   ::close(held);
}

// A folder the lock file cannot be made in is named with the reason, not "No such file". The
// superuser writes into any folder its permissions forbid, so it runs the command as another user.
TEST_F(ProjectLockTest, AReadOnlyFolderIsRefusedNamingThePermission)
{
   const std::string folder = m_dir / "site";
   ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
   ASSERT_EQ(RunCommand(std::string(PAGELATHE_EXE) + " new " + folder + "/site.plp").status, 0);
   std::string as;
   if (::geteuid() == 0) {
      ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
      ASSERT_EQ(std::system(("chown 65534:65534 '" + folder + "' '" + folder + "/site.plp'").c_str()), 0);
      as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
   }
   ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
   const std::string before = ReadFile(folder + "/site.plp");
   const CommandResult r = RunCommand(as + PAGELATHE_EXE + " set " + folder + "/site.plp FontSize=12", true);
   ::chmod(folder.c_str(), 0755);
   EXPECT_EQ(r.status, 1);
   EXPECT_EQ(r.out, "pagelathe: " + folder + "/site.plp: cannot lock the project: " + folder +
                        "/.site.plp.lock: the lock file cannot be made, since the folder " + folder +
                        " cannot be written (Permission denied)\n");
   EXPECT_EQ(ReadFile(folder + "/site.plp"), before);
}

} // namespace
