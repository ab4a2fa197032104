// A new player's settings and the small host operations.
#include "PagelatheExtension.h"
#include "extension/DefaultTracks.h"
#include "platform/afx/StringFunctions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// An index past the last field leaves the text empty, which is how a missing album reads.
CString Field(const CString& track, int index)
{
   CString field;
   AfxExtractSubString(field, track, index, L'|');
   return field;
}

TEST(Defaults, NewObjectHoldsTheDefaultSettings)
{
   CPagelatheExtension p;
   EXPECT_EQ(p.m_FontName, L"Arial");
   EXPECT_EQ(p.m_FontSize, 10);
   // A COLORREF keeps red in its low byte: 0x4E77F9 is red F9, green 77 and blue 4E, "#F9774E" in
   // CSS.
   EXPECT_EQ(p.m_PrimaryColor, 0x4E77F9u);
   EXPECT_EQ(p.m_ControlsColor, 0x343D3Fu);
   EXPECT_EQ(p.m_PlaylistBackgroundColor, 0x3C474Au);
   EXPECT_EQ(p.m_ShadowColor, 0x161819u);
   EXPECT_EQ(p.m_CoverSize, 280);
   EXPECT_EQ(p.m_ControlSize, 40);
   EXPECT_EQ(p.m_Breakpoint, 640);
   EXPECT_EQ(p.m_IconFont, L"Font Awesome");
   EXPECT_EQ(p.m_IconPrevious, L"step-backward");
   EXPECT_EQ(p.m_LabelUnknownArtist, L"Unknown Artist");
   // The same value as the key of the one breakpoint record a new player has, "-1".
   EXPECT_EQ(p.m_CurrentBreakpoint, -1);
   EXPECT_EQ(p.m_LogoWidth, 32);
   EXPECT_EQ(p.m_LogoHeight, 32);
   EXPECT_EQ(p.m_LogoImage.GetImageCount(), 1);
   EXPECT_TRUE(p.m_PublishFolders.IsEmpty());
   EXPECT_TRUE(p.m_GlyphCache.IsEmpty());
}

TEST(Defaults, FiveTracksOnTheMakersSiteWithoutAlbum)
{
   CPagelatheExtension p;
   ASSERT_EQ(p.m_Tracks.GetSize(), 5);
   const CString first = p.m_Tracks[0];
   EXPECT_EQ(Field(first, 0), CString(kMakerSiteBase) + L"/support/audio/audio-demo-01.mp3");
   EXPECT_EQ(Field(first, 1), L"Many Voices");
   EXPECT_EQ(Field(first, 2), L"Zez Udevidavezo");
   EXPECT_EQ(Field(first, 3), CString(kMakerSiteBase) + L"/support/audio/cover-art-06.jpg");
   EXPECT_EQ(Field(first, 4), L"");
   // The whole record is compared, which also shows that no "|" follows the image.
   EXPECT_EQ(p.m_Tracks[4], CString(kMakerSiteBase) +
                                L"/support/audio/audio-demo-05.mp3|Infinite Channels|Plural Motion|" + kMakerSiteBase +
                                L"/support/audio/cover-art-10.jpg");
   EXPECT_TRUE(CString(kMakerSiteBase).Left(8) == L"https://");
}

TEST(Defaults, BreakpointRecordUnderMinusOne)
{
   CPagelatheExtension p;
   ASSERT_EQ(p.m_BreakpointData.GetCount(), 1);
   CString record;
   ASSERT_TRUE(p.m_BreakpointData.Lookup(L"-1", record));
   EXPECT_EQ(record, L"10|24|18|12|40|280");
}

// Running SetDefaults on a finished player adds five tracks to the five it has and resets the font
// size, but keeps the ID.
TEST(Defaults, SetDefaultsAgainAppendsTracksAndRewritesTheCurrentRecord)
{
   CPagelatheExtension p;
   p.m_BreakpointData.SetAt(L"768", L"12");
   p.m_FontSize = 30;
   // Makes "768" the record that SetDefaults rewrites; the short "12" put there above must give
   // way to a full one.
   p.m_CurrentBreakpoint = 768;
   p.m_ID = 7;
   p.SetDefaults();
   EXPECT_EQ(p.m_Tracks.GetSize(), 10);
   EXPECT_EQ(p.m_FontSize, 10);
   EXPECT_EQ(p.m_ID, 7);
   CString record;
   ASSERT_TRUE(p.m_BreakpointData.Lookup(L"768", record));
   EXPECT_EQ(record, L"10|24|18|12|40|280");
   EXPECT_EQ(p.m_BreakpointData.GetCount(), 2);
}

// Layout 1 is 360 wide and as high as the cover plus 260, at least 420; the other values are 320
// wide and take the cover plus 160, at least 360. A cover of 280 gives 540 and 440; one of 100
// gives 360 and 260, which the floors raise to 420 and 360. INT_MAX - 260 is the largest cover
// whose sum in layout 1 still fits.
TEST(HostOperations, MinimumSizeByLayoutAndCover)
{
   struct Case {
      int layout, cover, width, height;
   } const cases[] = {
       {0, 280, 320, 440},
       {1, 280, 360, 540},
       {1, 100, 360, 420},
       {0, 400, 320, 560},
       {0, 100, 320, 360},
       {2, 280, 320, 440},
       {-1, 300, 320, 460},
       // No cover size wraps the height below the floor: the sum saturates.
       {1, INT_MAX, 360, INT_MAX},
       {0, INT_MAX, 320, INT_MAX},
       {1, INT_MAX - 260, 360, INT_MAX},
       {0, INT_MIN, 320, 360},
       {1, INT_MIN, 360, 420},
   };
   CPagelatheExtension p;
   for (const Case& c : cases) {
      p.m_Layout = c.layout;
      p.m_CoverSize = c.cover;
      int w = 0, h = 0;
      p.GetMinimumSize(w, h);
      EXPECT_EQ(w, c.width) << c.layout << "/" << c.cover;
      EXPECT_EQ(h, c.height) << c.layout << "/" << c.cover;
   }
}

TEST(HostOperations, FixedAnswersAndIgnoredSetters)
{
   CPagelatheExtension p;
   EXPECT_EQ(p.GetVersion(), 11);
   EXPECT_EQ(p.UseDIV(), 1);
   EXPECT_EQ(p.GetDisplayMode(), 3);
   p.m_DisplayMode = 2;
   EXPECT_EQ(p.GetDisplayMode(), 2);
   EXPECT_EQ(p.IncludePngFix(), 0);
   EXPECT_EQ(p.GetURLCount(), 0);
   // Index 3 is asked for although the URL count is 0, and answers an empty text.
   for (const CString& s : {p.GetBkColor(), p.GetTheme(), p.GetURL(3), p.GetUniqueName(), p.GetBkImage(),
                            p.GetStartofPageHTML(), p.GetBeginOfBodyHTML(), p.GetEndOfBodyHTML()})
      EXPECT_TRUE(s.IsEmpty());
   p.SetStyleSheet(L"x");
   p.SetSiteStructure(L"x");
   p.SetUniqueName(L"x");
   p.SetURL(0, L"x");
   // SetUniqueName above leaves no trace: the name stays empty.
   EXPECT_TRUE(p.GetUniqueName().IsEmpty());

   const RECT r{10, 20, 330, 480};
   p.Move(&r);
   EXPECT_EQ(p.m_Rect.left, 10);
   EXPECT_EQ(p.m_Rect.bottom, 480);
   p.SetID(42);
   EXPECT_EQ(p.m_ID, 42);
}

} // namespace
