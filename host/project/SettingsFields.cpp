#include "host/project/SettingsFields.h"

#include <cstdio>
#include <strings.h>

namespace project {

namespace {

using P = CPagelatheExtension;
using F = SettingField;

constexpr F I(const char* name, int P::*f, bool settable = true)
{
   return F{name, F::Int, f, nullptr, nullptr, settable};
}
constexpr F C(const char* name, COLORREF P::*f)
{
   return F{name, F::Color, nullptr, f, nullptr};
}
constexpr F T(const char* name, CString P::*f)
{
   return F{name, F::Text, nullptr, nullptr, f};
}

const F kFields[] = {
    I("ID", &P::m_ID, false),
    T("FontName", &P::m_FontName),
    I("FontSize", &P::m_FontSize),
    C("BackgroundColor", &P::m_BackgroundColor),
    C("ControlsColor", &P::m_ControlsColor),
    C("PlaylistBackgroundColor", &P::m_PlaylistBackgroundColor),
    C("PlaylistTextColor", &P::m_PlaylistTextColor),
    I("BorderWidth", &P::m_BorderWidth),
    I("BorderRadius", &P::m_BorderRadius),
    I("PlaylistOpacity", &P::m_PlaylistOpacity),
    I("CoverSize", &P::m_CoverSize),
    I("Padding", &P::m_Padding),
    I("ControlSize", &P::m_ControlSize),
    I("ControlRadius", &P::m_ControlRadius),
    I("PlaylistPaddingH", &P::m_PlaylistPaddingH),
    I("PlaylistPaddingV", &P::m_PlaylistPaddingV),
    C("TrackColor", &P::m_TrackColor),
    C("PrimaryColor", &P::m_PrimaryColor),
    C("SecondaryColor", &P::m_SecondaryColor),
    I("Spacing", &P::m_Spacing),
    I("ThumbSize", &P::m_ThumbSize),
    T("IconFont", &P::m_IconFont),
    T("IconPlay", &P::m_IconPlay),
    T("IconPause", &P::m_IconPause),
    T("IconPrevious", &P::m_IconPrevious),
    T("IconNext", &P::m_IconNext),
    C("ShadowColor", &P::m_ShadowColor),
    I("ShadowOffsetX", &P::m_ShadowOffsetX),
    I("ShadowOffsetY", &P::m_ShadowOffsetY),
    I("ShadowBlur", &P::m_ShadowBlur),
    I("ShadowAlpha", &P::m_ShadowAlpha),
    I("DisplayMode", &P::m_DisplayMode),
    I("CoverRadius", &P::m_CoverRadius),
    I("Layout", &P::m_Layout),
    I("Preset", &P::m_Preset),
    I("Breakpoint", &P::m_Breakpoint),
    T("LabelPlaylist", &P::m_LabelPlaylist),
    T("LabelNoTracks", &P::m_LabelNoTracks),
    T("LabelUnknownTitle", &P::m_LabelUnknownTitle),
    T("LabelUnknownArtist", &P::m_LabelUnknownArtist),
    T("LabelRepeat", &P::m_LabelRepeat),
    T("LabelPrevious", &P::m_LabelPrevious),
    T("LabelPlay", &P::m_LabelPlay),
    T("LabelPause", &P::m_LabelPause),
    T("LabelNext", &P::m_LabelNext),
    T("LabelShuffle", &P::m_LabelShuffle),
    T("LabelSeek", &P::m_LabelSeek),
    T("LabelVolume", &P::m_LabelVolume),
};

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

std::span<const SettingField> SettingFields()
{
   return kFields;
}

const SettingField* FindSettingField(const std::string& name)
{
   for (const F& f : kFields)
      if (strcasecmp(f.name, name.c_str()) == 0)
         return &f;
   return nullptr;
}

std::string FormatSetting(const CPagelatheExtension& object, const SettingField& field)
{
   switch (field.kind) {
   case F::Int:
      return std::to_string(object.*field.intField);
   case F::Color: {
      const COLORREF c = object.*field.colorField;
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      return hex;
   }
   case F::Text:
      return (object.*field.textField).ToUtf8();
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
