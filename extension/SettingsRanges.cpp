// Clamping over the settings table, shared by loading and the properties dialog's OK.
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"

#include <algorithm>

namespace {

int Clamped(const Setting& s, int value)
{
   return s.range ? std::clamp(value, s.range->low, s.range->high) : value;
}

} // namespace

void ClampSettings(CPagelatheExtension& object)
{
   for (const Setting& s : Settings())
      if (s.range)
         object.*s.As<int>() = Clamped(s, object.*s.As<int>());
}

int ClampToRange(int CPagelatheExtension::*field, int value)
{
   const Setting* s = FindSetting(field);
   return s ? Clamped(*s, value) : value;
}
