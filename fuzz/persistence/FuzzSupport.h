// What both persistence fuzz targets share: module start-up, and loading a record into a new
// player with the checks that must hold afterwards.
#pragma once

#include "PagelatheExtension.h"
#include "extension/ModuleStartup.h"
#include "extension/SettingsRanges.h"
#include "platform/afx/Archive.h"
#include "platform/afx/StringFunctions.h"

#include <cstdlib>
#include <vector>

inline void StartModule()
{
   setenv("QT_QPA_PLATFORM", "offscreen", 1);
   if (!PluraModuleAttach())
      std::abort();
}

inline std::vector<BYTE> StoreRecord(CPagelatheExtension& p)
{
   CMemFile file;
   CArchive ar(&file, CArchive::store);
   p.Serialize(ar);
   ar.Close();
   return file.TakeData();
}

// Loads the bytes as the host would. A complete record must come out in range, and storing it
// and loading that again must give the same bytes.
inline void LoadAndCheck(const BYTE* data, std::size_t size)
{
   CPagelatheExtension p;
   CMemFile file(data, size);
   CArchive ar(&file, CArchive::load);
   try {
      p.Serialize(ar);
   } catch (const CArchiveException& e) {
      if (e.m_cause != CArchiveException::endOfFile)
         std::abort();
      return;
   }
   for (const SettingRange& r : SettingRanges())
      if (p.*r.field < r.low || p.*r.field > r.high)
         std::abort();
   const std::vector<BYTE> once = StoreRecord(p);
   CPagelatheExtension q;
   CMemFile again(once.data(), once.size());
   CArchive ar2(&again, CArchive::load);
   q.Serialize(ar2);
   if (StoreRecord(q) != once)
      std::abort();
   // What the host does next with a loaded player.
   CString key, value;
   for (POSITION pos = p.m_BreakpointData.GetStartPosition(); pos;) {
      p.m_BreakpointData.GetNextAssoc(pos, key, value);
      p.GetBreakPointCSS(0, 0, _wtoi(key), 0);
      p.LoadBreakpointData(_wtoi(key), 0);
   }
}
