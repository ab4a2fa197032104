// Saving and loading a player inside the host's project file.
//
// One flat record, in a fixed order, in the archive's own encodings; stored projects depend on
// both, so neither may change. The record carries no length or terminator: the next object's
// data follows it in the host's file.
#include "PagelatheExtension.h"
#include "extension/SettingsRanges.h"
#include "platform/afx/Archive.h"

namespace {

constexpr int kRecordVersion = 100;

// Visits the record's values 2 to 51 in order, the same walk for both directions.
template <typename Archive, typename Object> void Walk(Archive& ar, Object& o)
{
   ar(o.m_ID);
   ar(o.m_FontName);
   ar(o.m_FontSize);
   ar(o.m_BackgroundColor);
   ar(o.m_ControlsColor);
   ar(o.m_PlaylistBackgroundColor);
   ar(o.m_PlaylistTextColor);
   ar(o.m_BorderWidth);
   ar(o.m_BorderRadius);
   ar(o.m_PlaylistOpacity);
   ar(o.m_CoverSize);
   ar(o.m_Padding);
   ar(o.m_ControlSize);
   ar(o.m_ControlRadius);
   ar(o.m_PlaylistPaddingH);
   ar(o.m_PlaylistPaddingV);
   ar(o.m_TrackColor);
   ar(o.m_PrimaryColor);
   ar(o.m_SecondaryColor);
   ar(o.m_Spacing);
   ar(o.m_ThumbSize);
   ar(o.m_IconFont);
   ar(o.m_IconPlay);
   ar(o.m_IconPause);
   ar(o.m_IconPrevious);
   ar(o.m_IconNext);
   ar(o.m_ShadowColor);
   ar(o.m_ShadowOffsetX);
   ar(o.m_ShadowOffsetY);
   ar(o.m_ShadowBlur);
   ar(o.m_ShadowAlpha);
   ar(o.m_Tracks);
   ar(o.m_DisplayMode);
   ar(o.m_CoverRadius);
   ar(o.m_Layout);
   ar(o.m_Preset);
   ar(o.m_Breakpoint);
   ar(o.m_LabelPlaylist);
   ar(o.m_LabelNoTracks);
   ar(o.m_LabelUnknownTitle);
   ar(o.m_LabelUnknownArtist);
   ar(o.m_LabelRepeat);
   ar(o.m_LabelPrevious);
   ar(o.m_LabelPlay);
   ar(o.m_LabelPause);
   ar(o.m_LabelNext);
   ar(o.m_LabelShuffle);
   ar(o.m_LabelSeek);
   ar(o.m_LabelVolume);
   ar(o.m_BreakpointData);
}

struct Storer {
   CArchive& ar;
   template <typename T> void operator()(const T& value) { ar << value; }
   void operator()(const CStringArray& list) { SerializeStringArray(ar, const_cast<CStringArray&>(list)); }
   void operator()(const CMapStringToString& map) { SerializeStringMap(ar, const_cast<CMapStringToString&>(map)); }
};

struct Loader {
   CArchive& ar;
   template <typename T> void operator()(T& value) { ar >> value; }
   void operator()(CStringArray& list) { SerializeStringArray(ar, list); }
   void operator()(CMapStringToString& map) { SerializeStringMap(ar, map); }
};

} // namespace

void CPagelatheExtension::Serialize(CArchive& archive)
{
   if (archive.IsStoring()) {
      archive << kRecordVersion;
      Storer store{archive};
      Walk(store, *this);
      return;
   }
   // There has only ever been one layout, so the version is read and not compared.
   int version;
   archive >> version;
   Loader load{archive};
   Walk(load, *this);
   ClampSettings(*this);
}
