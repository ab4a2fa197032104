// The prepared folder lookup (see SubFolderTable.h).
#include "rules/SubFolderTable.h"

#include "platform/afx/FileNames.h"

#include <cwctype>

std::wstring_view SubFolderTable::EntryKey(std::wstring_view entry)
{
   return entry.substr(0, entry.find(L'|'));
}

std::wstring_view SubFolderTable::EntrySubFolder(std::wstring_view entry)
{
   const std::size_t bar = entry.find(L'|');
   if (bar == std::wstring_view::npos)
      return {};
   const std::size_t second = entry.find(L'|', bar + 1);
   return entry.substr(bar + 1, second == std::wstring_view::npos ? second : second - bar - 1);
}

SubFolderTable::SubFolderTable(CStringArray& folders)
{
   m_entries.reserve(static_cast<std::size_t>(folders.GetSize()));
   for (int i = 0; i < folders.GetSize(); ++i) {
      CString& entry = folders.ElementAt(i);
      entry.MakeLower();
      m_entries.push_back({std::wstring(EntryKey(entry.str())), std::wstring(EntrySubFolder(entry.str()))});
   }
}

std::wstring_view SubFolderTable::Find(std::wstring_view path) const
{
   // The extension as the Windows path split takes it: after the drive, the last "." of the
   // last component; then lower case and without its dot.
   const std::size_t start = StartsWithDrive(path) ? 2 : 0;
   const std::size_t sep = path.find_last_of(L"\\/");
   const std::size_t nameStart = sep == std::wstring_view::npos || sep < start ? start : sep + 1;
   const std::size_t dot = path.rfind(L'.');
   if (dot == std::wstring_view::npos || dot < nameStart)
      return {};
   std::wstring key(path.substr(dot + 1));
   for (wchar_t& ch : key)
      ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
   // The last entry with the key wins.
   for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
      if (it->key == key)
         return it->subFolder;
   return {};
}
