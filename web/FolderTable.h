// The folder lookup by extension, prepared once for callers that ask it for many files in a
// row (the markup asks twice per track). It gives what GetPublishSubFolder gives, including
// its side effect: the host's list is lower-cased in place when the table is made.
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

private:
   struct Entry {
      std::wstring key;
      std::wstring subFolder;
   };
   std::vector<Entry> m_entries;
};
