// A player's defaults and its placeholder logo.
#include "PagelatheExtension.h"
#include "extension/DefaultTracks.h"
#include "rules/TrackRecord.h"

namespace {

constexpr UINT kLogoBitmapId = 32537;
constexpr COLORREF kLogoTransparent = 0xC0C0C0;

struct DefaultTrack {
   const wchar_t* file;
   const wchar_t* title;
   const wchar_t* artist;
   const wchar_t* image;
};

constexpr DefaultTrack kDefaultTracks[] = {
    {L"/support/audio/audio-demo-01.mp3", L"Many Voices", L"Zez Udevidavezo", L"/support/audio/cover-art-06.jpg"},
    {L"/support/audio/audio-demo-02.mp3", L"Parallel Lines", L"Polyphonic Pulse", L"/support/audio/cover-art-07.jpg"},
    {L"/support/audio/audio-demo-03.mp3", L"Layered Light", L"Layered Ensemble", L"/support/audio/cover-art-08.jpg"},
    {L"/support/audio/audio-demo-04.mp3", L"Mixed Signals", L"Crossfade Collective",
     L"/support/audio/cover-art-09.jpg"},
    {L"/support/audio/audio-demo-05.mp3", L"Infinite Channels", L"Plural Motion", L"/support/audio/cover-art-10.jpg"},
};

} // namespace

void CPagelatheExtension::SetDefaults()
{
   m_BackgroundColor = 0xFFFFFF;
   m_PlaylistOpacity = 255;
   m_ControlsColor = 0x343D3F;
   m_PlaylistBackgroundColor = 0x3C474A;
   m_PlaylistTextColor = 0xF2F2F2;
   m_TrackColor = 0xF1F1F1;
   m_PrimaryColor = 0x4E77F9;
   m_SecondaryColor = 0x343D3F;
   m_Spacing = 18;
   m_ThumbSize = 16;
   m_BorderWidth = 0;
   m_BorderRadius = 8;
   m_CoverSize = 280;
   m_CoverRadius = 8;
   m_ControlSize = 40;
   m_ControlRadius = 20;
   m_Padding = 24;
   m_PlaylistPaddingH = 18;
   m_PlaylistPaddingV = 12;
   m_ShadowColor = 0x161819;
   m_ShadowOffsetX = 0;
   m_ShadowOffsetY = 18;
   m_ShadowBlur = 36;
   m_ShadowAlpha = 120;
   m_DisplayMode = 1;
   m_Layout = 0;
   m_Preset = 0;
   m_Breakpoint = 640;
   m_FontName = L"Arial";
   m_FontSize = 10;
   m_IconFont = L"Font Awesome";
   m_IconPlay = L"play";
   m_IconPause = L"pause";
   m_IconPrevious = L"step-backward";
   m_IconNext = L"step-forward";
   m_LabelPlaylist = L"Playlist";
   m_LabelNoTracks = L"No tracks";
   m_LabelUnknownTitle = L"Unknown Title";
   m_LabelUnknownArtist = L"Unknown Artist";
   m_LabelRepeat = L"Repeat";
   m_LabelPrevious = L"Previous";
   m_LabelPlay = L"Play";
   m_LabelPause = L"Pause";
   m_LabelNext = L"Next";
   m_LabelShuffle = L"Shuffle";
   m_LabelSeek = L"Seek";
   m_LabelVolume = L"Volume";

   const CString base(kMakerSiteBase);
   for (const DefaultTrack& t : kDefaultTracks)
      m_Tracks.Add(TrackRecord::Join({(base + t.file).str(), t.title, t.artist, (base + t.image).str()}));

   StoreBreakpointData();
}

void CPagelatheExtension::LoadLogo()
{
   m_LogoImage.DeleteImageList();
   CBitmap bitmap;
   if (!bitmap.LoadBitmap(kLogoBitmapId))
      return;
   BITMAP info{};
   bitmap.GetBitmap(&info);
   m_LogoWidth = info.bmWidth;
   m_LogoHeight = info.bmHeight;
   m_LogoImage.Create(m_LogoWidth, m_LogoHeight, ILC_COLOR32 | ILC_MASK, 0, 1);
   m_LogoImage.Add(&bitmap, kLogoTransparent);
}
