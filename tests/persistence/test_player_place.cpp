// A player's place read from a project: numbers no page could hold are brought into range, so
// that every size the page writer derives from them stays exact.
#include "host/project/ProjectFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PlayerPlace, ReadIntoASaneRange)
{
   struct Case {
      RECT stored, read;
   } const cases[] = {
       {{20, 20, 880, 480}, {20, 20, 880, 480}},
       {{-300, -40, 1000000, 1000000}, {-300, -40, 1000000, 1000000}},
       {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-1000000, -1000000, 1000000, 1000000}},
       {{INT_MAX, 5, INT_MIN, 4}, {1000000, 5, 1000000, 5}},
       {{10, 10, 5, 5}, {10, 10, 10, 10}},
   };
   const ExtensionModule module(PLURA_MODULE);
   TempFolder temp;
   for (const Case& c : cases) {
      project::ProjectData data = project::Project::New(module).ToData();
      data.pages[0].players[0].rect = c.stored;
      const std::vector<BYTE> bytes = project::FormatProject(data);
      WriteFile(temp / "site.plp", std::string(bytes.begin(), bytes.end()));
      const project::Project p = project::Project::Load(module, temp / "site.plp");
      const RECT& r = p.pages[0].players[0]->rect;
      EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                (std::vector<LONG>{c.read.left, c.read.top, c.read.right, c.read.bottom}))
          << c.stored.left << "," << c.stored.top << "," << c.stored.right << "," << c.stored.bottom;
   }
}

} // namespace
