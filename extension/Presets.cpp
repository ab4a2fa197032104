// The eleven colour presets, applied to a player.
#include "PagelatheExtension.h"
#include "extension/PresetTable.h"

void CPagelatheExtension::ApplyPreset(int preset)
{
   if (preset < kFirstPreset || preset > kLastPreset)
      return;
   const PresetColors& row = kPresetTable[static_cast<std::size_t>(preset)];
   m_BackgroundColor = row.background;
   m_PlaylistBackgroundColor = row.playlistBackground;
   m_PlaylistTextColor = row.text;
   m_ControlsColor = row.text;
   m_TrackColor = row.track;
   m_PrimaryColor = row.primary;
   m_SecondaryColor = row.secondary;
}
