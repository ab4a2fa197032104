// A player's saved record: its bytes, the round trip, the clamping on load, and short records.
#include "PagelatheExtension.h"
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"
#include "platform/afx/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A text as the archive stores it: the mark FF FE FF, one byte for the number of characters, then
// two bytes for each, low byte first. "-1" gives FF FE FF 02 2D 00 31 00. Good only for short
// texts of characters below 256, since the count is cut to one byte and the high bytes are written
// as zero.
Bytes Marked(const wchar_t* text)
{
   Bytes b = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(wcslen(text))};
   for (const wchar_t* c = text; *c; ++c)
      b.insert(b.end(), {static_cast<BYTE>(*c), 0x00});
   return b;
}

TEST(Serialize, RecordStartsWithVersionIdAndFontName)
{
   CPagelatheExtension p;
   p.m_ID = 7;
   const Bytes b = StoreObjectBytes(p);
   // Two 32-bit numbers, low byte first: the version 100 (0x64) and the id set above.
   Bytes head = {0x64, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
   const Bytes arial = Marked(L"Arial");
   head.insert(head.end(), arial.begin(), arial.end());
   head.insert(head.end(), {0x0A, 0x00, 0x00, 0x00}); // font size 10
   head.insert(head.end(), {0xFF, 0xFF, 0xFF, 0x00}); // background #FFFFFF
   ASSERT_GE(b.size(), head.size());
   EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
   // The record ends with the map: one pair, "-1" -> "10|24|18|12|40|280".
   Bytes tail = {0x01, 0x00};
   // The pair count before these is a 16-bit 1. The key and the value follow it as two marked
   // texts.
   const Bytes key = Marked(L"-1"), value = Marked(L"10|24|18|12|40|280");
   tail.insert(tail.end(), key.begin(), key.end());
   tail.insert(tail.end(), value.begin(), value.end());
   // Compared from the end of the record, so this test fixes the bytes at both ends and leaves
   // those between them open.
   EXPECT_EQ(Bytes(b.end() - static_cast<std::ptrdiff_t>(tail.size()), b.end()), tail);
}

TEST(Serialize, StoringChangesNothingAndLoadingReproducesTheRecord)
{
   CPagelatheExtension a;
   a.m_ID = 3;
   a.m_FontName = L"Liberation Sans";
   a.m_PrimaryColor = 0x123456;
   a.m_DisplayMode = 2;
   a.m_LabelVolume = L"Lautst\u00E4rke";
   a.m_BreakpointData.SetAt(L"768", L"12|20|10|8|32|200");
   const Bytes first = StoreObjectBytes(a);
   // A second store must give the same bytes, so storing may not alter the player.
   EXPECT_EQ(StoreObjectBytes(a), first);

   CPagelatheExtension b;
   LoadObjectBytes(b, first);
   // Equal bytes cover each stored field at once, including those without a check of their own
   // below.
   EXPECT_EQ(StoreObjectBytes(b), first);
   EXPECT_EQ(b.m_Tracks.GetSize(), 5); // replaced, not appended to the defaults
   EXPECT_EQ(b.m_Tracks[0], a.m_Tracks[0]);
   EXPECT_EQ(b.m_FontName, L"Liberation Sans");
   EXPECT_EQ(b.GetDisplayMode(), 2);
   // The default entry "-1" and the added "768". The -1 the new player already had is not counted
   // twice.
   EXPECT_EQ(b.m_BreakpointData.GetCount(), 2);
   EXPECT_EQ(b.m_CurrentBreakpoint, -1);
}

TEST(Serialize, LoadingClampsTheRangedSettings)
{
   using P = CPagelatheExtension;
   // Each row names a field by pointer to member, the value stored in it and the value expected
   // after loading. A value beyond a bound goes to the nearest bound, not back to the default: a
   // control size of 500 becomes 160, and 3 becomes 16.
   const struct {
      int P::*field;
      int stored;
      int loaded;
   } cases[] = {
       {&P::m_ControlSize, 500, 160},
       {&P::m_ControlSize, 3, 16},
       {&P::m_CoverSize, 10, 80},
       {&P::m_CoverSize, 5000, 5000},
       {&P::m_Layout, 7, 1},
       {&P::m_Layout, -1, 0},
       {&P::m_Preset, -3, 0},
       {&P::m_Preset, 12, 11},
       {&P::m_ShadowOffsetY, -400, -255},
       {&P::m_ShadowOffsetX, 256, 255},
       {&P::m_ShadowBlur, -1, 0},
       {&P::m_ShadowAlpha, 999, 255},
       {&P::m_PlaylistOpacity, 300, 255},
       {&P::m_Spacing, 100, 99},
       {&P::m_Padding, -5, 0},
       {&P::m_PlaylistPaddingH, 150, 99},
       {&P::m_PlaylistPaddingV, -1, 0},
       {&P::m_ThumbSize, 2, 4},
       {&P::m_ThumbSize, 60, 48},
       {&P::m_Breakpoint, 100, 320},
       {&P::m_Breakpoint, 4000, 2000},
       {&P::m_BorderWidth, -2, 0},
       {&P::m_BorderRadius, INT_MIN, 0},
       {&P::m_CoverRadius, -1, 0},
       {&P::m_ControlRadius, INT_MAX, INT_MAX},
   };
   for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "stored " << c.stored);
      CPagelatheExtension a;
      // Set directly in the field, and storing writes it as it is. The clamping checked here is
      // therefore done by the load.
      a.*c.field = c.stored;
      CPagelatheExtension b;
      LoadObjectBytes(b, StoreObjectBytes(a));
      EXPECT_EQ(b.*c.field, c.loaded);
   }
   // Never clamped: the font size, the display mode, the colours.
   CPagelatheExtension a;
   a.m_FontSize = 500;
   a.m_DisplayMode = -9;
   // The top byte is set as well, to show that loading does not mask a colour down to its lower 24
   // bits.
   a.m_PrimaryColor = 0xFF123456;
   CPagelatheExtension b;
   LoadObjectBytes(b, StoreObjectBytes(a));
   EXPECT_EQ(b.m_FontSize, 500);
   EXPECT_EQ(b.m_DisplayMode, -9);
   EXPECT_EQ(b.m_PrimaryColor, 0xFF123456u);
}

