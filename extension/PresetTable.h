// The colour presets: the names the Settings page lists and the seven colours each sets.
//
// Row 0, "Custom", stands for hand-picked colours and sets nothing. The playlist text colour
// and the controls colour always take the same value, so a row holds six colours.
#pragma once

#include "platform/afx/WinTypes.h"

#include <array>

struct PresetColors {
   const wchar_t* name;
   COLORREF background;
   COLORREF playlistBackground;
   COLORREF text; // m_PlaylistTextColor and m_ControlsColor
   COLORREF track;
   COLORREF primary;
   COLORREF secondary;
};

inline constexpr std::array<PresetColors, 12> kPresetTable{{
    {L"Custom", 0, 0, 0, 0, 0, 0},
    {L"Midnight", 0x120C0A, 0x221814, 0xF6F0EC, 0x463730, 0xFFA658, 0xFCD37D},
    {L"Graphite", 0x221F1E, 0x35302E, 0xE6E6E6, 0x524C4A, 0xB9ACA4, 0x57C4FF},
    {L"Light", 0xFAF8F7, 0xFFFFFF, 0x2E2722, 0xE2DBD6, 0xFF6046, 0xEE7012},
    {L"Crimson", 0x121012, 0x1E1828, 0xF0ECF8, 0x322C42, 0x5839BC, 0x3C14DC},
    {L"Glass", 0xFCF8F4, 0xF6EEE6, 0x2E241C, 0xE0D6CC, 0xABA43E, 0xA6B814},
    {L"Ocean", 0x1F1805, 0x362D0A, 0xF8F6E1, 0x544C2A, 0xEED322, 0xBFD42D},
    {L"Aurora", 0x1F1411, 0x3A1C22, 0xFFF1F2, 0x643E46, 0xF88C81, 0x99D334},
    {L"Sunset", 0x1D1421, 0x2A1F3D, 0xEBF1FF, 0x413764, 0x8571FB, 0x3C92FB},
    {L"Apple", 0xFFFFFF, 0xF7F2F2, 0x1F1D1D, 0xD6D1D1, 0xFF7A00, 0x59C734},
    {L"Cyber", 0x0D0805, 0x1C130C, 0xF3FFE7, 0x413425, 0x35E6A3, 0xEED322},
    {L"Lavender", 0xFFF7F8, 0xFAECEF, 0x482B32, 0xE6CCD3, 0xF65C8B, 0x9948EC},
}};

// The layouts the Settings page lists, by their m_Layout value.
inline constexpr std::array<const wchar_t*, 2> kLayoutNames{L"Full", L"Compact"};

// The first and last index that sets colours.
inline constexpr int kFirstPreset = 1;
inline constexpr int kLastPreset = 11;
