// Per-breakpoint sizes: recording, switching with the positional reading rules, and the CSS
// block of a breakpoint.
#include "PagelatheExtension.h"

#include <gtest/gtest.h>

namespace {

// Treats the six sizes of a CPagelatheExtension as one value, so one check covers them all. The
// first tests plant or store records in m_BreakpointData, switch with LoadBreakpointData and read
// the object back through Of; the CSS tests plant records the same way but compare the text
// GetBreakPointCSS returns. The fields stand in the order of a record,
// font|padding|paddingH|paddingV|control|cover, and Of fills them by position, so both must change
// together.
struct Sizes {
   int font, padding, paddingH, paddingV, control, cover;
   bool operator==(const Sizes&) const = default;
};

Sizes Of(const CPagelatheExtension& p)
{
   return {p.m_FontSize, p.m_Padding, p.m_PlaylistPaddingH, p.m_PlaylistPaddingV, p.m_ControlSize, p.m_CoverSize};
}

// gtest prints a failed comparison through this, in the same form as a record.
std::ostream& operator<<(std::ostream& os, const Sizes& s)
{
   return os << s.font << "|" << s.padding << "|" << s.paddingH << "|" << s.paddingV << "|" << s.control << "|"
             << s.cover;
}

CString Record(const CPagelatheExtension& p, const wchar_t* key)
{
   CString value;
   p.m_BreakpointData.Lookup(key, value);
   return value;
}

TEST(Breakpoints, SwitchingToABreakpointWithoutARecordKeepsTheSizes)
{
   CPagelatheExtension p;
   p.LoadBreakpointData(-1, 0);
   EXPECT_EQ(Of(p), (Sizes{10, 24, 18, 12, 40, 280}));
   p.LoadBreakpointData(768, 99);
   EXPECT_EQ(p.m_CurrentBreakpoint, 768);
   EXPECT_EQ(Of(p), (Sizes{10, 24, 18, 12, 40, 280}));
   // Switching made no record for 768: the one counted is that of -1. StoreBreakpointData below
   // adds the second, under the current breakpoint.
   EXPECT_EQ(p.m_BreakpointData.GetCount(), 1);
   p.m_FontSize = 14;
   p.StoreBreakpointData();
   EXPECT_EQ(Record(p, L"768"), L"14|24|18|12|40|280");
   EXPECT_EQ(Record(p, L"-1"), L"10|24|18|12|40|280");
   p.LoadBreakpointData(-1, 0);
   EXPECT_EQ(p.m_FontSize, 10);
}

TEST(Breakpoints, RecordsAreReadByPositionWithClampsOnlyForControlAndCover)
{
   // Each number differs from a new object's 10, 24, 18, 12, 40 and 280, so a field reset to its
   // default cannot pass for one that was kept.
   const Sizes start{11, 21, 17, 13, 41, 281};
   // Control is held to 16..160 and cover to at least 80, while a padding may even be -3. In "
   // 7xyz|150|200|-3|300|50" the font skips the space and stops at x, giving 7; 300 is cut to 160
   // and 50 raised to 80.
   const struct {
      const wchar_t* record;
      Sizes loaded;
   } cases[] = {
       {L"", start},                            // empty record: nothing changes
       {L"12", {12, 21, 17, 13, 41, 281}},      // missing fields keep their values
       {L"12|||||", {12, 21, 17, 13, 41, 281}}, // empty fields likewise
       {L"|||||90", {11, 21, 17, 13, 41, 90}},
       {L"abc|x|-|+5|40|280", {0, 0, 0, 5, 40, 280}}, // not a number reads as 0
       {L" 7xyz|150|200|-3|300|50", {7, 150, 200, -3, 160, 80}},
       {L"8|8|8|8|2|-10", {8, 8, 8, 8, 16, 80}},
       {L"1|2|3|4|5|6|7|8", {1, 2, 3, 4, 16, 80}}, // fields past the sixth are ignored
       {L"99999999999|0|0|0|160|80", {2147483647, 0, 0, 0, 160, 80}},
   };
   for (const auto& c : cases) {
      SCOPED_TRACE(CString(c.record).ToUtf8());
      CPagelatheExtension p;
      p.m_FontSize = start.font;
      p.m_Padding = start.padding;
      p.m_PlaylistPaddingH = start.paddingH;
      p.m_PlaylistPaddingV = start.paddingV;
      p.m_ControlSize = start.control;
      p.m_CoverSize = start.cover;
      p.m_BreakpointData.SetAt(L"480", c.record);
      p.LoadBreakpointData(480, 0);
      EXPECT_EQ(Of(p), c.loaded);
      EXPECT_EQ(p.m_CurrentBreakpoint, 480);
   }
}

// Both keys would convert to the number 768, yet the load looks for the text "768" alone, so the
// font stays 10 and becomes neither 20 nor 21.
TEST(Breakpoints, KeysAreComparedAsExactText)
{
   CPagelatheExtension p;
   p.m_BreakpointData.SetAt(L"0768", L"20");
   p.m_BreakpointData.SetAt(L"768 ", L"21");
   p.LoadBreakpointData(768, 0);
   EXPECT_EQ(p.m_FontSize, 10);
}

// The font's 10 points come out as 13px, and the button's font is half its 40px side. $ID$ is
// still in the returned text.
const wchar_t* const kDefaultBlock =
    L"#$ID$\r\n{\r\n   font-size: 13px;\r\n}\r\n"
    L"#$ID$ .plura-main\r\n{\r\n   padding: 24px;\r\n}\r\n"
    L"#$ID$ .plura-playlist-header,\r\n#$ID$ .plura-track\r\n{\r\n   padding: 12px 18px;\r\n}\r\n"
    L"#$ID$ .plura-cover\r\n{\r\n   max-width: 280px;\r\n}\r\n"
    L"#$ID$ .plura-button\r\n{\r\n   width: 40px;\r\n   height: 40px;\r\n   font-size: 20px;\r\n}\r\n";

TEST(BreakpointCss, WithoutARecordTheBlockCarriesTheCurrentValues)
{
   CPagelatheExtension p;
   EXPECT_EQ(p.GetBreakPointCSS(0, 0, 768, 0), kDefaultBlock);
   EXPECT_EQ(p.GetBreakPointCSS(-5, 123, -1, 77), kDefaultBlock);
   p.m_BreakpointData.SetAt(L"768", L"");
   EXPECT_EQ(p.GetBreakPointCSS(1, 2, 768, 3), kDefaultBlock);
}

TEST(BreakpointCss, FieldsOfTheRecordOverrideWithoutClamping)
{
   CPagelatheExtension p;
   // Only font and control are given: 14 points become 19px and 56 gives a 28px button font. The
   // empty fields take the object's current values.
   p.m_BreakpointData.SetAt(L"768", L"14||||56|");
   EXPECT_EQ(p.GetBreakPointCSS(0, 0, 768, 0),
             L"#$ID$\r\n{\r\n   font-size: 19px;\r\n}\r\n"
             L"#$ID$ .plura-main\r\n{\r\n   padding: 24px;\r\n}\r\n"
             L"#$ID$ .plura-playlist-header,\r\n#$ID$ .plura-track\r\n{\r\n   padding: 12px 18px;\r\n}\r\n"
             L"#$ID$ .plura-cover\r\n{\r\n   max-width: 280px;\r\n}\r\n"
             L"#$ID$ .plura-button\r\n{\r\n   width: 56px;\r\n   height: 56px;\r\n   font-size: 28px;\r\n}\r\n");

   // LoadBreakpointData would bring 300 to 160 and 50 to 80; here both reach the CSS as they are.
   // The paddings swap places, since CSS names the vertical one first: 1|2 becomes 2px 1px.
   p.m_BreakpointData.SetAt(L"480", L"x|0|1|2|300|50");
   const CString css = p.GetBreakPointCSS(0, 0, 480, 0);
   EXPECT_NE(css.Find(L"font-size: 8px;"), -1); // 0 points through the size table
   EXPECT_NE(css.Find(L"padding: 0px;"), -1);
   EXPECT_NE(css.Find(L"padding: 2px 1px;"), -1);
   EXPECT_NE(css.Find(L"max-width: 50px;"), -1);
   EXPECT_NE(css.Find(L"width: 300px;\r\n   height: 300px;\r\n   font-size: 150px;"), -1);
   EXPECT_EQ(p.m_BreakpointData.GetCount(), 3); // nothing changed
   EXPECT_EQ(p.m_ControlSize, 40);

   // Half of 22 would be 11, but the button's font does not go below 12px here.
   p.m_BreakpointData.SetAt(L"320", L"||||22");
   EXPECT_NE(p.GetBreakPointCSS(0, 0, 320, 0).Find(L"width: 22px;\r\n   height: 22px;\r\n   font-size: 12px;"), -1);
}

} // namespace
