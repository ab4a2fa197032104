// The Settings page: fonts, colours, sizes, shadow, layout, preset and breakpoint.
#include "Pages.h"
#include "Resource.h"

#include "extension/PresetTable.h"
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"
#include "platform/afx/StringFunctions.h"

#include <algorithm>
#include <utility>

namespace {

using P = CPagelatheExtension;

// The arrows keep to the setting's range, and stop at 999 where it has no upper bound; typed
// values are not held to it (OK clamps them).
constexpr int kArrowsTop = 999;

// Ties a number box to the integer setting it edits. DoDataExchange exchanges the text through it,
// and OnInitDialog finds the arrows' range from the field.
struct NumberBox {
   int id;
   int P::*field;
};

// An entry's position is also its index in m_Spins. The up-down's id is the box's id plus
// kSpinOffset, so box 1120 has up-down 1140. Every field listed needs a setting with a range,
// because OnInitDialog dereferences both without a test.
constexpr NumberBox kNumbers[] = {
    {IDC_BORDER_WIDTH, &P::m_BorderWidth},
    {IDC_BORDER_RADIUS, &P::m_BorderRadius},
    {IDC_COVER_SIZE, &P::m_CoverSize},
    {IDC_COVER_RADIUS, &P::m_CoverRadius},
    {IDC_PADDING, &P::m_Padding},
    {IDC_SPACING, &P::m_Spacing},
    {IDC_PLAYLIST_PADDING_H, &P::m_PlaylistPaddingH},
    {IDC_PLAYLIST_PADDING_V, &P::m_PlaylistPaddingV},
    {IDC_CONTROL_SIZE, &P::m_ControlSize},
    {IDC_CONTROL_RADIUS, &P::m_ControlRadius},
    {IDC_SHADOW_OFFSET_X, &P::m_ShadowOffsetX},
    {IDC_SHADOW_OFFSET_Y, &P::m_ShadowOffsetY},
    {IDC_SHADOW_ALPHA, &P::m_ShadowAlpha},
    {IDC_SHADOW_BLUR, &P::m_ShadowBlur},
    {IDC_BREAKPOINT, &P::m_Breakpoint},
    {IDC_THUMB_SIZE, &P::m_ThumbSize},
    {IDC_PLAYLIST_OPACITY, &P::m_PlaylistOpacity},
};

// Links a button's id, the page's picker object and the colour setting. The id also serves
// WindowProc, which finds the reporting picker by it.
struct ColourButton {
   int id;
   CColorPicker CSettingsPage::*picker;
   COLORREF P::*field;
};

constexpr ColourButton kColours[] = {
    {IDC_BACKGROUND_COLOR, &CSettingsPage::m_BackgroundPicker, &P::m_BackgroundColor},
    {IDC_CONTROLS_COLOR, &CSettingsPage::m_ControlsPicker, &P::m_ControlsColor},
    {IDC_PLAYLIST_BACKGROUND_COLOR, &CSettingsPage::m_PlaylistBackgroundPicker, &P::m_PlaylistBackgroundColor},
    {IDC_PLAYLIST_TEXT_COLOR, &CSettingsPage::m_PlaylistTextPicker, &P::m_PlaylistTextColor},
    {IDC_PRIMARY_COLOR, &CSettingsPage::m_PrimaryPicker, &P::m_PrimaryColor},
    {IDC_SECONDARY_COLOR, &CSettingsPage::m_SecondaryPicker, &P::m_SecondaryColor},
    {IDC_TRACK_COLOR, &CSettingsPage::m_TrackPicker, &P::m_TrackColor},
    {IDC_SHADOW_COLOR, &CSettingsPage::m_ShadowPicker, &P::m_ShadowColor},
};

// Looks the setting up by its member pointer. A colour with no entry in the settings table counts
// as one that presets leave alone.
bool PresetSetsColour(const ColourButton& button)
{
   const Setting* s = FindSetting(button.field);
   return s && PresetSets(*s);
}

// A stored size that is not offered here, such as 17, selects no item in OnInitDialog and stays
// the setting until another size is picked.
constexpr int kFontSizes[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20,
                              22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96};

} // namespace

CSettingsPage::CSettingsPage(CPagelatheExtension& settings)
    : CPropertyPage(IDD_SETTINGS), m_Settings(settings), m_Spins(std::size(kNumbers))
{
}

