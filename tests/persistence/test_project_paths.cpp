// Where a project's local files are: paths typed from the current folder, stored relative to
// the project's folder, and stored paths in either form opened from the project's folder.
#include "host/project/ProjectPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace project;

const std::string kProject = "/home/ann/proj/site.plp";

TEST(ProjectPaths, TypedPathsAreStoredRelativeToTheProjectOrAbsolute)
{
   const std::string here = std::filesystem::current_path().string();
   struct Case {
      std::string typed, project, stored;
   } const cases[] = {
       {"/home/ann/proj/song.mp3", kProject, "song.mp3"},
       {"/home/ann/proj/a/../media/./b.mp3", kProject, "media/b.mp3"},
       {"/home/ann/other/c.mp3", kProject, "/home/ann/other/c.mp3"},
       {"/home/ann/project2/d.mp3", kProject, "/home/ann/project2/d.mp3"}, // a prefix is no folder
       // Relative to the current folder, whichever folder the project is in.
       {"proj/song.mp3", "proj/site.plp", "song.mp3"},
       {"song.mp3", "site.plp", "song.mp3"},
       {"song.mp3", kProject, here + "/song.mp3"},
       {"proj\\media\\e.mp3", "proj/site.plp", "media/e.mp3"},
       // Not paths of this machine: kept as typed.
       {"https://example.com/a.mp3", kProject, "https://example.com/a.mp3"},
       {"C:\\Music\\f.mp3", kProject, "C:\\Music\\f.mp3"},
       {"", kProject, ""},
   };
   for (const Case& c : cases)
      EXPECT_EQ(PathToStore(c.typed, c.project).ToUtf8(), c.stored) << c.typed << " for " << c.project;
}

TEST(ProjectPaths, StoredPathsOpenFromTheProjectFolderInEitherForm)
{
   struct Case {
      const char* stored;
      std::string path;
   } const cases[] = {
       {"media/a.mp3", "/home/ann/proj/media/a.mp3"},
       {"media\\a.mp3", "/home/ann/proj/media/a.mp3"},
       {"..\\shared\\b.mp3", "/home/ann/shared/b.mp3"},
       {"/srv/music/c.mp3", "/srv/music/c.mp3"},
       {"1:c.mp3", "/home/ann/proj/1:c.mp3"},    // no drive letter: a plain name
       {"a:c.mp3", "/home/ann/proj/a:c.mp3"},    // a letter and a colon, no separator: a name
       {"C:\\Music\\d.mp3", "C:\\Music\\d.mp3"}, // the module's file layer maps drive paths
       {"\\\\server\\share\\e.mp3", "\\\\server\\share\\e.mp3"},
       {"HTTPS://example.com/f.mp3", "HTTPS://example.com/f.mp3"},
       {"", ""},
   };
   for (const Case& c : cases)
      EXPECT_EQ(PathToOpen(CString::FromUtf8(c.stored), kProject), c.path) << c.stored;
}

TEST(ProjectPaths, WhatIsStoredOpensWhereItWasTyped)
{
   for (const char* typed : {"proj/x.mp3", "elsewhere/y.mp3", "proj/../z.mp3"})
      EXPECT_EQ(PathToOpen(PathToStore(typed, "proj/site.plp"), "proj/site.plp"),
                std::filesystem::absolute(typed).lexically_normal().string())
          << typed;
}

} // namespace