TEST(Serialize, AnyVersionIsReadAsTheOneLayout)
{
   CPagelatheExtension a;
   a.m_FontSize = 21;
   Bytes b = StoreObjectBytes(a);
   // Changes the low byte of the version, making 100 into 101. The loader must still read the same
   // fields in the same order.
   b[0] = 0x65;
   CPagelatheExtension c;
   LoadObjectBytes(c, b);
   EXPECT_EQ(c.m_FontSize, 21);
}

TEST(Serialize, ARecordCutAtEveryOffsetEndsInEndOfFile)
{
   CPagelatheExtension a;
   // 300 characters do not fit a one-byte count, so some cuts fall inside the longer form of a
   // text's length.
   a.m_Tracks.Add(CString(L'x', 300));
   // With a second pair in the map, cuts also fall between two pairs and not just inside one.
   a.m_BreakpointData.SetAt(L"768", L"12|20|10|8|32|200");
   const Bytes whole = StoreObjectBytes(a);
   for (std::size_t n = 0; n < whole.size(); ++n) {
      CPagelatheExtension b;
      try {
         LoadObjectBytes(b, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
         ADD_FAILURE() << "a record of " << n << " bytes loaded";
      } catch (const CArchiveException& e) {
         // Any other cause would mean that a cut text or count was taken for bad data. The
         // assertion stops at the first such offset.
         ASSERT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
      }
   }
}

TEST(Serialize, AnEarlyEndKeepsWhatWasReadUnclampedAndTheRestAtDefaults)
{
   CPagelatheExtension a;
   a.m_FontName = L"Verdana";
   a.m_ControlSize = 500; // value 14 of the record
   a.m_ControlRadius = 3; // value 15
   a.m_Tracks.RemoveAll();
   const Bytes whole = StoreObjectBytes(a);
   // Version, id, "Verdana" (3 + 1 + 14), then eleven 4-byte values up to and including the control size.
   const std::size_t cut = 4 + 4 + 18 + 11 * 4;
   // The 70 bytes passed to the load end right after the control size, so the control radius is
   // the first value that cannot be read.
   CPagelatheExtension b;
   EXPECT_THROW(LoadObjectBytes(b, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))),
                CArchiveException);
   EXPECT_EQ(b.m_FontName, L"Verdana");
   // Clamping comes after the whole record has been read. Code that catches this exception must
   // not count on the settings being within their ranges.
   EXPECT_EQ(b.m_ControlSize, 500);  // no clamping happened
   // The record holds 3 for this field, but the cut comes before it, so the new player's own value
   // stays.
   EXPECT_EQ(b.m_ControlRadius, 20); // default
   // The stored list was empty. Five tracks show that the load never got as far as replacing the
   // defaults.
   EXPECT_EQ(b.m_Tracks.GetSize(), 5);
}

