// The design-time preview: the default player laid out side by side and stacked, edge cases on
// the operation list, the replay through a recording context, pixels of a real rendering, and
// resource discipline.
#include "platform/gdi/PainterDC_p.h"
#include "platform/gdi/RecordingDC.h"
#include "preview/PreviewRenderer.h"
#include "support/MemoryCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Checks a preview in two stages: the plan, which is a geometry plus an ordered list of drawing
// operations, and the drawing done on a device context. PlanFor feeds BuildPreview fixed glyphs
// and a fixed icon family; OpsOf and TextOp then return pointers into the resulting plan, while
// Texts copies its strings. The later tests call Draw on the player and look at pixels, live
// object counts or the calls a recording context kept. Both stages expect the same default player
// at the same coordinates, so a layout change has to be followed through both.
inline bool operator==(const RECT& a, const RECT& b)
{
   return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Googletest finds this, like the comparison above, through RECT's own namespace, so both must
// stay at global scope and not move into the anonymous namespace. Without it a failed EXPECT_EQ
// would print a rectangle as raw bytes.
inline void PrintTo(const RECT& r, std::ostream* os)
{
   *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

using preview::FontKind;
using preview::Op;
using preview::Plan;

// Takes 0xRRGGBB as a stylesheet writes it, while a COLORREF keeps red in the low byte:
// Hex(0xF9774E) is 0x004E77F9. The BYTE casts cut each shifted value down to its own channel.
constexpr COLORREF Hex(unsigned rgb)
{
   return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

// The window colour is a COLORREF, not a Hex value; the white default reads the same either way.
Plan PlanFor(const CPagelatheExtension& player, RECT rect, int dpi = 96, COLORREF window = 0xFFFFFF)
{
   preview::Input input;
   input.rect = rect;
   input.settings = &player;
   input.dpi = dpi;
   input.windowColor = window;
   input.iconFamily = L"FontAwesome";
   // Order matters: the tests expect the first, third and fifth glyphs on buttons 0, 2 and 4, and
   // the sixth beside the volume track.
   input.glyphs = {L"\xF01E", L"\xF048", L"\xF04B", L"\xF051", L"\xF074", L"\xF028"};
   return preview::BuildPreview(input);
}

// The pointers lead into plan.ops, so the plan must outlive them and stay unchanged. Drawing order
// is kept, which lets callers index the result.
std::vector<const Op*> OpsOf(const Plan& plan, Op::Kind kind)
{
   std::vector<const Op*> found;
   for (const Op& op : plan.ops)
      if (op.kind == kind)
         found.push_back(&op);
   return found;
}

// The nth match, counted from 0 in drawing order, or null when there are too few. nth goes down
// only on a match, because the decrement is the last operand of the condition.
const Op* TextOp(const Plan& plan, const wchar_t* text, int nth = 0)
{
   for (const Op& op : plan.ops)
      if (op.kind == Op::DrawText && op.text == text && nth-- == 0)
         return &op;
   return nullptr;
}

std::vector<CString> Texts(const Plan& plan)
{
   std::vector<CString> texts;
   for (const Op* op : OpsOf(plan, Op::DrawText))
      texts.push_back(op->text);
   return texts;
}

class PreviewTest : public testing::Test {
protected:
   // Googletest builds a new fixture for each test, so settings changed in one test never reach
   // the next.
   std::unique_ptr<CPagelatheExtension> player = std::make_unique<CPagelatheExtension>();
};

TEST(PreviewColour, BlendColorMixesChannelByChannelAndClampsAlpha)
{
   // Each channel is (fg * alpha + bg * (255 - alpha)) / 255, rounded down. For red in the first
   // case that is (249 * 90 + 74 * 165) / 255 = 135.8, hence 0x87.
   struct Case {
      COLORREF fg, bg;
      int alpha;
      unsigned expected; // #RRGGBB
   } cases[] = {
       {Hex(0xF9774E), Hex(0x4A473C), 90, 0x875742},  // the highlighted row
       {Hex(0x191816), 0xFFFFFF, 120, 0x929291},      // the shadow over white
       {Hex(0xF9774E), 0xFFFFFF, 50, 0xFDE4DC},       // cover fill
       {Hex(0x3F3D34), 0xFFFFFF, 55, 0xD5D5D3},       // cover outline
       {Hex(0x3F3D34), 0xFFFFFF, 110, 0xACABA7},      // button outline
       {Hex(0xF2F2F2), Hex(0x4A473C), 45, 0x67655C},  // row thumbnail
       {Hex(0x123456), Hex(0xABCDEF), -5, 0xABCDEF},  // below 0 is 0
       {Hex(0x123456), Hex(0xABCDEF), 300, 0x123456}, // above 255 is 255
       {0xFF123456, 0xFF000000, 255, 0x563412},       // the top byte is dropped
   };
   for (const Case& c : cases)
      EXPECT_EQ(BlendColor(c.fg, c.bg, c.alpha), Hex(c.expected)) << std::hex << c.expected;
}

TEST(PreviewColour, UnscaleFromDpi)
{
   EXPECT_EQ(UnscaleFromDpi(-13, 96), -13);
   // -20 * 96 / 144 is -13.33, which becomes -13; the sign of a font height has to survive the
   // division.
   EXPECT_EQ(UnscaleFromDpi(-20, 144), -13);
   EXPECT_EQ(UnscaleFromDpi(30, 120), 24);
}

TEST_F(PreviewTest, DefaultPlayerAt800x400SideBySide)
{
   const Plan plan = PlanFor(*player, {0, 0, 800, 400});
   const preview::Geometry& g = plan.geometry;
   EXPECT_TRUE(g.shadow);
   EXPECT_EQ(g.spread, 12);
   // The body moved down by 12 is {12, 24, 788, 400}; growing it by 4 on each side gives this
   // rectangle, which reaches past the bottom of the 400-pixel area.
   EXPECT_EQ(g.shadowRect, (RECT{8, 20, 792, 404}));
   EXPECT_EQ(g.body, (RECT{12, 12, 788, 388}));
   EXPECT_EQ(g.inner, (RECT{13, 13, 787, 387}));
   EXPECT_FALSE(g.stacked);
   // The main panel takes 340 of the 774 inner pixels and the playlist starts exactly where it
   // ends, so no gap can show between the two fills.
   EXPECT_EQ(g.main, (RECT{13, 13, 353, 387}));
   EXPECT_EQ(g.playlist, (RECT{353, 13, 787, 387}));
   EXPECT_EQ(g.header, (RECT{353, 13, 787, 55}));
   EXPECT_EQ(g.contentRect, (RECT{37, 37, 329, 363}));
   // The cover is square, with half the content height of 326 as its side: 163. It is centred on x
   // = 183, and 183 - 163 / 2 gives 102 in whole numbers.
   EXPECT_EQ(g.cover, (RECT{102, 37, 265, 200}));
   EXPECT_EQ(g.logoBox, (RECT{156, 91, 211, 146}));
   EXPECT_EQ(g.timeRow, (RECT{37, 218, 329, 236}));
   EXPECT_EQ(g.seekBar, (RECT{85, 223, 281, 231}));
   // The bar is 196 pixels wide and a third of it counts as played: 85 + 65 = 150.
   EXPECT_EQ(g.progress.right, 150);
   // Five buttons of 40 with gaps of 6 take 224 pixels; centred on x = 183 they start at 71 and
   // step by 46.
   const int xs[] = {71, 117, 163, 209, 255};
   for (int i = 0; i < 5; ++i)
      EXPECT_EQ(g.buttons[i], (RECT{xs[i], 254, xs[i] + 40, 294})) << "button " << i;
   EXPECT_EQ(g.iconFont.lfHeight, -18);
   EXPECT_FALSE(g.volumeRow); // 312 + 62 is not below 363
   // The title sits 52 above the content bottom (363 - 52 = 311) and the artist 24 below that.
   // Both boxes run down to the content bottom.
   EXPECT_EQ(g.titleBox, (RECT{37, 311, 329, 363}));
   EXPECT_EQ(g.artistBox, (RECT{37, 335, 329, 363}));
   EXPECT_EQ(g.titleFont.lfHeight, -19);
   EXPECT_EQ(g.titleFont.lfWeight, FW_BOLD);
   EXPECT_EQ(g.textFont.lfHeight, -13);
   EXPECT_EQ(g.textFont.lfWeight, FW_NORMAL);
   EXPECT_STREQ(g.textFont.lfFaceName, L"Arial");
   EXPECT_STREQ(g.iconFont.lfFaceName, L"FontAwesome");
   EXPECT_EQ(g.rowHeight, 48);
   // The count must be certain before the loop indexes the rows. Five rows of 48 below the header
   // end at 295, well inside the playlist.
   ASSERT_EQ(g.rows.size(), 5u);
   for (int i = 0; i < 5; ++i)
      EXPECT_EQ(g.rows[i], (RECT{353, 55 + 48 * i, 787, 103 + 48 * i}));

   // The operations, in order, with the colours of the defaults.
   const auto shapes = OpsOf(plan, Op::RoundRect);
   ASSERT_EQ(shapes.size(), 3u); // shadow, body, cover
   EXPECT_EQ(shapes[0]->brushColor, Hex(0x929291));
   // The pen has the brush's colour, so the shadow shows no outline of its own.
   EXPECT_EQ(shapes[0]->penColor, Hex(0x929291));
   EXPECT_EQ(shapes[0]->ellipseWidth, 16);
   // An inside-frame pen keeps the whole border within the body's rectangle, which is why the
   // inner area can begin right after the pen width.
   EXPECT_EQ(shapes[1]->penStyle, PS_INSIDEFRAME);
   EXPECT_EQ(shapes[1]->penWidth, 1);
   EXPECT_EQ(shapes[1]->penColor, Hex(0x3F3D34));
   EXPECT_EQ(shapes[1]->brushColor, Hex(0xF9774E));
   EXPECT_EQ(shapes[2]->rect, g.cover);
   EXPECT_EQ(shapes[2]->brushColor, Hex(0xFDE4DC));
   EXPECT_EQ(shapes[2]->penColor, Hex(0xD5D5D3));
   const auto fills = OpsOf(plan, Op::FillRect);
   // The first three fills are the main panel, the playlist panel and the header. The header has
   // to follow the playlist panel, which would otherwise cover it.
   EXPECT_EQ(fills[0]->brushColor, Hex(0xFFFFFF));
   EXPECT_EQ(fills[1]->brushColor, Hex(0x4A473C));
   EXPECT_EQ(fills[2]->brushColor, Hex(0x3F3D34));
   EXPECT_EQ(fills[3]->rect, g.seekBar);
   EXPECT_EQ(fills[3]->brushColor, Hex(0xF1F1F1));
   EXPECT_EQ(fills[4]->rect, (RECT{85, 223, 150, 231}));
   EXPECT_EQ(fills[4]->brushColor, Hex(0xF9774E));
   EXPECT_EQ(fills[5]->rect, g.rows[0]);
   EXPECT_EQ(fills[5]->brushColor, Hex(0x875742));
   EXPECT_EQ(fills[6]->rect, (RECT{371, 59, 407, 99})); // the first thumbnail, 36 wide
   // This is the thumbnail colour mixed over the playlist background 0x4A473C, even though the
   // highlighted row lies underneath here.
   EXPECT_EQ(fills[6]->brushColor, Hex(0x67655C));
   const auto circles = OpsOf(plan, Op::Ellipse);
   ASSERT_EQ(circles.size(), 5u);
   for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(circles[i]->rect, g.buttons[i]);
      // The play button in the middle is filled and outlined in the accent colour; the other four
      // are white with a blended ring.
      EXPECT_EQ(circles[i]->brushColor, i == 2 ? Hex(0xF9774E) : Hex(0xFFFFFF));
      EXPECT_EQ(circles[i]->penColor, i == 2 ? Hex(0xF9774E) : Hex(0xACABA7));
   }
   const auto logo = OpsOf(plan, Op::DrawLogo);
   ASSERT_EQ(logo.size(), 1u);
   EXPECT_EQ(logo[0]->rect, g.logoBox);

   struct Text {
      // The main panel's texts are drawn before the playlist's, so occurrence 0 of the title or
      // artist is the main panel's and occurrence 1 the first row's.
      const wchar_t* text;
      int nth; // which occurrence of the text
      RECT rect;
      UINT format;
   } texts[] = {
       {L"00:00", 0, g.timeRow, 0x824},
       {L"03:45", 0, g.timeRow, 0x826},
       {L"\xF01E", 0, g.buttons[0], 0x825},
       {L"\xF04B", 0, g.buttons[2], 0x825},
       {L"\xF074", 0, g.buttons[4], 0x825},
       {L"Many Voices", 0, g.titleBox, 0x8821},
       {L"Zez Udevidavezo", 0, g.artistBox, 0x8821},
       {L"Playlist", 0, {371, 13, 769, 55}, 0x8824},
       {L"1 / 5", 0, {371, 13, 769, 55}, 0x826},
       {L"Many Voices", 1, {417, 59, 769, 75}, 0x8824},
       {L"Zez Udevidavezo", 1, {417, 76, 769, 92}, 0x8824},
       {L"Plural Motion", 0, {417, 268, 769, 284}, 0x8824},
   };
   for (const Text& t : texts) {
      const Op* op = TextOp(plan, t.text, t.nth);
      // A missing text must end the test here, since the next lines read through the pointer.
      ASSERT_NE(op, nullptr) << CString(t.text).ToUtf8();
      EXPECT_EQ(op->rect, t.rect) << CString(t.text).ToUtf8();
      EXPECT_EQ(op->format, t.format) << CString(t.text).ToUtf8();
   }
   EXPECT_EQ(TextOp(plan, L"\xF028"), nullptr); // no volume glyph without its row
   // The restore has to come last, or the caller's context would keep the text state set for the
   // preview.
   EXPECT_EQ(plan.ops.back().kind, Op::Restore);
}

TEST_F(PreviewTest, DefaultPlayerAt420x720StackedWithTheVolumeRow)
{
   const Plan plan = PlanFor(*player, {0, 0, 420, 720});
   const preview::Geometry& g = plan.geometry;
   EXPECT_TRUE(g.stacked);
   // Stacked, the main panel gets 58 % of the inner height, 694 * 58 / 100 = 402, and the playlist
   // the remaining 292.
   EXPECT_EQ(g.main, (RECT{13, 13, 407, 415}));
   EXPECT_EQ(g.playlist, (RECT{13, 415, 407, 707}));
   // The buttons end at 308, so the volume row starts at 326, and 326 + 62 = 388 is still above
   // the content bottom of 391.
   ASSERT_TRUE(g.volumeRow);
   EXPECT_EQ(g.volumeGlyph, (RECT{37, 326, 57, 342}));
   EXPECT_EQ(g.volumeTrack, (RECT{63, 332, 375, 336}));
   // 312 * 7 / 10 is 218 in whole numbers, so the level ends at x = 281.
   EXPECT_EQ(g.volumeLevel, (RECT{63, 332, 63 + 312 * 7 / 10, 336}));
   const Op* volume = TextOp(plan, L"\xF028");
   ASSERT_NE(volume, nullptr);
   EXPECT_EQ(volume->rect, g.volumeGlyph);
   EXPECT_EQ(volume->format, 0x825u);
   EXPECT_EQ(g.titleBox.top, 339); // content bottom - 52 comes before vy + 24
}

TEST_F(PreviewTest, ShadowOnlyAboveThirtyTwoPixelsAndWithAlpha)
{
   struct Case {
      const char* name;
      RECT rect;
      int alpha;
      bool shadow;
   } cases[] = {
       {"32 wide", {0, 0, 32, 200}, 120, false},
       {"32 high", {0, 0, 200, 32}, 120, false},
       {"33 by 33", {0, 0, 33, 33}, 120, true},
       {"alpha 0", {0, 0, 800, 400}, 0, false},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The same player serves all four cases, so the alpha is set on every pass and the 0 of the
      // last case cannot leak into another.
      player->m_ShadowAlpha = c.alpha;
      const Plan plan = PlanFor(*player, c.rect);
      EXPECT_EQ(plan.geometry.shadow, c.shadow);
      if (!c.shadow) {
         EXPECT_EQ(plan.geometry.body, c.rect); // the body fills the whole rectangle
      }
      // The first rounded rectangle is the shadow when there is one, drawn with a solid pen;
      // otherwise it is the body with its inside-frame pen.
      EXPECT_EQ(OpsOf(plan, Op::RoundRect).front()->penStyle, c.shadow ? PS_SOLID : PS_INSIDEFRAME);
   }
}

TEST_F(PreviewTest, ShadowOffsetsAreClampedByTheSpread)
{
   // The shadow is the body moved by the clamped offset, then grown by an eighth of the blur. In
   // the last case {12, 12, 788, 388} moves by 12 to {24, 24, 800, 400}; 255 / 8 would grow it by
   // 31, but half the spread allows only 6.
   struct Case {
      int x, y, blur;
      int spread;
      RECT shadow;
   } cases[] = {
       {0, 18, 36, 12, {8, 20, 792, 404}},      // offset Y 18 moves by 12
       {-40, 0, 0, 10, {0, 10, 780, 390}},      // spread 10, dx -10, no growth without blur
       {0, 0, 8, 3, {2, 2, 798, 398}},          // the smallest spread, grown by 1
       {255, 255, 255, 12, {18, 18, 806, 406}}, // growth capped at spread / 2
   };
   for (const Case& c : cases) {
      player->m_ShadowOffsetX = c.x;
      player->m_ShadowOffsetY = c.y;
      player->m_ShadowBlur = c.blur;
      const Plan plan = PlanFor(*player, {0, 0, 800, 400});
      EXPECT_EQ(plan.geometry.spread, c.spread);
      EXPECT_EQ(plan.geometry.shadowRect, c.shadow) << c.x << "," << c.y << "," << c.blur;
   }
}

TEST_F(PreviewTest, BreakpointBoundary)
{
   player->m_ShadowAlpha = 0;
   player->m_Breakpoint = 640;
   // No shadow: the inner width is the rectangle's less the 1-pixel border on each side.
   EXPECT_TRUE(PlanFor(*player, {0, 0, 642, 400}).geometry.stacked);
   // 643 leaves 641 inner pixels, one more than the breakpoint. At 642 the inner width equals the
   // breakpoint, and equality still stacks.
   EXPECT_FALSE(PlanFor(*player, {0, 0, 643, 400}).geometry.stacked);
   // With this layout value the panels stack at any width, here far beyond the breakpoint.
   player->m_Layout = 1;
   EXPECT_TRUE(PlanFor(*player, {0, 0, 1600, 400}).geometry.stacked);
}

TEST_F(PreviewTest, NoTracks)
{
   player->m_Tracks.RemoveAll();
   const Plan plan = PlanFor(*player, {0, 0, 800, 400});
   const std::vector<CString> texts = Texts(plan);
   EXPECT_NE(TextOp(plan, L"Unknown Title"), nullptr);
   EXPECT_NE(TextOp(plan, L"Unknown Artist"), nullptr);
   EXPECT_NE(TextOp(plan, L"0 / 0"), nullptr);
   const Op* empty = TextOp(plan, L"No tracks");
   ASSERT_NE(empty, nullptr);
   // The area below the header, inset by 18 at the sides and 12 above and below: 55 + 12 = 67 and
   // 387 - 12 = 375.
   EXPECT_EQ(empty->rect, (RECT{371, 67, 769, 375}));
   EXPECT_EQ(empty->format, 0x8825u);
   EXPECT_TRUE(plan.geometry.rows.empty());
   // Being the last text drawn, the notice cannot be followed by placeholder rows.
   EXPECT_EQ(texts.back(), CString(L"No tracks"));
}

TEST_F(PreviewTest, TwoTracksFillFiveRowsWithPlaceholders)
{
   player->m_Tracks.RemoveAll();
   player->m_Tracks.Add(L"a.mp3|First|Someone");
   player->m_Tracks.Add(L"b.mp3||Nobody"); // an empty title
   const Plan plan = PlanFor(*player, {0, 0, 800, 400});
   ASSERT_EQ(plan.geometry.rows.size(), 5u);
   const std::vector<CString> texts = Texts(plan);
   // The last twelve texts are the playlist's: the heading, the counter, and a title and artist
   // for each of five rows. A row draws its artist even when it is empty, so the count does not
   // depend on the tracks.
   const std::vector<CString> playlist(texts.end() - 12, texts.end());
   // An empty title and a row beyond the last track both become "Track" with the row's number from
   // 1, while the counter gives the real number of tracks.
   const std::vector<CString> expected = {L"Playlist", L"1 / 2", L"First",   L"Someone", L"Track 2", L"Nobody",
                                          L"Track 3",  L"",      L"Track 4", L"",        L"Track 5", L""};
   EXPECT_EQ(playlist, expected);

   // The main panel shows the first track; with its title empty, the unknown-title label.
   player->m_Tracks.SetAt(0, L"a.mp3||Someone");
   const Plan second = PlanFor(*player, {0, 0, 800, 400});
   const Op* title = TextOp(second, L"Unknown Title");
   ASSERT_NE(title, nullptr);
   EXPECT_EQ(title->rect, second.geometry.titleBox);
   // The same empty title reads differently in the playlist, where the row number stands in for
   // it.
   EXPECT_NE(TextOp(second, L"Track 1"), nullptr);
}

TEST_F(PreviewTest, PlaylistShorterThanTheHeaderStillDrawsOneRow)
{
   player->m_ShadowAlpha = 0;
   player->m_Layout = 1;
   // Stacked: the playlist gets 42 % of an inner height of 58, that is 25 pixels (< 42).
   const Plan plan = PlanFor(*player, {0, 0, 400, 60});
   const preview::Geometry& g = plan.geometry;
   // The header is normally 42 high; here it is cut to the 25 pixels there are.
   EXPECT_EQ(g.header, g.playlist);
   ASSERT_EQ(g.rows.size(), 1u);
   // The single row starts at the playlist's lower edge, y = 59, and so lies wholly below the
   // panel. An upper limit on rows must not remove this one.
   EXPECT_EQ(g.rows[0], (RECT{1, g.playlist.bottom, 399, g.playlist.bottom + 48}));
}

TEST_F(PreviewTest, ContentTooSmall)
{
   // A tall narrow player: buttons run past the content, the volume row is left out and the
   // title moves up to content bottom - 52.
   player->m_ShadowAlpha = 0;
   player->m_Layout = 1;
   player->m_ControlSize = 80;
   // The content is 298 - 2 * 24 = 250 pixels wide, while five buttons of 80 need 400 before any
   // gaps. Centring would put the first one left of the content, so the row starts at the
   // content's left edge.
   const Plan plan = PlanFor(*player, {0, 0, 300, 500});
   const preview::Geometry& g = plan.geometry;
   ASSERT_TRUE(g.content);
   EXPECT_EQ(g.buttons[0].left, g.contentRect.left);
   EXPECT_GT(g.buttons[4].right, g.contentRect.right);
   EXPECT_FALSE(g.volumeRow);
   EXPECT_EQ(g.titleBox.top, g.contentRect.bottom - 52);
   EXPECT_LT(g.titleBox.top, g.buttons[0].bottom); // overlapping the buttons

   // No room at all: the main panel stays plain and the playlist is still drawn.
   player->m_Padding = 99;
   const Plan none = PlanFor(*player, {0, 0, 300, 300});
   EXPECT_FALSE(none.geometry.content);
   EXPECT_TRUE(OpsOf(none, Op::Ellipse).empty());
   EXPECT_EQ(TextOp(none, L"Many Voices"), TextOp(none, L"Many Voices", 0));
   EXPECT_NE(TextOp(none, L"Playlist"), nullptr);
   EXPECT_NE(TextOp(none, L"Many Voices"), nullptr); // the first row
   EXPECT_EQ(TextOp(none, L"00:00"), nullptr);

   // A cover setting smaller than half the content height wins; a narrow content gives a
   // cover as wide as the content.
   player->m_Padding = 24;
   player->m_ControlSize = 40;
   player->m_CoverSize = 80;
   // The cover's side is the smallest of the setting, half the content height and the content
   // width; here 80 against 236 and 350.
   EXPECT_EQ(RectWidth(PlanFor(*player, {0, 0, 400, 900}).geometry.cover), 80);
   player->m_CoverSize = 280;
   // The inner width of 78 less 48 of padding leaves 30, below both the setting of 280 and half
   // the height.
   const Plan narrow = PlanFor(*player, {0, 0, 80, 900});
   EXPECT_EQ(RectWidth(narrow.geometry.cover), RectWidth(narrow.geometry.contentRect));
}

TEST_F(PreviewTest, BorderWidthZeroStillFramesOnePixel)
{
   for (int width : {0, 3}) {
      player->m_BorderWidth = width;
      const Plan plan = PlanFor(*player, {0, 0, 800, 400});
      // Index 0 is the shadow, index 1 the body.
      const Op* body = OpsOf(plan, Op::RoundRect)[1];
      EXPECT_EQ(body->penWidth, std::max(width, 1));
      EXPECT_EQ(body->penColor, player->m_ControlsColor);
      // The inner area is inset by the pen width really used, not by the setting, so a width of 0
      // still keeps the panels off the frame.
      const int inset = std::max(width, 1);
      EXPECT_EQ(plan.geometry.inner, (RECT{12 + inset, 12 + inset, 788 - inset, 388 - inset}));
   }
}

TEST_F(PreviewTest, EmptyInvertedAndTinyRectangles)
{
   EXPECT_TRUE(PlanFor(*player, {0, 0, 0, 400}).ops.empty());
   EXPECT_TRUE(PlanFor(*player, {10, 10, 10, 10}).ops.empty());
   // An inverted rectangle is normalised first.
   const Plan inverted = PlanFor(*player, {800, 400, 0, 0});
   // Swapping the edges gives the same body as {0, 0, 800, 400}, so the order of the corners does
   // not matter to callers.
   EXPECT_EQ(inverted.geometry.body, (RECT{12, 12, 788, 388}));
   // A 2-pixel-high rectangle: body only, no inner area, no text state touched.
   const Plan flat = PlanFor(*player, {0, 0, 100, 2});
   ASSERT_EQ(flat.ops.size(), 1u);
   EXPECT_EQ(flat.ops[0].kind, Op::RoundRect);
}

// ---- Through device contexts ----------------------------------------------------------------

TEST_F(PreviewTest, PixelsOfTheDefaultPlayer)
{
   MemoryCanvas canvas(800, 400);
   const RECT r{0, 0, 800, 400};
   player->Draw(canvas.dc, &r);
   struct Point {
      const char* what;
      int x, y;
      unsigned rgb;
   } points[] = {
       {"shadow below the body", 400, 395, 0x929291},
       {"body between shadow and border", 12, 200, 0x3F3D34}, // the 1-pixel border
       {"body corner inside the frame", 14, 13, 0xFFFFFF},    // main panel paints over it
       {"main panel", 50, 380, 0xFFFFFF},
       {"playlist panel", 600, 380, 0x4A473C},
       {"header", 600, 20, 0x3F3D34},
       {"highlighted row", 700, 100, 0x875742},
       {"thumbnail of row 2", 380, 120, 0x67655C},
       {"seek progress", 120, 227, 0xF9774E},
       {"seek track", 200, 227, 0xF1F1F1},
       {"cover", 110, 190, 0xFDE4DC},
       {"cover outline", 183, 37, 0xD5D5D3},
       {"play button", 183, 256, 0xF9774E},
       {"repeat button ring", 71, 274, 0xACABA7},
       {"outside the shadow", 2, 2, 0xFFFFFF},
   };
   for (const Point& p : points)
      EXPECT_EQ(canvas.dc.GetPixel(p.x, p.y), Hex(p.rgb)) << p.what;
   // The logo's frame is drawn inside the cover; its silver background is transparent.
   bool logoInk = false;
   for (int y = 91; y < 146; ++y)
      for (int x = 156; x < 211; ++x) {
         const COLORREF c = canvas.dc.GetPixel(x, y);
         // One differing pixel proves the logo was drawn; the check for silver, made on every
         // pixel of the box, proves its background was left out.
         logoInk = logoInk || (c != Hex(0xFDE4DC));
         EXPECT_NE(c, RGB(192, 192, 192));
      }
   EXPECT_TRUE(logoInk);

   // The buttons show Font Awesome's glyphs: white on the play button, dark on the others.
   auto count = [&](const RECT& box, COLORREF colour) {
      int n = 0;
      for (int y = box.top; y < box.bottom; ++y)
         for (int x = box.left; x < box.right; ++x)
            n += canvas.dc.GetPixel(x, y) == colour;
      return n;
   };
   // The box is the middle 20 by 20 of the 40-pixel play button, clear of its ring. A missing
   // glyph would leave only the accent fill here.
   EXPECT_GT(count({173, 264, 193, 284}, Hex(0xFFFFFF)), 60);
   EXPECT_GT(count({81, 264, 101, 284}, Hex(0x3F3D34)), 30);
}

TEST_F(PreviewTest, PainterContextDrawsTheSamePixelsAsAMemoryContext)
{
   // The window layer's path: Draw onto a widget's QPainter (here one on an image, translated as
   // a child widget's would be), logo copy included.
   MemoryCanvas canvas(420, 720);
   const RECT r{0, 0, 420, 720};
   player->Draw(canvas.dc, &r);
   // The image is 20 pixels larger each way than the player and the painter is shifted by 10, so
   // drawing that ignored the translation would show up as differences.
   QImage image(440, 740, QImage::Format_RGB32);
   image.fill(Qt::white);
   {
      // The inner block ends the context first and then the painter, so all drawing is finished
      // before the pixels are read.
      QPainter painter(&image);
      painter.translate(10, 10);
      CPainterDC dc(&painter);
      player->Draw(dc, &r);
   }
   int differing = 0;
   for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 420; ++x) {
         const QRgb p = image.pixel(x + 10, y + 10);
         differing += canvas.dc.GetPixel(x, y) != RGB(qRed(p), qGreen(p), qBlue(p));
      }
   EXPECT_EQ(differing, 0);
}

TEST_F(PreviewTest, ReplayRestoresTheContextAndReleasesEverything)
{
   MemoryCanvas canvas(800, 400);
   CFont host;
   LOGFONTW lf{};
   lf.lfHeight = -11;
   host.CreateFontIndirect(&lf);
   // The font selected so far is kept, because it has to go back before host is destroyed.
   CFont* before = canvas.dc.SelectObject(&host);
   canvas.dc.SetTextColor(RGB(1, 2, 3));
   canvas.dc.SetBkMode(OPAQUE);
   // Taken after the host font exists, so any growth in the loop comes from Draw.
   const int objects = GdiLiveObjectCount();
   const int contexts = GdiLiveDCCount();
   // Side by side, stacked, too small for a shadow, too flat for an inner area, and empty.
   const RECT rects[] = {{0, 0, 800, 400}, {0, 0, 420, 720}, {0, 0, 30, 30}, {0, 0, 100, 2}, {5, 5, 5, 5}};
   for (int i = 0; i < 200; ++i) {
      const RECT& r = rects[i % 5];
      // Cycles of 3 and 5 share no factor, so within 15 passes every rectangle is drawn both with
      // and without tracks.
      player->m_Tracks.SetSize(i % 3 == 0 ? 0 : 5);
      player->Draw(canvas.dc, &r);
      ASSERT_EQ(canvas.dc.GetCurrentFont()->GetSafeHandle(), host.GetSafeHandle()) << i;
      ASSERT_EQ(canvas.dc.GetTextColor(), RGB(1, 2, 3));
      ASSERT_EQ(canvas.dc.GetBkMode(), OPAQUE);
      ASSERT_EQ(GdiLiveObjectCount(), objects);
      ASSERT_EQ(GdiLiveDCCount(), contexts);
   }
   // A null context or a null rectangle must simply be a call that returns.
   player->Draw(nullptr, &rects[0]);
   player->Draw(canvas.dc, nullptr);
   // Locals are destroyed in reverse order, host before canvas, so the context must let go of the
   // font first.
   canvas.dc.SelectObject(before);
}

TEST_F(PreviewTest, RecordedCallsPairEverySelectionWithItsRestore)
{
   // Only the resolution differs from the 96 dpi tests. The rectangle is the same, so the same
   // coordinates are expected below.
   HDC dc = CreateRecordingDC(144, 144);
   const RECT r{0, 0, 800, 400};
   player->Draw(dc, &r);
   // A reference to the context's own list, so the context may be deleted only after the last
   // check.
   const auto& calls = GetRecordedCalls(dc);
   ASSERT_FALSE(calls.empty());
   // Shapes get their own pen and brush, and the stock ones are back right after each.
   for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].call != "RoundRect" && calls[i].call != "Ellipse")
         continue;
      // Two selections precede a shape and two follow it; these bounds keep the indexing below
      // inside the list.
      ASSERT_GE(i, 2u);
      ASSERT_LT(i + 2, calls.size());
      EXPECT_EQ(calls[i - 1].call, "SelectObject");
      EXPECT_EQ(calls[i + 2].call, "SelectObject");
      // Pen and brush are both read from the second call after the shape, when both have been put
      // back: a solid black pen and a white brush, as a new context has them.
      EXPECT_EQ(calls[i + 2].penStyle, PS_SOLID);
      EXPECT_EQ(calls[i + 2].penColor, RGB(0, 0, 0));
      EXPECT_EQ(calls[i + 2].brushColor, RGB(255, 255, 255));
   }
   // At 144 pixels per inch the text is unscaled back to 96: -13 and -19, as at 96.
   int textCalls = 0;
   for (const GdiRecord& c : calls)
      if (c.call == "DrawText") {
         ++textCalls;
         EXPECT_EQ(c.bkMode, TRANSPARENT);
         if (c.text == L"00:00") {
            EXPECT_EQ(c.font.lfHeight, -13);
         }
         // The first playlist row repeats this text with format 0x8824, so the format singles out
         // the main panel's title.
         if (c.text == L"Many Voices" && c.a == 0x8821) {
            EXPECT_EQ(c.font.lfHeight, -19);
            EXPECT_EQ(c.font.lfWeight, FW_BOLD);
            EXPECT_EQ(c.textColor, player->m_ControlsColor);
         }
         if (c.text == L"Playlist") {
            EXPECT_EQ(c.textColor, player->m_PlaylistTextColor);
         }
      }
   EXPECT_GE(textCalls, 14);
   // The glyphs and the icon font come from the icon catalogue.
   const auto play = std::find_if(calls.begin(), calls.end(), [](const GdiRecord& c) {
      return c.call == "DrawText" && c.rect == RECT{163, 254, 203, 294};
   });
   ASSERT_NE(play, calls.end());
   // Ties the catalogue's answer to the literal glyph that PlanFor uses, so the planned and the
   // drawn preview cannot drift apart unnoticed.
   EXPECT_EQ(play->text, player->GetIconFontGlyph(L"Font Awesome", L"play").GetString());
   EXPECT_EQ(play->text, L"\xF04B");
   EXPECT_EQ(std::wstring(play->font.lfFaceName), player->GetFamilyName(L"Font Awesome").GetString());
   EXPECT_EQ(play->font.lfHeight, -18);
   EXPECT_EQ(play->textColor, player->m_BackgroundColor);
   EXPECT_EQ(play->a, 0x825);
   // The logo goes through a memory context of its own size.
   bool stretched = false;
   for (const GdiRecord& c : calls)
      if (c.call == "StretchBlt") {
         stretched = true;
         // The whole 32 by 32 logo is stretched to the 55-pixel box in the middle of the cover.
         EXPECT_EQ(c.rect, (RECT{156, 91, 211, 146}));
         EXPECT_EQ(c.source, (RECT{0, 0, 32, 32}));
      }
   EXPECT_TRUE(stretched);
   // The last recorded call puts back the text colour, black being a new context's default.
   EXPECT_EQ(calls.back().call, "SetTextColor");
   EXPECT_EQ(calls.back().color, RGB(0, 0, 0));
   DeleteDC(dc);
}

} // namespace
