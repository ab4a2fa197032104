// pagelathe set: changes a player's settings without the properties dialog, and keeps them in
// range exactly as the dialog's OK does.
#include "extension/PresetTable.h"
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/project/SettingsFields.h"

#include "rules/ColourText.h"
#include <algorithm>
#include <cctype>

#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using namespace project;

// Turns each NAME=VALUE operand into a setting with a typed value, writes them into the player's
// extension object and prints what the object then holds. Parsing is finished before the project
// is opened, so a bad operand throws with nothing touched. The values go in first, then
// CommitAsDialogOk adjusts the object, then it is saved; the report comes last and reads the
// object again, so it shows the values kept and not those typed.
struct Change {
   const Setting* setting;
   std::string text; // as given, for the report
   // The alternative held must fit the setting's kind (int for Number, COLORREF for Colour,
   // CString for Text), since RunSet picks the member's type from it.
   std::variant<int, COLORREF, CString> value;
};

// Preset and Layout also take the names the Settings page lists (Preset=Ocean, Layout=Compact),
// in any case.
std::optional<int> ChoiceByName(const Setting& s, const std::string& text)
{
   // The sizes are compared first because std::equal reads as many characters of text as the name
   // has. The casts keep bytes above 127 from reaching tolower as negative numbers.
   const auto same = [&](const wchar_t* name) {
      const std::string n = CString(name).ToUtf8();
      return n.size() == text.size() && std::equal(n.begin(), n.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
             });
   };
   // The stored number is the name's position in its table, so the first name gives 0.
   if (s.member == Setting::Member(&CPagelatheExtension::m_Preset)) {
      for (std::size_t i = 0; i < kPresetTable.size(); ++i)
         if (same(kPresetTable[i].name))
            return static_cast<int>(i);
   } else if (s.member == Setting::Member(&CPagelatheExtension::m_Layout)) {
      for (std::size_t i = 0; i < kLayoutNames.size(); ++i)
         if (same(kLayoutNames[i]))
            return static_cast<int>(i);
   }
   // Also the result for digits such as "3", which Parse then hands to ParseInt.
   return std::nullopt;
}

Change Parse(const std::string& assignment)
{
   // Splits at the first "=", so "A=b=c" sets A to "b=c" and "A=" gives an empty text, while "=5"
   // has no name and is refused.
   const std::size_t eq = assignment.find('=');
   if (eq == std::string::npos || eq == 0)
      throw UsageError("\"" + assignment + "\" is not NAME=VALUE");
   const std::string name = assignment.substr(0, eq);
   const std::string text = assignment.substr(eq + 1);
   const Setting* s = FindNamedSetting(name);
   if (!s)
      throw UsageError("unknown setting \"" + name + "\" (see 'pagelathe set --help' for the names)");
   if (!s->settable)
      throw UsageError("the setting " + std::string(s->name) + " belongs to the host and cannot be set");
   switch (s->kind()) {
   case Setting::Number:
      if (const std::optional<int> named = ChoiceByName(*s, text))
         return {s, text, *named};
      // Parsed like other numbers; only the label differs, so that an error also mentions the
      // names.
      if (s->member == Setting::Member(&CPagelatheExtension::m_Preset) ||
          s->member == Setting::Member(&CPagelatheExtension::m_Layout))
         return {s, text, ParseInt(text, std::string(s->name) + " (a number, or a name 'pagelathe set --help' lists)")};
      return {s, text, ParseInt(text, s->name)};
   case Setting::Colour:
      if (auto c = ParseHexColor(text))
         return {s, text, *c};
      throw UsageError(std::string(s->name) + " must be a colour #RRGGBB, not \"" + text + "\"");
   case Setting::Text:
      return {s, text, ArgumentText(text, s->name)};
   // These kinds cannot be given as one value here, so they leave the switch for the throw below
   // it.
   case Setting::List:
   case Setting::Map:
      break;
   }
   throw UsageError("unknown setting \"" + name + "\"");
}

