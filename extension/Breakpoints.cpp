// The six sizes a player keeps per page breakpoint.
//
// A breakpoint record holds them in the order the settings table gives them (BreakpointSizes),
// read by position: an empty or missing field keeps the value already held, and text that is not
// a number reads as 0.
#include "PagelatheExtension.h"
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"
#include "platform/afx/StringFunctions.h"

void CPagelatheExtension::StoreBreakpointData()
{
   CString record, value;
   for (const Setting* size : BreakpointSizes()) {
      value.Format(record.IsEmpty() ? L"%d" : L"|%d", this->*size->As<int>());
      record += value;
   }
   CString key;
   key.Format(L"%d", m_CurrentBreakpoint);
   m_BreakpointData.SetAt(key, record);
}

void CPagelatheExtension::LoadBreakpointData(int breakpoint, int)
{
   m_CurrentBreakpoint = breakpoint;
   CString key;
   key.Format(L"%d", breakpoint);
   CString record;
   if (!m_BreakpointData.Lookup(key, record) || record.IsEmpty())
      return;
   using P = CPagelatheExtension;
   CString field;
   for (std::size_t i = 0; i < kBreakpointSizeCount; ++i) {
      AfxExtractSubString(field, record, static_cast<int>(i), L'|');
      if (field.IsEmpty())
         continue;
      int P::*const member = BreakpointSizes()[i]->As<int>();
      int value = _wtoi(field);
      // Only the two sizes the layout cannot do without are kept in range here.
      if (member == &P::m_ControlSize || member == &P::m_CoverSize)
         value = ClampToRange(member, value);
      this->*member = value;
   }
}
