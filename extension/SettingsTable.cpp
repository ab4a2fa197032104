// The settings table: one row per saved value, in the record's order.
#include "extension/SettingsTable.h"

#include <algorithm>
#include <array>

namespace {

using P = CPagelatheExtension;
using PC = PresetColors;

constexpr Setting Number(const char* name, int P::*field, std::optional<int> initial = std::nullopt,
                         std::optional<SettingRange> range = std::nullopt)
{
   Setting s{name, field, range};
   s.initialNumber = initial;
   return s;
}
constexpr Setting Colour(const char* name, COLORREF P::*field, COLORREF initial,
                         COLORREF PresetColors::*preset = nullptr)
{
   Setting s{name, field, std::nullopt, true, preset};
   s.initialNumber = static_cast<std::int64_t>(initial);
   return s;
}
constexpr Setting Text(const char* name, CString P::*field, const wchar_t* initial)
{
   Setting s{name, field};
   s.initialText = initial;
   return s;
}
// One of the six sizes a page breakpoint keeps its own of, at its place in the breakpoint's record.
constexpr Setting PerBreakpoint(int slot, Setting s)
{
   s.breakpointSlot = slot;
   return s;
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
    Text("FontName", &P::m_FontName, L"Arial"),
    PerBreakpoint(0, Number("FontSize", &P::m_FontSize, 10)),
    Colour("BackgroundColor", &P::m_BackgroundColor, 0xFFFFFF, &PC::background),
    Colour("ControlsColor", &P::m_ControlsColor, 0x343D3F, &PC::text),
    Colour("PlaylistBackgroundColor", &P::m_PlaylistBackgroundColor, 0x3C474A, &PC::playlistBackground),
    Colour("PlaylistTextColor", &P::m_PlaylistTextColor, 0xF2F2F2, &PC::text),
    Number("BorderWidth", &P::m_BorderWidth, 0, kAtLeast0),
    Number("BorderRadius", &P::m_BorderRadius, 8, kAtLeast0),
    Number("PlaylistOpacity", &P::m_PlaylistOpacity, 255, SettingRange{0, 255}),
    PerBreakpoint(5, Number("CoverSize", &P::m_CoverSize, 280, SettingRange{80, INT_MAX})),
    PerBreakpoint(1, Number("Padding", &P::m_Padding, 24, SettingRange{0, 99})),
    PerBreakpoint(4, Number("ControlSize", &P::m_ControlSize, 40, SettingRange{16, 160})),
    Number("ControlRadius", &P::m_ControlRadius, 20, kAtLeast0),
    PerBreakpoint(2, Number("PlaylistPaddingH", &P::m_PlaylistPaddingH, 18, SettingRange{0, 99})),
    PerBreakpoint(3, Number("PlaylistPaddingV", &P::m_PlaylistPaddingV, 12, SettingRange{0, 99})),
    Colour("TrackColor", &P::m_TrackColor, 0xF1F1F1, &PC::track),
    Colour("PrimaryColor", &P::m_PrimaryColor, 0x4E77F9, &PC::primary),
    Colour("SecondaryColor", &P::m_SecondaryColor, 0x343D3F, &PC::secondary),
    Number("Spacing", &P::m_Spacing, 18, SettingRange{0, 99}),
    Number("ThumbSize", &P::m_ThumbSize, 16, SettingRange{4, 48}),
    Text("IconFont", &P::m_IconFont, L"Font Awesome"),
    Text("IconPlay", &P::m_IconPlay, L"play"),
    Text("IconPause", &P::m_IconPause, L"pause"),
    Text("IconPrevious", &P::m_IconPrevious, L"step-backward"),
    Text("IconNext", &P::m_IconNext, L"step-forward"),
    Colour("ShadowColor", &P::m_ShadowColor, 0x161819),
    Number("ShadowOffsetX", &P::m_ShadowOffsetX, 0, SettingRange{-255, 255}),
    Number("ShadowOffsetY", &P::m_ShadowOffsetY, 18, SettingRange{-255, 255}),
    Number("ShadowBlur", &P::m_ShadowBlur, 36, SettingRange{0, 255}),
    Number("ShadowAlpha", &P::m_ShadowAlpha, 120, SettingRange{0, 255}),
    HostOwned(Setting{"Tracks", &P::m_Tracks}),
    Number("DisplayMode", &P::m_DisplayMode, 1),
    Number("CoverRadius", &P::m_CoverRadius, 8, kAtLeast0),
    Number("Layout", &P::m_Layout, 0, SettingRange{0, 1}),
    Number("Preset", &P::m_Preset, 0, SettingRange{0, kLastPreset}),
    Number("Breakpoint", &P::m_Breakpoint, 640, SettingRange{320, 2000}),
    Text("LabelPlaylist", &P::m_LabelPlaylist, L"Playlist"),
    Text("LabelNoTracks", &P::m_LabelNoTracks, L"No tracks"),
    Text("LabelUnknownTitle", &P::m_LabelUnknownTitle, L"Unknown Title"),
    Text("LabelUnknownArtist", &P::m_LabelUnknownArtist, L"Unknown Artist"),
    Text("LabelRepeat", &P::m_LabelRepeat, L"Repeat"),
    Text("LabelPrevious", &P::m_LabelPrevious, L"Previous"),
    Text("LabelPlay", &P::m_LabelPlay, L"Play"),
    Text("LabelPause", &P::m_LabelPause, L"Pause"),
    Text("LabelNext", &P::m_LabelNext, L"Next"),
    Text("LabelShuffle", &P::m_LabelShuffle, L"Shuffle"),
    Text("LabelSeek", &P::m_LabelSeek, L"Seek"),
    Text("LabelVolume", &P::m_LabelVolume, L"Volume"),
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

namespace {

constexpr std::array<const Setting*, kBreakpointSizeCount> BreakpointRows()
{
   std::array<const Setting*, kBreakpointSizeCount> rows{};
   for (const Setting& s : kSettings)
      if (s.breakpointSlot >= 0)
         rows[static_cast<std::size_t>(s.breakpointSlot)] = &s;
   return rows;
}

constexpr std::array<const Setting*, kBreakpointSizeCount> kBreakpointRows = BreakpointRows();
static_assert(std::ranges::none_of(kBreakpointRows, [](const Setting* s) { return s == nullptr; }),
              "every place of a breakpoint's record has its size");

} // namespace

std::span<const Setting* const, kBreakpointSizeCount> BreakpointSizes()
{
   return kBreakpointRows;
}

void ApplyTableDefaults(CPagelatheExtension& object)
{
   for (const Setting& s : kSettings) {
      if (s.kind() == Setting::Number && s.initialNumber)
         object.*s.As<int>() = static_cast<int>(*s.initialNumber);
      else if (s.kind() == Setting::Colour && s.initialNumber)
         object.*s.As<COLORREF>() = static_cast<COLORREF>(*s.initialNumber);
      else if (s.kind() == Setting::Text && s.initialText)
         object.*s.As<CString>() = s.initialText;
   }
}

bool PresetSets(const Setting& setting)
{
   return setting.preset != nullptr;
}
