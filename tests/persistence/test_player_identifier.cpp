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

// Each would end the start-up script in a SyntaxError ("var class = ..."), fail to replace a
// global ("var undefined"), or hide what the script calls ("var PluraMusicPlayer = new
// PluraMusicPlayer(...)" is not a constructor).
TEST(PlayerIdentifier, NoNameTheStartUpScriptCannotDeclare)
{
   const char* const kRefused[] = {// reserved words
                                   "break", "case", "catch", "class", "const", "continue", "debugger", "default",
                                   "delete", "do", "else", "export", "extends", "finally", "for", "function", "if",
                                   "import", "in", "instanceof", "new", "return", "super", "switch", "this", "throw",
                                   "try", "typeof", "var", "void", "while", "with", "enum",
                                   // strict mode, async and module code
                                   "let", "static", "yield", "await", "implements", "interface", "package", "private",
                                   "protected", "public", "arguments", "eval",
                                   // literals and values a declaration cannot replace
                                   "null", "true", "false", "undefined", "NaN", "Infinity",
                                   // what the page's script uses
                                   "PluraMusicPlayer", "jQuery", "window", "document", "event", "self", "top", "parent",
                                   "frames", "globalThis", "location", "navigator"};
   for (const char* name : kRefused) {
      EXPECT_FALSE(IsPlayerIdentifier(name)) << name;
      EXPECT_NE(PlayerIdentifierProblem(name).find("JavaScript reserves it or the page's script uses it"),
                std::string::npos)
          << name;
   }
   // Names are case-sensitive in the script, and a reserved word inside a name is no word.
   for (const char* name : {"Class", "NULL", "classic", "_class", "new1", "jquery", "Window", "documents", "let_"})
      EXPECT_TRUE(IsPlayerIdentifier(name)) << name;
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
