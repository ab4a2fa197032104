// The site's folder map as the host reads it: the module's own lookup by extension over the
// host's copy of the entries, so that the host places and checks files by the rule the
// module wrote them by.
#pragma once

#include "platform/afx/CString.h"
#include "rules/SiteUrls.h"
#include "rules/SubFolderTable.h"

#include <string>
#include <vector>

class FolderMap {
public:
   explicit FolderMap(const std::vector<std::string>& entries) : m_entries(ToArray(entries)), m_table(m_entries) {}
   FolderMap(const FolderMap&) = delete;
   FolderMap& operator=(const FolderMap&) = delete;

   const SubFolderTable& Table() const { return m_table; }
   // Where a file lands below the folder the assets are copied to, UTF-8 (see AssetPlace).
   std::string Place(const std::string& path) const
   {
      return CString(AssetPlace(m_table, CString::FromUtf8(path).str())).ToUtf8();
   }

private:
   static CStringArray ToArray(const std::vector<std::string>& entries)
   {
      CStringArray list;
      for (const std::string& e : entries)
         list.Add(CString::FromUtf8(e));
      return list;
   }
   CStringArray m_entries; // lower-cased by the table
   SubFolderTable m_table;
};
