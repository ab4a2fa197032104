// A playlist entry as a player keeps it: one text per track, "file|title|artist|image|album".
//
// There is no escape for "|": the track editor and the command line refuse one inside a field.
// A stored track may have fewer fields (the built-in example tracks have no album): a missing
// field reads as empty, and whatever follows a fifth "|" belongs to no field. The record bytes
// are the project's, so a track is written with exactly the fields its writer gives.
#pragma once

#include "platform/afx/CString.h"

#include <array>
#include <initializer_list>
#include <string_view>

class TrackRecord {
public:
   enum Field : int { kFile, kTitle, kArtist, kImage, kAlbum };
   static constexpr int kFieldCount = 5;
   // The fields' names in their order, as `show` and `tracks` print them.
   static constexpr const char* kFieldNames[kFieldCount] = {"file", "title", "artist", "image", "album"};
   static constexpr wchar_t kSeparator = L'|';

   // The fields of text, which must outlive the record: they are views into it.
   explicit TrackRecord(std::wstring_view text);

   std::wstring_view operator[](Field field) const { return m_fields[field]; }
   CString Text(Field field) const { return CString(m_fields[field]); }

   // The track of these fields in order, "|" between them (as many fields as given, at most five).
   static CString Join(std::initializer_list<std::wstring_view> fields);
   // All five fields of text with one of them replaced.
   static CString Replaced(std::wstring_view text, Field field, std::wstring_view value);

private:
   std::array<std::wstring_view, kFieldCount> m_fields{};
};
