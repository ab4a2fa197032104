// The folder lookup by extension: the host's list of "extension|sub-folder" entries, read once
// for callers that ask it for many files in a row (the markup asks twice per track). Making
// the table lower-cases the given list in place, as GetPublishSubFolder does to the stored one.
#pragma once

#include "platform/afx/Collections.h"

#include <string>
#include <string_view>
#include <vector>

class SubFolderTable {
public:
   explicit SubFolderTable(CStringArray& folders);
   // The sub-folder for the file's extension, or empty; valid while the table lives.
   std::wstring_view Find(std::wstring_view path) const;

   // An entry's key: the text before its first "|" (the whole entry when there is none).
   static std::wstring_view EntryKey(std::wstring_view entry);
   // An entry's sub-folder: the text between its first and second "|", or to its end.
   static std::wstring_view EntrySubFolder(std::wstring_view entry);

private:
   struct Entry {
      std::wstring key;
      std::wstring subFolder;
   };
   std::vector<Entry> m_entries;
};
