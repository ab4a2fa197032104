/*
 * Picks the number, colour and text rows out of the settings table, finds one of them by name and
 * writes its value as text. Lookup walks the picked rows, so a list or map row is not found even
 * by its exact name.
 */
#include "host/project/SettingsFields.h"
#include "rules/ColourText.h"

#include <cstdio>
#include <strings.h>
#include <vector>

namespace project {

namespace {

std::vector<const Setting*> Named()
{
   std::vector<const Setting*> named;
   for (const Setting& s : Settings())
      if (s.kind() == Setting::Number || s.kind() == Setting::Colour || s.kind() == Setting::Text)
         named.push_back(&s);
   return named;
}

} // namespace

std::span<const Setting* const> NamedSettings()
{
   // Built on the first call and kept until the program ends, because the returned span only
   // points into it.
   static const std::vector<const Setting*> named = Named();
   return named;
}

const Setting* FindNamedSetting(const std::string& name)
{
   for (const Setting* s : NamedSettings())
      if (strcasecmp(s->name, name.c_str()) == 0)
         return s;
   return nullptr;
}

std::string FormatSetting(const CPagelatheExtension& object, const Setting& setting)
{
   switch (setting.kind()) {
   case Setting::Number:
      return std::to_string(object.*setting.As<int>());
   case Setting::Colour:
      return ColorToHex(object.*setting.As<COLORREF>()).ToUtf8();
   case Setting::Text:
      return (object.*setting.As<CString>()).ToUtf8();
   case Setting::List:
   case Setting::Map:
      break;
   }
   return {};
}

} // namespace project
