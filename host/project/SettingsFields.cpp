#include "host/project/SettingsFields.h"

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

int HexDigit(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
   if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
   return -1;
}

} // namespace

std::span<const Setting* const> NamedSettings()
{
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
   case Setting::Colour: {
      const COLORREF c = object.*setting.As<COLORREF>();
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      return hex;
   }
   case Setting::Text:
      return (object.*setting.As<CString>()).ToUtf8();
   case Setting::List:
   case Setting::Map:
      break;
   }
   return {};
}

std::optional<COLORREF> ParseHexColor(const std::string& text)
{
   const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
   if (digits.size() != 6)
      return std::nullopt;
   unsigned rgb = 0;
   for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0)
         return std::nullopt;
      rgb = rgb << 4 | static_cast<unsigned>(d);
   }
   // #RRGGBB to 0x00BBGGRR.
   return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace project
