// The eleven colour presets, applied to a player.
#include "PagelatheExtension.h"
#include "extension/PresetTable.h"
#include "extension/SettingsTable.h"

void CPagelatheExtension::ApplyPreset(int preset)
{
   if (preset < kFirstPreset || preset > kLastPreset)
      return;
   const PresetColors& row = kPresetTable[static_cast<std::size_t>(preset)];
   for (const Setting& s : Settings())
      if (PresetSets(s))
         this->*s.As<COLORREF>() = row.*s.preset;
}
