// The properties dialog: the sheet of three pages, the copy into and out of them, and Help.
#include "PagelatheExtension.h"
#include "Pages.h"

#include "extension/ModuleStartup.h"
#include "extension/SettingsRanges.h"
#include "platform/wnd/Shell.h"

CString ManualPathFor(const CString& modulePath)
{
   CString path = modulePath;
   path.Replace(L".qzx64", L".pdf");
   path.Replace(L".qzx", L".pdf");
   path.Replace(L".uqzx", L".pdf");
   return path;
}

void ShowManual()
{
   wchar_t module[260] = {};
   GetModuleFileNameW(PluraModuleInstance(), module, 260);
   ShellExecuteW(nullptr, L"open", ManualPathFor(module), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {

bool SameTracks(const CStringArray& a, const CStringArray& b)
{
   if (a.GetSize() != b.GetSize())
      return false;
   for (int i = 0; i < a.GetSize(); ++i)
      if (a[i].Compare(b[i]) != 0)
         return false;
   return true;
}

} // namespace

void CPagelatheExtension::Properties(HWND parent)
{
   CPropertySheet sheet(L"Plura Music Player", CWnd::FromHandle(parent), 0);
   sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;

   CPluraMusicPlayerDlg tracks;
   CSettingsPage settings;
   CLabelsPage labels;
   tracks.m_psp.dwFlags |= PSP_HASHELP;
   settings.m_psp.dwFlags |= PSP_HASHELP;
   labels.m_psp.dwFlags |= PSP_HASHELP;

   for (int i = 0; i < m_Tracks.GetSize(); ++i)
      tracks.m_Tracks.Add(m_Tracks[i]);

   settings.m_BackgroundColor = m_BackgroundColor;
   settings.m_ControlsColor = m_ControlsColor;
   settings.m_PlaylistBackgroundColor = m_PlaylistBackgroundColor;
   settings.m_PlaylistTextColor = m_PlaylistTextColor;
   settings.m_PrimaryColor = m_PrimaryColor;
   settings.m_SecondaryColor = m_SecondaryColor;
   settings.m_TrackColor = m_TrackColor;
   settings.m_ShadowColor = m_ShadowColor;
   settings.m_FontName = m_FontName;
   settings.m_FontSize = m_FontSize;
   settings.m_BorderWidth = m_BorderWidth;
   settings.m_BorderRadius = m_BorderRadius;
   settings.m_Padding = m_Padding;
   settings.m_CoverSize = m_CoverSize;
   settings.m_CoverRadius = m_CoverRadius;
   settings.m_PlaylistPaddingH = m_PlaylistPaddingH;
   settings.m_PlaylistPaddingV = m_PlaylistPaddingV;
   settings.m_Spacing = m_Spacing;
   settings.m_ControlSize = m_ControlSize;
   settings.m_ControlRadius = m_ControlRadius;
   settings.m_ShadowOffsetX = m_ShadowOffsetX;
   settings.m_ShadowOffsetY = m_ShadowOffsetY;
   settings.m_ShadowBlur = m_ShadowBlur;
   settings.m_ShadowAlpha = m_ShadowAlpha;
   settings.m_Breakpoint = m_Breakpoint;
   settings.m_PlaylistOpacity = m_PlaylistOpacity;
   settings.m_ThumbSize = m_ThumbSize;
   settings.m_Layout = m_Layout;
   settings.m_Preset = m_Preset;

   labels.m_LabelPlaylist = m_LabelPlaylist;
   labels.m_LabelNoTracks = m_LabelNoTracks;
   labels.m_LabelUnknownTitle = m_LabelUnknownTitle;
   labels.m_LabelUnknownArtist = m_LabelUnknownArtist;
   labels.m_LabelRepeat = m_LabelRepeat;
   labels.m_LabelPrevious = m_LabelPrevious;
   labels.m_LabelPlay = m_LabelPlay;
   labels.m_LabelPause = m_LabelPause;
   labels.m_LabelNext = m_LabelNext;
   labels.m_LabelShuffle = m_LabelShuffle;
   labels.m_LabelSeek = m_LabelSeek;
   labels.m_LabelVolume = m_LabelVolume;

   sheet.AddPage(&tracks);
   sheet.AddPage(&settings);
   sheet.AddPage(&labels);
   if (sheet.DoModal() != IDOK)
      return;

   if (!SameTracks(tracks.m_Tracks, m_Tracks)) {
      m_Tracks.RemoveAll();
      for (int i = 0; i < tracks.m_Tracks.GetSize(); ++i)
         m_Tracks.Add(tracks.m_Tracks[i]);
   }

   m_BackgroundColor = settings.m_BackgroundColor;
   m_ControlsColor = settings.m_ControlsColor;
   m_PlaylistBackgroundColor = settings.m_PlaylistBackgroundColor;
   m_PlaylistTextColor = settings.m_PlaylistTextColor;
   m_PrimaryColor = settings.m_PrimaryColor;
   m_SecondaryColor = settings.m_SecondaryColor;
   m_TrackColor = settings.m_TrackColor;
   m_ShadowColor = settings.m_ShadowColor;
   m_FontName = settings.m_FontName;
   m_FontSize = settings.m_FontSize;
   m_BorderWidth = settings.m_BorderWidth;
   m_BorderRadius = settings.m_BorderRadius;
   m_Padding = settings.m_Padding;
   m_CoverSize = settings.m_CoverSize;
   m_CoverRadius = settings.m_CoverRadius;
   m_PlaylistPaddingH = settings.m_PlaylistPaddingH;
   m_PlaylistPaddingV = settings.m_PlaylistPaddingV;
   m_Spacing = settings.m_Spacing;
   m_ControlSize = settings.m_ControlSize;
   m_ControlRadius = settings.m_ControlRadius;
   m_ShadowOffsetX = settings.m_ShadowOffsetX;
   m_ShadowOffsetY = settings.m_ShadowOffsetY;
   m_ShadowBlur = settings.m_ShadowBlur;
   m_ShadowAlpha = settings.m_ShadowAlpha;
   m_Breakpoint = settings.m_Breakpoint;
   m_PlaylistOpacity = settings.m_PlaylistOpacity;
   m_ThumbSize = settings.m_ThumbSize;
   m_Layout = settings.m_Layout;
   m_Preset = settings.m_Preset;
   // The same bounds as after loading a saved player.
   ClampSettings(*this);

   m_LabelPlaylist = labels.m_LabelPlaylist;
   m_LabelNoTracks = labels.m_LabelNoTracks;
   m_LabelUnknownTitle = labels.m_LabelUnknownTitle;
   m_LabelUnknownArtist = labels.m_LabelUnknownArtist;
   m_LabelRepeat = labels.m_LabelRepeat;
   m_LabelPrevious = labels.m_LabelPrevious;
   m_LabelPlay = labels.m_LabelPlay;
   m_LabelPause = labels.m_LabelPause;
   m_LabelNext = labels.m_LabelNext;
   m_LabelShuffle = labels.m_LabelShuffle;
   m_LabelSeek = labels.m_LabelSeek;
   m_LabelVolume = labels.m_LabelVolume;

   ApplyPreset(m_Preset);
   StoreBreakpointData();
}
