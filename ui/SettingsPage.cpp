// The Settings page: fonts, colours, sizes, shadow, layout, preset and breakpoint.
#include "Pages.h"
#include "Resource.h"

#include "extension/PresetTable.h"
#include "platform/afx/StringFunctions.h"

namespace {

struct NumberBox {
   int id;
   int CSettingsPage::*member;
   int low, high; // the arrows' range; typed values are not held to it
};

constexpr NumberBox kNumbers[] = {
    {IDC_BORDER_WIDTH, &CSettingsPage::m_BorderWidth, 0, 999},
    {IDC_BORDER_RADIUS, &CSettingsPage::m_BorderRadius, 0, 999},
    {IDC_COVER_SIZE, &CSettingsPage::m_CoverSize, 80, 999},
    {IDC_COVER_RADIUS, &CSettingsPage::m_CoverRadius, 0, 999},
    {IDC_PADDING, &CSettingsPage::m_Padding, 0, 99},
    {IDC_SPACING, &CSettingsPage::m_Spacing, 0, 99},
    {IDC_PLAYLIST_PADDING_H, &CSettingsPage::m_PlaylistPaddingH, 0, 99},
    {IDC_PLAYLIST_PADDING_V, &CSettingsPage::m_PlaylistPaddingV, 0, 99},
    {IDC_CONTROL_SIZE, &CSettingsPage::m_ControlSize, 16, 160},
    {IDC_CONTROL_RADIUS, &CSettingsPage::m_ControlRadius, 0, 999},
    {IDC_SHADOW_OFFSET_X, &CSettingsPage::m_ShadowOffsetX, -255, 255},
    {IDC_SHADOW_OFFSET_Y, &CSettingsPage::m_ShadowOffsetY, -255, 255},
    {IDC_SHADOW_ALPHA, &CSettingsPage::m_ShadowAlpha, 0, 255},
    {IDC_SHADOW_BLUR, &CSettingsPage::m_ShadowBlur, 0, 255},
    {IDC_BREAKPOINT, &CSettingsPage::m_Breakpoint, 320, 2000},
    {IDC_THUMB_SIZE, &CSettingsPage::m_ThumbSize, 4, 48},
    {IDC_PLAYLIST_OPACITY, &CSettingsPage::m_PlaylistOpacity, 0, 255},
};
static_assert(std::size(kNumbers) == 17);

constexpr int kFontSizes[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20,
                              22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96};

// The seven buttons a preset sets; choosing a colour in one of them makes the preset "Custom".
constexpr int kPresetButtons[] = {IDC_BACKGROUND_COLOR,    IDC_PLAYLIST_BACKGROUND_COLOR,
                                  IDC_PLAYLIST_TEXT_COLOR, IDC_CONTROLS_COLOR,
                                  IDC_TRACK_COLOR,         IDC_PRIMARY_COLOR,
                                  IDC_SECONDARY_COLOR};

} // namespace

CSettingsPage::CSettingsPage() : CPropertyPage(IDD_SETTINGS) {}

void CSettingsPage::DoDataExchange(CDataExchange* dx)
{
   DDX_Control(dx, IDC_BACKGROUND_COLOR, m_BackgroundPicker);
   DDX_Control(dx, IDC_CONTROLS_COLOR, m_ControlsPicker);
   DDX_Control(dx, IDC_PLAYLIST_BACKGROUND_COLOR, m_PlaylistBackgroundPicker);
   DDX_Control(dx, IDC_PLAYLIST_TEXT_COLOR, m_PlaylistTextPicker);
   DDX_Control(dx, IDC_PRIMARY_COLOR, m_PrimaryPicker);
   DDX_Control(dx, IDC_SECONDARY_COLOR, m_SecondaryPicker);
   DDX_Control(dx, IDC_TRACK_COLOR, m_TrackPicker);
   DDX_Control(dx, IDC_SHADOW_COLOR, m_ShadowPicker);
   DDX_Control(dx, IDC_FONT_NAME, m_FontNameBox);
   DDX_Control(dx, IDC_FONT_SIZE, m_FontSizeList);
   DDX_Control(dx, IDC_LAYOUT, m_LayoutList);
   DDX_Control(dx, IDC_PRESET, m_PresetList);
   for (std::size_t i = 0; i < std::size(kNumbers); ++i)
      DDX_Control(dx, kNumbers[i].id + kSpinOffset, m_Spins[i]);

   DDX_ColorPicker(dx, IDC_BACKGROUND_COLOR, m_BackgroundColor);
   DDX_ColorPicker(dx, IDC_CONTROLS_COLOR, m_ControlsColor);
   DDX_ColorPicker(dx, IDC_PLAYLIST_BACKGROUND_COLOR, m_PlaylistBackgroundColor);
   DDX_ColorPicker(dx, IDC_PLAYLIST_TEXT_COLOR, m_PlaylistTextColor);
   DDX_ColorPicker(dx, IDC_PRIMARY_COLOR, m_PrimaryColor);
   DDX_ColorPicker(dx, IDC_SECONDARY_COLOR, m_SecondaryColor);
   DDX_ColorPicker(dx, IDC_TRACK_COLOR, m_TrackColor);
   DDX_ColorPicker(dx, IDC_SHADOW_COLOR, m_ShadowColor);
   for (const NumberBox& box : kNumbers)
      DDX_Text(dx, box.id, this->*box.member);
}

