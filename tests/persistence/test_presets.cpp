// The colour presets as ApplyPreset writes them.
#include "PagelatheExtension.h"
#include "extension/PresetTable.h"
#include "platform/afx/Archive.h"

#include <gtest/gtest.h>

namespace {

// Applies presets to new objects and checks the colour fields, or the whole object by comparing
// its StoreObjectBytes with those of an untouched one, which shows a change in any stored field.
// An index is a row of kPresetTable: 0 is Custom, 11 the last row and 12 the first number past it.
// Expected colours are COLORREF values with red in the lowest byte, so 0xFF7A00 is CSS #007AFF.
TEST(Presets, CustomAndIndicesOutsideTheTableChangeNothing)
{
   for (int index : {0, 12, -1, 1000}) {
      CPagelatheExtension p, untouched;
      p.ApplyPreset(index);
      EXPECT_EQ(StoreObjectBytes(p), StoreObjectBytes(untouched)) << index;
   }
}

TEST(Presets, AppleSetsItsSevenColoursAndNothingElse)
{
   CPagelatheExtension p;
   // A value that is neither the default nor the 9 applied below, to show that ApplyPreset leaves
   // m_Preset to its caller.
   p.m_Preset = 4;
   p.ApplyPreset(9);
   EXPECT_EQ(p.m_BackgroundColor, 0xFFFFFFu);
   EXPECT_EQ(p.m_PlaylistBackgroundColor, 0xF7F2F2u);
   EXPECT_EQ(p.m_PlaylistTextColor, 0x1F1D1Du);
   EXPECT_EQ(p.m_ControlsColor, 0x1F1D1Du);
   EXPECT_EQ(p.m_TrackColor, 0xD6D1D1u);
   EXPECT_EQ(p.m_PrimaryColor, 0xFF7A00u);
   EXPECT_EQ(p.m_SecondaryColor, 0x59C734u);
   // Not one of the seven: this is the shadow colour the object already had.
   EXPECT_EQ(p.m_ShadowColor, 0x161819u);
   EXPECT_EQ(p.m_Preset, 4);

   // Setting the seven colours back by hand gives the untouched record.
   CPagelatheExtension fresh;
   p.m_Preset = 0;
   p.m_BackgroundColor = fresh.m_BackgroundColor;
   p.m_PlaylistBackgroundColor = fresh.m_PlaylistBackgroundColor;
   p.m_PlaylistTextColor = fresh.m_PlaylistTextColor;
   p.m_ControlsColor = fresh.m_ControlsColor;
   p.m_TrackColor = fresh.m_TrackColor;
   p.m_PrimaryColor = fresh.m_PrimaryColor;
   p.m_SecondaryColor = fresh.m_SecondaryColor;
   // m_ShadowColor was not set back, so equal bytes also prove that the preset left it alone, as
   // it did every other stored field.
   EXPECT_EQ(StoreObjectBytes(p), StoreObjectBytes(fresh));
}

TEST(Presets, TheTableInTheSettingsPageOrder)
{
   const wchar_t* const names[] = {L"Custom", L"Midnight", L"Graphite", L"Light", L"Crimson", L"Glass",
                                   L"Ocean",  L"Aurora",   L"Sunset",   L"Apple", L"Cyber",   L"Lavender"};
   for (int i = 0; i < 12; ++i)
      EXPECT_STREQ(kPresetTable[static_cast<std::size_t>(i)].name, names[i]);
   // Two rows checked against their CSS forms: Midnight #0A0C12 ... #7DD3FC, Lavender #F8F7FF ... #EC4899.
   CPagelatheExtension p;
   p.ApplyPreset(1);
   EXPECT_EQ(p.m_BackgroundColor, RGB(0x0A, 0x0C, 0x12));
   EXPECT_EQ(p.m_SecondaryColor, RGB(0x7D, 0xD3, 0xFC));
   // Applied over Midnight on the same object, so each colour checked below must have been
   // overwritten.
   p.ApplyPreset(11);
   EXPECT_EQ(p.m_BackgroundColor, RGB(0xF8, 0xF7, 0xFF));
   EXPECT_EQ(p.m_PlaylistTextColor, RGB(0x32, 0x2B, 0x48));
   EXPECT_EQ(p.m_PrimaryColor, RGB(0x8B, 0x5C, 0xF6));
   EXPECT_EQ(p.m_SecondaryColor, RGB(0xEC, 0x48, 0x99));
}

} // namespace