TEST(Serialize, ALongTrackListUsesTheMarkedCount)
{
   CPagelatheExtension a;
   a.m_Tracks.RemoveAll();
   // 65536 entries are one more than a 16-bit count can express. They are empty to keep the record
   // small, at four bytes each.
   for (int i = 0; i < 0x10000; ++i)
      a.m_Tracks.Add(L"");
   const Bytes b = StoreObjectBytes(a);
   CPagelatheExtension c;
   LoadObjectBytes(c, b);
   EXPECT_EQ(c.m_Tracks.GetSize(), 0x10000);
   // Its count is FF FF and the 32-bit 0x10000, followed by the first (empty) entry.
   const Bytes count = {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x00};
   // The empty entry FF FE FF 00 is part of the pattern, which ties the match to a count standing
   // directly before a list of texts.
   EXPECT_NE(std::search(b.begin(), b.end(), count.begin(), count.end()), b.end());
}

// The cases at and around a number's bounds, with what clamping keeps of each.
std::vector<std::pair<int, int>> BoundCases(const SettingRange& range)
{
   // For a range of 16 to 160 the cases include 15 giving 16, 17 staying 17, 159 staying 159 and
   // INT_MAX giving 160. The low bound must be above INT_MIN, or low - 1 overflows, and below the
   // high bound, or low + 1 would itself be clamped.
   const int low = range.low, high = range.high;
   return {{INT_MIN, low}, {low - 1, low},       {low, low},     {low + 1, low + 1},
           {high, high},   {high - 1, high - 1}, {INT_MAX, high}};
}

TEST(SettingsRanges, EveryNumberIsKeptWithinItsRange)
{
   for (const Setting& s : Settings()) {
      if (s.kind() != Setting::Number || !s.range)
         continue;
      SCOPED_TRACE(s.name);
      const auto field = s.As<int>();
      for (const auto& [given, kept] : BoundCases(*s.range)) {
         // A new player for each case, so that no value clamped earlier can hide a failure.
         CPagelatheExtension p;
         p.*field = given;
         ClampSettings(p);
         EXPECT_EQ(p.*field, kept) << "given " << given;
         // The single number must be clamped as the whole player is, so that the two ways cannot
         // drift apart.
         EXPECT_EQ(ClampToRange(field, given), kept) << "given " << given;
      }
   }
}

TEST(SettingsRanges, NumbersWithoutARangeKeepAnyValue)
{
   for (const Setting& s : Settings()) {
      // The opposite of the filter in the test above: between them, the two tests take in each
      // number of the table.
      if (s.kind() != Setting::Number || s.range)
         continue;
      SCOPED_TRACE(s.name);
      for (int value : {INT_MIN, -1, INT_MAX}) {
         CPagelatheExtension p;
         p.*s.As<int>() = value;
         ClampSettings(p);
         EXPECT_EQ(p.*s.As<int>(), value);
      }
   }
}

// The manual's tables of settings and labels: a row's `set` names in backticks, then its range
// ("at least N", "A to B", "any" for a number kept as given, "—" for what is no number) or the
// labels' defaults.
struct ManualRow {
   // One row may describe several settings that share a range, so its last cell applies to each
   // name here.
   std::vector<std::string> names;
   std::string last; // the range or the defaults
};

std::vector<std::string> Cells(const std::string& line)
{
   // Starts behind the leading bar and takes a cell only where a bar closes it, so text after the
   // last bar is dropped. "| Size | `A` | x |" gives "Size", "`A`" and "x". A blank cell becomes
   // an empty string and still counts.
   std::vector<std::string> cells;
   std::size_t at = 1;
   for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
      std::string cell = line.substr(at, bar - at);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
   }
   return cells;
}

