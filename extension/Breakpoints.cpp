// The six sizes a player keeps per page breakpoint.
//
// A breakpoint record is "font|padding|padH|padV|control|cover", read by position: an empty or
// missing field keeps the value already held, and text that is not a number reads as 0.
#include "PagelatheExtension.h"
#include "extension/SettingsRanges.h"
#include "platform/afx/StringFunctions.h"

void CPagelatheExtension::StoreBreakpointData()
{
   CString record;
   record.Format(L"%d|%d|%d|%d|%d|%d", m_FontSize, m_Padding, m_PlaylistPaddingH, m_PlaylistPaddingV, m_ControlSize,
                 m_CoverSize);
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
   int P::*const fields[] = {&P::m_FontSize,         &P::m_Padding,     &P::m_PlaylistPaddingH,
                             &P::m_PlaylistPaddingV, &P::m_ControlSize, &P::m_CoverSize};
   CString field;
   for (int i = 0; i < 6; ++i) {
      AfxExtractSubString(field, record, i, L'|');
      if (field.IsEmpty())
         continue;
      int value = _wtoi(field);
      // Only the two sizes the layout cannot do without are kept in range here.
      if (fields[i] == &P::m_ControlSize || fields[i] == &P::m_CoverSize)
         value = ClampToRange(fields[i], value);
      this->*fields[i] = value;
   }
}
