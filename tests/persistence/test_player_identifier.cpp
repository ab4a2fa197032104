// The player identifier rule, and a project whose identifier breaks it refused when read.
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

TEST(PlayerIdentifier, AProjectHoldingABadOneIsRefusedWithThePlayerNamed)
{
   const ExtensionModule module(PLURA_MODULE);
   project::ProjectData data = project::Project::New(module).ToData();
   data.pages[0].players[0].name = L"p$1";
   TempFolder temp;
   const std::vector<BYTE> bytes = project::FormatProject(data);
   WriteFile(temp / "site.plp", std::string(bytes.begin(), bytes.end()));
   try {
      project::Project::Load(module, temp / "site.plp");
      ADD_FAILURE() << "loaded";
   } catch (const project::ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find("player 1 (id 1): the player identifier \"p$1\" cannot serve as element id"),
                std::string::npos)
          << e.what();
   }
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
