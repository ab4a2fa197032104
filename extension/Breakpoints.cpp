// The six sizes a player keeps per page breakpoint.
#include "PagelatheExtension.h"
#include "platform/afx/StringFunctions.h"

void CPagelatheExtension::StoreBreakpointData()
{
   CString record;
   record.Format(L"%d|%d|%d|%d|%d|%d", m_FontSize, m_Padding, m_PlaylistPaddingH, m_PlaylistPaddingV,
                 m_ControlSize, m_CoverSize);
   CString key;
   key.Format(L"%d", m_CurrentBreakpoint);
   m_BreakpointData.SetAt(key, record);
}

// Not built yet: changes nothing.
void CPagelatheExtension::LoadBreakpointData(int, int) {}