// Controls are attached before values move, since DDX_ColorPicker needs a picker that is already
// attached. The four lists get no value exchange here: OnInitDialog shows their settings and
// OnCommand stores each new choice at once.
void CSettingsPage::DoDataExchange(CDataExchange* dx)
{
   for (const ColourButton& button : kColours)
      DDX_Control(dx, button.id, this->*button.picker);
   DDX_Control(dx, IDC_FONT_NAME, m_FontNameBox);
   DDX_Control(dx, IDC_FONT_SIZE, m_FontSizeList);
   DDX_Control(dx, IDC_LAYOUT, m_LayoutList);
   DDX_Control(dx, IDC_PRESET, m_PresetList);
   for (std::size_t i = 0; i < std::size(kNumbers); ++i)
      DDX_Control(dx, kNumbers[i].id + kSpinOffset, m_Spins[i]);

   for (const ColourButton& button : kColours)
      DDX_ColorPicker(dx, button.id, m_Settings.*button.field);
   for (const NumberBox& box : kNumbers)
      DDX_Text(dx, box.id, m_Settings.*box.field);
}

BOOL CSettingsPage::OnInitDialog()
{
   CPropertyPage::OnInitDialog();

   // The item's index is the stored value for both presets and layouts, so the lists must keep the
   // order of their tables.
   for (const auto& preset : kPresetTable)
      m_PresetList.AddString(preset.name);
   for (const wchar_t* layout : kLayoutNames)
      m_LayoutList.AddString(layout);
   // A choice outside its range is shown, and kept, as the list's first item.
   for (auto [list, field] : {std::pair{&m_PresetList, &P::m_Preset}, std::pair{&m_LayoutList, &P::m_Layout}}) {
      int& value = m_Settings.*field;
      // ClampToRange serves only as a test here: a value it would change becomes 0, not the
      // nearest bound.
      if (ClampToRange(field, value) != value)
         value = 0;
      list->SetCurSel(value);
   }

   // A face that is not installed stays the setting; the box shows Arial meanwhile.
   if (m_FontNameBox.SelectString(-1, m_Settings.m_FontName) == int(CB_ERR))
      m_FontNameBox.SelectString(-1, L"Arial");

   for (int size : kFontSizes) {
      const int index = m_FontSizeList.AddString(std::to_wstring(size).c_str());
      if (size == m_Settings.m_FontSize)
         m_FontSizeList.SetCurSel(index);
   }

   for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
      const SettingRange range = *FindSetting(kNumbers[i].field)->range;
      m_Spins[i].SetRange32(range.low, range.high == INT_MAX ? kArrowsTop : range.high);
   }
   return TRUE;
}

// The pickers hold their own colours and write them to the settings when the page is saved. Those
// the preset sets must therefore be refreshed here, or their old colours would overwrite the
// preset's. The others are left alone, because they may show a choice that has not reached
// m_Settings yet.
void CSettingsPage::OnPresetChanged()
{
   const int index = m_PresetList.GetCurSel();
   m_Settings.m_Preset = index < 0 ? 0 : index;
   m_Settings.ApplyPreset(m_Settings.m_Preset);
   for (const ColourButton& button : kColours)
      if (PresetSetsColour(button))
         (this->*button.picker).SetColor(m_Settings.*button.field);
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
            m_FontNameBox.GetLBText(index, m_Settings.m_FontName);
         return TRUE;
      }
      case IDC_FONT_SIZE: {
         const int index = m_FontSizeList.GetCurSel();
         CString text;
         if (index >= 0)
            m_FontSizeList.GetLBText(index, text);
         // The size comes from the item's text, not its index: "12" gives 12 wherever it stands in
         // the list.
         m_Settings.m_FontSize = _wtoi(text);
         return TRUE;
      }
      case IDC_LAYOUT: {
         const int index = m_LayoutList.GetCurSel();
         m_Settings.m_Layout = index < 0 ? 0 : index;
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

// Choosing a colour by hand that presets also set switches the preset to 0. Otherwise the
// ApplyPreset call after OK would put the old preset's colour back over the choice. The colour
// itself is not stored here; DoDataExchange reads it from the picker.
LRESULT CSettingsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   if (message == WM_COLORPICKER_SELECTED) {
      const auto* button = std::find_if(std::begin(kColours), std::end(kColours),
                                        [&](const ColourButton& b) { return b.id == int(lParam); });
      if (button != std::end(kColours) && PresetSetsColour(*button)) {
         m_Settings.m_Preset = 0;
         // SetCurSel sends no CBN_SELCHANGE, so this does not run OnPresetChanged and the other
         // colours stay as they are.
         m_PresetList.SetCurSel(0);
      }
      return TRUE;
   }
   return CPropertyPage::WindowProc(message, wParam, lParam);
}
