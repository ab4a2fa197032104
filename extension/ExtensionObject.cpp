// The extension object's life and its small host-facing operations.
#include "PagelatheExtension.h"

#include <algorithm>
#include <climits>

CPagelatheExtension::CPagelatheExtension()
{
   m_CurrentBreakpoint = -1;
   SetDefaults();
   LoadLogo();
}

// Members go in reverse order of declaration: the glyph cache first, the logo list last.
CPagelatheExtension::~CPagelatheExtension() = default;

int CPagelatheExtension::GetVersion()
{
   return 11;
}

void CPagelatheExtension::Move(const RECT* rect)
{
   if (rect)
      m_Rect = *rect;
}

int CPagelatheExtension::UseDIV()
{
   return 1;
}

void CPagelatheExtension::GetMinimumSize(int& width, int& height)
{
   // The cover size has no upper bound: the sum is taken in 64 bits and the height saturates,
   // so that it never wraps below the floor.
   const auto atLeast = [](long long value, int floor) {
      return static_cast<int>(std::clamp<long long>(value, floor, INT_MAX));
   };
   if (m_Layout == 1) {
      width = 360;
      height = atLeast(m_CoverSize + 260LL, 420);
   } else {
      width = 320;
      height = atLeast(m_CoverSize + 160LL, 360);
   }
}

int CPagelatheExtension::GetDisplayMode()
{
   return m_DisplayMode == 1 ? 3 : m_DisplayMode;
}

void CPagelatheExtension::SetID(int id)
{
   m_ID = id;
}

// What the host asks of every extension but this player has no use for.
CString CPagelatheExtension::GetBkColor()
{
   return CString();
}
CString CPagelatheExtension::GetBkImage()
{
   return CString();
}
CString CPagelatheExtension::GetTheme()
{
   return CString();
}
CString CPagelatheExtension::GetUniqueName()
{
   return CString();
}
CString CPagelatheExtension::GetURL(int)
{
   return CString();
}
CString CPagelatheExtension::GetStartofPageHTML()
{
   return CString();
}
CString CPagelatheExtension::GetBeginOfBodyHTML()
{
   return CString();
}
CString CPagelatheExtension::GetEndOfBodyHTML()
{
   return CString();
}
int CPagelatheExtension::IncludePngFix()
{
   return 0;
}
int CPagelatheExtension::GetURLCount()
{
   return 0;
}
void CPagelatheExtension::SetUniqueName(const wchar_t*) {}
void CPagelatheExtension::SetStyleSheet(const wchar_t*) {}
void CPagelatheExtension::SetSiteStructure(const wchar_t*) {}
void CPagelatheExtension::SetURL(int, const wchar_t*) {}
void CPagelatheExtension::SetFont(LOGFONTW) {}