std::vector<ManualRow> ManualSettingRows()
{
   std::ifstream in(std::string(PLURA_SOURCE_DIR) + "/docs/manual/PluraMusicPlayer.md");
   // An ASSERT cannot be used in a function that returns a value. If the file is missing, the loop
   // reads nothing and the caller stops at its check of the number of rows.
   EXPECT_TRUE(in) << "the manual is not there";
   std::vector<ManualRow> rows;
   bool inTable = false;
   for (std::string line; std::getline(in, line);) {
      // Looks only at the start of the line. Any line without a leading bar, an empty one
      // included, ends the table.
      if (line.rfind('|', 0) != 0) {
         inTable = false;
         continue;
      }
      const std::vector<std::string> cells = Cells(line);
      // A table counts only if its heading has this second cell, so the rows of other tables in
      // the manual are passed over, even with four columns.
      if (cells.size() == 4 && cells[1] == "`set` name") {
         inTable = true;
         continue;
      }
      if (!inTable || cells.size() != 4 || cells[0].rfind("---", 0) == 0)
         continue;
      ManualRow row{{}, cells[3]};
      // Takes the backticks in pairs. Moving open to the closing one makes the next search start
      // behind it, so "`A`, `B`" gives A and B and not the comma between them.
      for (std::size_t open = cells[1].find('`'); open != std::string::npos; open = cells[1].find('`', open + 1)) {
         const std::size_t close = cells[1].find('`', open + 1);
         row.names.push_back(cells[1].substr(open + 1, close - open - 1));
         open = close;
      }
      rows.push_back(row);
   }
   return rows;
}

std::string RangeText(const Setting& s)
{
   if (s.kind() != Setting::Number)
      return "—";
   if (!s.range)
      return "any";
   // A high bound of INT_MAX stands for no upper limit and is put in words. Other ranges show both
   // ends, such as "16 to 160" for the control size.
   if (s.range->high == INT_MAX)
      return "at least " + std::to_string(s.range->low);
   return std::to_string(s.range->low) + " to " + std::to_string(s.range->high);
}

// The manual names each setting as show and set do, and states the range the table applies (or,
// for a label, the text a new player starts with); every number with a range is in it.
TEST(SettingsTable, TheManualStatesEachSettingsNameAndRangeAsTheTableHasThem)
{
   const std::vector<ManualRow> rows = ManualSettingRows();
   // Without this, a manual whose tables were not recognised would give no rows, and the loop
   // below would pass without checking anything.
   ASSERT_GT(rows.size(), 30u);
   std::vector<std::string> stated;
   for (const ManualRow& row : rows) {
      SCOPED_TRACE(row.names.empty() ? "(no name)" : row.names.front());
      ASSERT_FALSE(row.names.empty());
      const bool labels = row.names.front().rfind("Label", 0) == 0;
      std::string defaults;
      for (const std::string& name : row.names) {
         const auto s =
             std::find_if(Settings().begin(), Settings().end(), [&](const Setting& t) { return t.name == name; });
         // Has to be an assertion: s is dereferenced right after it, which is not allowed for the
         // end of the table.
         ASSERT_NE(s, Settings().end()) << name << " is no setting";
         EXPECT_TRUE(s->settable) << name;
         if (labels) {
            ASSERT_NE(s->initialText, nullptr) << name;
            // Joins the initial texts in the order of the row's names, separated by ", ". The
            // manual's cell must list them in that same order.
            defaults += (defaults.empty() ? "" : ", ") + CString(s->initialText).ToUtf8();
         } else {
            EXPECT_EQ(row.last, RangeText(*s)) << name;
         }
         stated.push_back(name);
      }
      if (labels) {
         EXPECT_EQ(row.last, defaults);
      }
   }
   // The other direction: the loop above finds names in the manual that the table lacks, this one
   // finds ranged numbers the manual leaves out. Other settings may be missing from it.
   for (const Setting& s : Settings()) {
      if (s.kind() == Setting::Number && s.range) {
         EXPECT_NE(std::find(stated.begin(), stated.end(), s.name), stated.end()) << s.name << " is not in the manual";
      }
   }
}

} // namespace
