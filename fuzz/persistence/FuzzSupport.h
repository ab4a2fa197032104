// What both persistence fuzz targets share: module start-up, and loading a record into a new
// player with the checks that must hold afterwards.
#pragma once

#include "PagelatheExtension.h"
#include "extension/ModuleStartup.h"
#include "extension/SettingsTable.h"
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

// Loads the bytes as the host would. A complete record must come out in range, and storing it
// and loading that again must give the same bytes.
inline void LoadAndCheck(const BYTE* data, std::size_t size)
{
   CPagelatheExtension p;
   try {
      LoadObjectBytes(p, data, size);
   } catch (const CArchiveException& e) {
      if (e.m_cause != CArchiveException::endOfFile)
         std::abort();
      return;
   }
   for (const Setting& s : Settings())
      if (s.range && (p.*s.As<int>() < s.range->low || p.*s.As<int>() > s.range->high))
         std::abort();
   const std::vector<BYTE> once = StoreObjectBytes(p);
   CPagelatheExtension q;
   LoadObjectBytes(q, once);
   if (StoreObjectBytes(q) != once)
      std::abort();
   // What the host does next with a loaded player.
   CString key, value;
   for (POSITION pos = p.m_BreakpointData.GetStartPosition(); pos;) {
      p.m_BreakpointData.GetNextAssoc(pos, key, value);
      p.GetBreakPointCSS(0, 0, _wtoi(key), 0);
      p.LoadBreakpointData(_wtoi(key), 0);
   }
}
