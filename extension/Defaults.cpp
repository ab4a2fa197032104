// A player's defaults (the settings table's, then the example tracks) and its placeholder logo.
#include "PagelatheExtension.h"
#include "extension/DefaultTracks.h"
#include "extension/SettingsTable.h"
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
   ApplyTableDefaults(*this);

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
