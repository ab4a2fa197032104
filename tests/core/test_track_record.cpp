// The fields of a track: read as the stored text has them, written with exactly the fields given.
#include "rules/TrackRecord.h"

#include <gtest/gtest.h>

namespace {

// Checks the packing of a track into one text with | between fields: the first test splits texts
// by index through TrackRecord, the second builds them with Join and Replaced. Missing fields read
// as empty, and text past the fifth field is dropped both ways.
TEST(TrackRecord, ReadsEachFieldAndEmptyForThoseMissing)
{
   struct Case {
      const wchar_t* text;
      // Each row must fill the whole array: an entry left out would be a null pointer, from which
      // no std::wstring_view can be built.
      std::array<const wchar_t*, TrackRecord::kFieldCount> fields;
   } const cases[] = {
       {L"", {L"", L"", L"", L"", L""}},
       {L"a.mp3", {L"a.mp3", L"", L"", L"", L""}},
       {L"a.mp3|T|A|c.png", {L"a.mp3", L"T", L"A", L"c.png", L""}},
       {L"a.mp3|T|A|c.png|B", {L"a.mp3", L"T", L"A", L"c.png", L"B"}},
       {L"|||", {L"", L"", L"", L"", L""}},
       // Text after a fifth separator belongs to no field.
       {L"a|b|c|d|e|f|g", {L"a", L"b", L"c", L"d", L"e"}},
   };
   for (const Case& c : cases) {
      SCOPED_TRACE(CString(c.text).ToUtf8());
      const TrackRecord record(c.text);
      for (int f = 0; f < TrackRecord::kFieldCount; ++f)
         EXPECT_EQ(record[static_cast<TrackRecord::Field>(f)], std::wstring_view(c.fields[f])) << f;
   }
}

TEST(TrackRecord, WritesTheFieldsGivenAndReplacesOneOfFive)
{
   EXPECT_EQ(TrackRecord::Join({L"a.mp3", L"T", L"A", L"c.png"}), L"a.mp3|T|A|c.png");
   EXPECT_EQ(TrackRecord::Join({L"a.mp3", L"", L"", L"", L""}), L"a.mp3||||");
   EXPECT_EQ(TrackRecord::Join({L"1", L"2", L"3", L"4", L"5", L"6"}), L"1|2|3|4|5");
   // Replaced writes all five fields, so a text of four gains a closing separator.
   EXPECT_EQ(TrackRecord::Replaced(L"a.mp3|T|A|c.png", TrackRecord::kImage, L"d.png"), L"a.mp3|T|A|d.png|");
   EXPECT_EQ(TrackRecord::Replaced(L"a.mp3|T", TrackRecord::kFile, L""), L"|T|||");
   // The new value is read from the very text being replaced, and B still stands last afterwards.
   const CString track = L"x.mp3|T|A|c.png|B";
   EXPECT_EQ(TrackRecord::Replaced(track.str(), TrackRecord::kFile, TrackRecord(track.str())[TrackRecord::kAlbum]),
             L"B|T|A|c.png|B");
}

} // namespace
