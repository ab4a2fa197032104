/*
 * Splits a track into views and joins views into a new track; replacing a field does one after the
 * other.
 */
#include "rules/TrackRecord.h"

TrackRecord::TrackRecord(std::wstring_view text)
{
   for (std::wstring_view& field : m_fields) {
      const std::size_t bar = text.find(kSeparator);
      field = text.substr(0, bar);
      // The fields not reached keep their empty start value: "a|b" fills two and leaves three
      // empty.
      if (bar == std::wstring_view::npos)
         break;
      text.remove_prefix(bar + 1);
   }
}

CString TrackRecord::Join(std::initializer_list<std::wstring_view> fields)
{
   std::size_t length = fields.size();
   for (std::wstring_view field : fields)
      length += field.size();
   CString track;
   std::wstring& out = track.str();
   out.reserve(length);
   int written = 0;
   for (std::wstring_view field : fields) {
      if (written == kFieldCount)
         break;
      if (written++ > 0)
         out += kSeparator;
      out += field;
   }
   return track;
}

CString TrackRecord::Replaced(std::wstring_view text, Field field, std::wstring_view value)
{
   TrackRecord record(text);
   record.m_fields[field] = value;
   const auto& f = record.m_fields;
   // Five fields are written even for a shorter track: "a|b" with the title "c" becomes "a|c|||".
   return Join({f[kFile], f[kTitle], f[kArtist], f[kImage], f[kAlbum]});
}