// What the report adds when clamping moved a number: the value as typed, when it differs from
// the value kept (so "+5" or "007" for 5 and 7 add nothing).
std::string ClampNote(const Change& c, const CPagelatheExtension& o)
{
   // The kind is tested first, because std::get<int> throws on a colour or a text.
   if (c.setting->kind() != Setting::Number || std::get<int>(c.value) == o.*c.setting->As<int>())
      return {};
   return " (brought into range from " + c.text + ")";
}

int RunSet(CommandContext& context)
{
   const std::string file = TakeFileOperand(context.operands);
   if (context.operands.empty())
      throw UsageError("nothing to set: give one or more NAME=VALUE");
   // Every assignment is checked before anything changes.
   std::vector<Change> changes;
   for (const std::string& a : context.operands)
      changes.push_back(Parse(a));

   ProjectChange project(context, file);
   const Project& p = project.project();
   Player& player = project.SelectPlayer(context);
   CPagelatheExtension& o = *player.object;
   bool presetGiven = false, colourGiven = false;
   for (const Change& c : changes) {
      // The type held by the variant selects the matching member pointer type, so one line serves
      // numbers, colours and texts.
      std::visit([&](const auto& value) { o.*c.setting->As<std::decay_t<decltype(value)>>() = value; }, c.value);
      presetGiven |= c.setting->member == Setting::Member(&CPagelatheExtension::m_Preset);
      colourGiven |= PresetSets(*c.setting);
   }
   // Must come before the commit, which applies the chosen preset's colours: with Ocean still
   // selected, a colour typed alone would be overwritten. When Preset is in the same command it
   // stays, and its colours win.
   if (colourGiven && !presetGiven)
      o.m_Preset = 0;
   CommitAsDialogOk(p.Module(), o);
   project.Save();

   for (const Change& c : changes)
      std::printf("%s=%s%s\n", c.setting->name, FormatSetting(o, *c.setting).c_str(), ClampNote(c, o).c_str());
   return 0;
}

// Runs while kSet is being initialised, so the tables it reads must be usable by then. Names come
// from the same tables Parse searches, which keeps the help and the accepted names in step.
std::string Help()
{
   std::string help = "Changes settings of the player ID (or of the only player), then does what the properties\n"
                      "dialog's OK does: out-of-range numbers move to the nearer bound, the chosen preset sets its\n"
                      "colours, and the six breakpoint sizes are recorded for the breakpoint the page is on.\n"
                      "Setting one of the seven preset colours by hand turns Preset to 0 (Custom), as the Settings\n"
                      "page does, unless Preset is set in the same command. Numbers are whole numbers, colours\n"
                      "#RRGGBB, texts anything. An unknown name or a bad value changes nothing.\n\nnames:\n";
   for (const Setting* s : NamedSettings())
      if (s->settable)
         help += std::string("  ") + s->name +
                 (s->kind() == Setting::Number   ? " (number)\n"
                  : s->kind() == Setting::Colour ? " (#RRGGBB)\n"
                                                 : " (text)\n");
   help += "\nPreset and Layout also take these names, in any case (Preset=Ocean, Layout=Compact):\n  Preset:";
   for (std::size_t i = 0; i < kPresetTable.size(); ++i)
      help += (i ? ", " : " ") + std::to_string(i) + " " + CString(kPresetTable[i].name).ToUtf8();
   help += "\n  Layout:";
   for (std::size_t i = 0; i < kLayoutNames.size(); ++i)
      help += (i ? ", " : " ") + std::to_string(i) + " " + CString(kLayoutNames[i]).ToUtf8();
   return help + "\n";
}

const CommandRegistrar kSet{{
    "set",
    "change a player's settings (NAME=VALUE)",
    {"FILE NAME=VALUE..."},
    {kPlayerOption},
    Help(),
    RunSet,
}};

} // namespace
