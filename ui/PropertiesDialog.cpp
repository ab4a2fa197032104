// The properties dialog: the sheet of three pages, the copy into and out of them, and Help.
#include "PagelatheExtension.h"
#include "Pages.h"

#include "extension/ModuleStartup.h"
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"
#include "platform/wnd/Shell.h"

#include <variant>

CString ManualPathFor(const CString& modulePath)
{
   CString path = modulePath;
   path.Replace(L".qzx64", L".pdf");
   path.Replace(L".qzx", L".pdf");
   path.Replace(L".uqzx", L".pdf");
   return path;
}

void ShowManual()
{
   wchar_t module[260] = {};
   GetModuleFileNameW(PluraModuleInstance(), module, 260);
   ShellExecuteW(nullptr, L"open", ManualPathFor(module), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {

template <typename T> bool Same(const T& a, const T& b)
{
   return a == b;
}
bool Same(const CStringArray& a, const CStringArray& b)
{
   if (a.GetSize() != b.GetSize())
      return false;
   for (int i = 0; i < a.GetSize(); ++i)
      if (a[i].Compare(b[i]) != 0)
         return false;
   return true;
}
bool Same(const CMapStringToString& a, const CMapStringToString& b)
{
   if (a.GetCount() != b.GetCount())
      return false;
   CString key, value, other;
   for (POSITION pos = a.GetStartPosition(); pos;) {
      a.GetNextAssoc(pos, key, value);
      if (!b.Lookup(key, other) || other.Compare(value) != 0)
         return false;
   }
   return true;
}

template <typename T> void Assign(T& to, const T& from)
{
   to = from;
}
void Assign(CStringArray& to, const CStringArray& from)
{
   to.Copy(from);
}
void Assign(CMapStringToString& to, const CMapStringToString& from)
{
   to.RemoveAll();
   CString key, value;
   for (POSITION pos = from.GetStartPosition(); pos;) {
      from.GetNextAssoc(pos, key, value);
      to.SetAt(key, value);
   }
}

// Every saved value, or (changedOnly) only those that differ: a value the pages left alone is
// not written back, so a map keeps the order its entries are stored in.
void CopySettings(const CPagelatheExtension& from, CPagelatheExtension& to, bool changedOnly)
{
   for (const Setting& s : Settings())
      std::visit(
          [&](auto member) {
             if (!changedOnly || !Same(from.*member, to.*member))
                Assign(to.*member, from.*member);
          },
          s.member);
}

} // namespace

void CPagelatheExtension::Properties(HWND parent)
{
   CPropertySheet sheet(L"Plura Music Player", CWnd::FromHandle(parent), 0);
   sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;

   CPagelatheExtension working;
   CopySettings(*this, working, false);
   CPluraMusicPlayerDlg tracks(working.m_Tracks);
   CSettingsPage settings(working);
   CLabelsPage labels(working);
   tracks.m_psp.dwFlags |= PSP_HASHELP;
   settings.m_psp.dwFlags |= PSP_HASHELP;
   labels.m_psp.dwFlags |= PSP_HASHELP;

   sheet.AddPage(&tracks);
   sheet.AddPage(&settings);
   sheet.AddPage(&labels);
   if (sheet.DoModal() != IDOK)
      return;

   CopySettings(working, *this, true);
   // The same bounds as after loading a saved player.
   ClampSettings(*this);
   ApplyPreset(m_Preset);
   StoreBreakpointData();
}