BOOL CSettingsPage::OnInitDialog()
{
   CPropertyPage::OnInitDialog();

   for (const auto& preset : kPresetTable)
      m_PresetList.AddString(preset.name);
   if (m_Preset < 0 || m_Preset > kLastPreset)
      m_Preset = 0;
   m_PresetList.SetCurSel(m_Preset);

   m_LayoutList.AddString(L"Full");
   m_LayoutList.AddString(L"Compact");
   if (m_Layout < 0 || m_Layout > 1)
      m_Layout = 0;
   m_LayoutList.SetCurSel(m_Layout);

   // A face that is not installed stays the setting; the box shows Arial meanwhile.
   if (m_FontNameBox.SelectString(-1, m_FontName) == int(CB_ERR))
      m_FontNameBox.SelectString(-1, L"Arial");

   for (int size : kFontSizes) {
      const int index = m_FontSizeList.AddString(std::to_wstring(size).c_str());
      if (size == m_FontSize)
         m_FontSizeList.SetCurSel(index);
   }

   for (std::size_t i = 0; i < std::size(kNumbers); ++i)
      m_Spins[i].SetRange32(kNumbers[i].low, kNumbers[i].high);
   return TRUE;
}

void CSettingsPage::OnPresetChanged()
{
   const int index = m_PresetList.GetCurSel();
   m_Preset = index < 0 ? 0 : index;
   if (m_Preset < kFirstPreset || m_Preset > kLastPreset)
      return;
   const PresetColors& p = kPresetTable[std::size_t(m_Preset)];
   m_BackgroundColor = p.background;
   m_PlaylistBackgroundColor = p.playlistBackground;
   m_PlaylistTextColor = p.text;
   m_ControlsColor = p.text;
   m_TrackColor = p.track;
   m_PrimaryColor = p.primary;
   m_SecondaryColor = p.secondary;
   m_BackgroundPicker.SetColor(m_BackgroundColor);
   m_PlaylistBackgroundPicker.SetColor(m_PlaylistBackgroundColor);
   m_PlaylistTextPicker.SetColor(m_PlaylistTextColor);
   m_ControlsPicker.SetColor(m_ControlsColor);
   m_TrackPicker.SetColor(m_TrackColor);
   m_PrimaryPicker.SetColor(m_PrimaryColor);
   m_SecondaryPicker.SetColor(m_SecondaryColor);
}

BOOL CSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
   const int id = LOWORD(wParam);
   const UINT code = HIWORD(wParam);
   if (code == CBN_SELCHANGE) {
      switch (id) {
      case IDC_FONT_NAME: {
         const int index = m_FontNameBox.GetCurSel();
         if (index >= 0)
            m_FontNameBox.GetLBText(index, m_FontName);
         return TRUE;
      }
      case IDC_FONT_SIZE: {
         const int index = m_FontSizeList.GetCurSel();
         CString text;
         if (index >= 0)
            m_FontSizeList.GetLBText(index, text);
         m_FontSize = _wtoi(text);
         return TRUE;
      }
      case IDC_LAYOUT: {
         const int index = m_LayoutList.GetCurSel();
         m_Layout = index < 0 ? 0 : index;
         return TRUE;
      }
      case IDC_PRESET:
         OnPresetChanged();
         return TRUE;
      default:
         break;
      }
   }
   if (code == BN_CLICKED && id == ID_HELP) {
      ShowManual();
      return TRUE;
   }
   return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CSettingsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   if (message == WM_COLORPICKER_SELECTED) {
      if (std::find(std::begin(kPresetButtons), std::end(kPresetButtons), int(lParam)) != std::end(kPresetButtons)) {
         m_Preset = 0;
         m_PresetList.SetCurSel(0);
      }
      return TRUE;
   }
   return CPropertyPage::WindowProc(message, wParam, lParam);
}
