// pagelathe set: changes a player's settings without the properties dialog, and keeps them in
// range exactly as the dialog's OK does.
#include "host/Command.h"
#include "host/project/ProjectCommands.h"
#include "host/project/ProjectFile.h"
#include "host/project/SettingsFields.h"

#include <cstdio>
#include <string>
#include <variant>

namespace {

using namespace project;

struct Change {
   const SettingField* field;
   std::string text; // as given, for the report
   std::variant<int, COLORREF, CString> value;
};

// The seven colours a preset sets: choosing one by hand turns the preset back to "Custom", as
// the Settings page does, so that OK does not paint over it.
bool IsPresetColour(const SettingField& f)
{
   using P = CPagelatheExtension;
   return f.colorField == &P::m_BackgroundColor || f.colorField == &P::m_PlaylistBackgroundColor ||
          f.colorField == &P::m_PlaylistTextColor || f.colorField == &P::m_ControlsColor ||
          f.colorField == &P::m_TrackColor || f.colorField == &P::m_PrimaryColor ||
          f.colorField == &P::m_SecondaryColor;
}

Change Parse(const std::string& assignment)
{
   const std::size_t eq = assignment.find('=');
   if (eq == std::string::npos || eq == 0)
      throw UsageError("\"" + assignment + "\" is not NAME=VALUE");
   const std::string name = assignment.substr(0, eq);
   const std::string text = assignment.substr(eq + 1);
   const SettingField* f = FindSettingField(name);
   if (!f)
      throw UsageError("unknown setting \"" + name + "\" (see 'pagelathe set --help' for the names)");
   if (!f->settable)
      throw UsageError("the setting " + std::string(f->name) + " belongs to the host and cannot be set");
   switch (f->kind) {
   case SettingField::Int:
      return {f, text, ParseInt(text, f->name)};
   case SettingField::Color:
      if (auto c = ParseHexColor(text))
         return {f, text, *c};
      throw UsageError(std::string(f->name) + " must be a colour #RRGGBB, not \"" + text + "\"");
   case SettingField::Text:
      return {f, text, CString::FromUtf8(text)};
   }
   throw UsageError("unknown setting \"" + name + "\"");
}

int RunSet(CommandContext& context)
{
   const std::optional<int> id = TakePlayerOption(context.args);
   const std::string file = TakeFileArgument(context.args);
   if (context.args.empty())
      throw UsageError("nothing to set: give one or more NAME=VALUE");
   // Every assignment is checked before anything changes.
   std::vector<Change> changes;
   for (const std::string& a : context.args)
      changes.push_back(Parse(a));

   Project p = Project::Load(context.Module(), file);
   Player& player = p.SelectPlayer(id ? &*id : nullptr);
   CPagelatheExtension& o = *player.object;
   bool presetGiven = false, colourGiven = false;
   for (const Change& c : changes) {
      if (c.field->intField)
         o.*c.field->intField = std::get<int>(c.value);
      else if (c.field->colorField)
         o.*c.field->colorField = std::get<COLORREF>(c.value);
      else
         o.*c.field->textField = std::get<CString>(c.value);
      presetGiven |= c.field->intField == &CPagelatheExtension::m_Preset;
      colourGiven |= IsPresetColour(*c.field);
   }
   if (colourGiven && !presetGiven)
      o.m_Preset = 0;
   CommitAsDialogOk(p.Module(), o);
   p.Save(file);

   for (const Change& c : changes) {
      const std::string now = FormatSetting(o, *c.field);
      std::printf("%s=%s%s\n", c.field->name, now.c_str(),
                  c.field->kind == SettingField::Int && now != c.text
                      ? (" (brought into range from " + c.text + ")").c_str()
                      : "");
   }
   return 0;
}

std::string Help()
{
   std::string help = "usage: pagelathe set [--player ID] FILE NAME=VALUE...\n\n"
                      "Changes settings of the player ID (or of the only player), then does what the properties\n"
                      "dialog's OK does: out-of-range numbers move to the nearer bound, the chosen preset sets its\n"
                      "colours, and the six breakpoint sizes are recorded for the breakpoint the page is on.\n"
                      "Setting one of the seven preset colours by hand turns Preset to 0 (Custom), as the Settings\n"
                      "page does, unless Preset is set in the same command. Numbers are whole numbers, colours\n"
                      "#RRGGBB, texts anything. An unknown name or a bad value changes nothing.\n\nnames:\n";
   for (const SettingField& f : SettingFields())
      if (f.settable)
         help += std::string("  ") + f.name +
                 (f.kind == SettingField::Int     ? " (number)\n"
                  : f.kind == SettingField::Color ? " (#RRGGBB)\n"
                                                  : " (text)\n");
   return help;
}

const std::string kHelp = Help();

const CommandRegistrar kSet{{
    "set",
    "change a player's settings (NAME=VALUE)",
    kHelp.c_str(),
    RunSet,
}};

} // namespace
