// The player identifier rule, and the identifiers the host gives players it places.
#include "host/PlayerIdentifier.h"
#include "host/project/ProjectFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerIdentifier, ElementIdCssSelectorAndScriptNameAlike)
{
   for (const char* good : {"player1", "_", "_9", "Music_Box", "z"})
      EXPECT_TRUE(IsPlayerIdentifier(good)) << good;
   // "$" is a script name but not a selector; "-" a selector but not a script name.
   for (const char* bad : {"", "p$1", "$p", "my-player", "1player", "p 1", "p.1", "caf\xC3\xA9", "p\t"})
      EXPECT_FALSE(IsPlayerIdentifier(bad)) << bad;
}

TEST(PlayerIdentifier, APlacedPlayerNeverRepeatsOneInTheProject)
{
   const ExtensionModule module(PLURA_MODULE);
   project::Project p = project::Project::New(module);
   p.pages[0].players[0]->name = L"player2"; // as a file edited by hand may hold
   const project::Player& placed = p.AddPlayer(p.pages.front());
   EXPECT_EQ(placed.id, 2);
   EXPECT_TRUE(placed.name == L"player3") << placed.name.ToUtf8();
}

} // namespace
