// The settings table: one row per saved value, in the record's order.
#include "extension/SettingsTable.h"

namespace {

using P = CPagelatheExtension;
using PC = PresetColors;

constexpr Setting Number(const char* name, int P::*field, std::optional<SettingRange> range = std::nullopt)
{
   return {name, field, range};
}
constexpr Setting Colour(const char* name, COLORREF P::*field, COLORREF PresetColors::*preset = nullptr)
{
   return {name, field, std::nullopt, true, preset};
}
constexpr Setting Text(const char* name, CString P::*field)
{
   return {name, field};
}
// The id is the host's; the track list and the breakpoint sizes have commands of their own.
constexpr Setting HostOwned(Setting s)
{
   s.settable = false;
   return s;
}

constexpr SettingRange kAtLeast0{0, INT_MAX};

constexpr Setting kSettings[] = {
    HostOwned(Number("ID", &P::m_ID)),
    Text("FontName", &P::m_FontName),
    Number("FontSize", &P::m_FontSize),
    Colour("BackgroundColor", &P::m_BackgroundColor, &PC::background),
    Colour("ControlsColor", &P::m_ControlsColor, &PC::text),
    Colour("PlaylistBackgroundColor", &P::m_PlaylistBackgroundColor, &PC::playlistBackground),
    Colour("PlaylistTextColor", &P::m_PlaylistTextColor, &PC::text),
    Number("BorderWidth", &P::m_BorderWidth, kAtLeast0),
    Number("BorderRadius", &P::m_BorderRadius, kAtLeast0),
    Number("PlaylistOpacity", &P::m_PlaylistOpacity, SettingRange{0, 255}),
    Number("CoverSize", &P::m_CoverSize, SettingRange{80, INT_MAX}),
    Number("Padding", &P::m_Padding, SettingRange{0, 99}),
    Number("ControlSize", &P::m_ControlSize, SettingRange{16, 160}),
    Number("ControlRadius", &P::m_ControlRadius, kAtLeast0),
    Number("PlaylistPaddingH", &P::m_PlaylistPaddingH, SettingRange{0, 99}),
    Number("PlaylistPaddingV", &P::m_PlaylistPaddingV, SettingRange{0, 99}),
    Colour("TrackColor", &P::m_TrackColor, &PC::track),
    Colour("PrimaryColor", &P::m_PrimaryColor, &PC::primary),
    Colour("SecondaryColor", &P::m_SecondaryColor, &PC::secondary),
    Number("Spacing", &P::m_Spacing, SettingRange{0, 99}),
    Number("ThumbSize", &P::m_ThumbSize, SettingRange{4, 48}),
    Text("IconFont", &P::m_IconFont),
    Text("IconPlay", &P::m_IconPlay),
    Text("IconPause", &P::m_IconPause),
    Text("IconPrevious", &P::m_IconPrevious),
    Text("IconNext", &P::m_IconNext),
    Colour("ShadowColor", &P::m_ShadowColor),
    Number("ShadowOffsetX", &P::m_ShadowOffsetX, SettingRange{-255, 255}),
    Number("ShadowOffsetY", &P::m_ShadowOffsetY, SettingRange{-255, 255}),
    Number("ShadowBlur", &P::m_ShadowBlur, SettingRange{0, 255}),
    Number("ShadowAlpha", &P::m_ShadowAlpha, SettingRange{0, 255}),
    HostOwned(Setting{"Tracks", &P::m_Tracks}),
    Number("DisplayMode", &P::m_DisplayMode),
    Number("CoverRadius", &P::m_CoverRadius, kAtLeast0),
    Number("Layout", &P::m_Layout, SettingRange{0, 1}),
    Number("Preset", &P::m_Preset, SettingRange{0, kLastPreset}),
    Number("Breakpoint", &P::m_Breakpoint, SettingRange{320, 2000}),
    Text("LabelPlaylist", &P::m_LabelPlaylist),
    Text("LabelNoTracks", &P::m_LabelNoTracks),
    Text("LabelUnknownTitle", &P::m_LabelUnknownTitle),
    Text("LabelUnknownArtist", &P::m_LabelUnknownArtist),
    Text("LabelRepeat", &P::m_LabelRepeat),
    Text("LabelPrevious", &P::m_LabelPrevious),
    Text("LabelPlay", &P::m_LabelPlay),
    Text("LabelPause", &P::m_LabelPause),
    Text("LabelNext", &P::m_LabelNext),
    Text("LabelShuffle", &P::m_LabelShuffle),
    Text("LabelSeek", &P::m_LabelSeek),
    Text("LabelVolume", &P::m_LabelVolume),
    HostOwned(Setting{"BreakpointData", &P::m_BreakpointData}),
};

} // namespace

std::span<const Setting> Settings()
{
   return kSettings;
}

const Setting* FindSetting(const Setting::Member& member)
{
   for (const Setting& s : kSettings)
      if (s.member == member)
         return &s;
   return nullptr;
}

bool PresetSets(const Setting& setting)
{
   return setting.preset != nullptr;
}
