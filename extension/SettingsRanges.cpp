// The clamping table shared by loading and the properties dialog's OK.
#include "extension/SettingsRanges.h"

#include <algorithm>

namespace {

using P = CPagelatheExtension;

constexpr SettingRange kRanges[] = {
    {&P::m_PlaylistOpacity, 0, 255},
    {&P::m_Spacing, 0, 99},
    {&P::m_ThumbSize, 4, 48},
    {&P::m_BorderWidth, 0, INT_MAX},
    {&P::m_BorderRadius, 0, INT_MAX},
    {&P::m_CoverSize, 80, INT_MAX},
    {&P::m_CoverRadius, 0, INT_MAX},
    {&P::m_ControlSize, 16, 160},
    {&P::m_ControlRadius, 0, INT_MAX},
    {&P::m_Padding, 0, 99},
    {&P::m_PlaylistPaddingH, 0, 99},
    {&P::m_PlaylistPaddingV, 0, 99},
    {&P::m_ShadowOffsetX, -255, 255},
    {&P::m_ShadowOffsetY, -255, 255},
    {&P::m_ShadowBlur, 0, 255},
    {&P::m_ShadowAlpha, 0, 255},
    {&P::m_Layout, 0, 1},
    {&P::m_Preset, 0, 11},
    {&P::m_Breakpoint, 320, 2000},
};

} // namespace

std::span<const SettingRange> SettingRanges()
{
   return kRanges;
}

void ClampSettings(CPagelatheExtension& object)
{
   for (const SettingRange& r : kRanges)
      object.*r.field = std::clamp(object.*r.field, r.low, r.high);
}

int ClampToRange(int CPagelatheExtension::*field, int value)
{
   for (const SettingRange& r : kRanges)
      if (r.field == field)
         return std::clamp(value, r.low, r.high);
   return value;
}
