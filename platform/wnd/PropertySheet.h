// Property sheets: tabbed dialogs whose pages are dialog templates.
//
// Stands in for MFC's CPropertySheet and CPropertyPage over the common controls' property
// sheet. Covered: modal sheets with tabs in page order, OK, Cancel, an Apply button unless
// PSH_NOAPPLYNOW, a Help button with PSH_HASHELP (it sends ID_HELP to the active page), pages
// created and initialised when first shown, data exchange when leaving a page (a page that
// refuses keeps the focus) and on OK for every page that was created. Left out: wizards,
// modeless sheets, PSN_QUERYCANCEL, page icons and titles other than the template caption.
#pragma once

#include "Dialog.h"

constexpr DWORD PSH_DEFAULT = 0x0000;
constexpr DWORD PSH_HASHELP = 0x0200;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_HASHELP = 0x0020;

struct PROPSHEETHEADERW {
   DWORD dwSize;
   DWORD dwFlags;
   UINT nStartPage;
};
struct PROPSHEETPAGEW {
   DWORD dwSize;
   DWORD dwFlags;
};

class CPropertySheet;

class PLURA_WND_API CPropertyPage : public CDialog {
public:
   // Inline, as CDialog's: the template belongs to the module that makes the page.
   explicit CPropertyPage(UINT templateId, UINT captionId = 0) : CDialog(templateId, nullptr) { (void)captionId; }
   PROPSHEETPAGEW m_psp{sizeof(PROPSHEETPAGEW), PSP_DEFAULT};

   // TRUE: the page may be left; the default exchanges the controls into the members.
   virtual BOOL OnKillActive();
   virtual BOOL OnSetActive();
   // The sheet closes with OK; the page's values are final.
   void OnOK() override;
   void OnCancel() override;
   CPropertySheet* GetParentSheet() const { return m_sheet; }
   // The caption of the page's template, shown on its tab.
   CString GetCaption() const;

private:
   friend class CPropertySheet;
   CPropertySheet* m_sheet = nullptr;
   bool m_created = false;
};

class PLURA_WND_API CPropertySheet : public CWnd {
public:
   CPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);
   ~CPropertySheet() override;

   void AddPage(CPropertyPage* page);
   int GetPageCount() const;
   CPropertyPage* GetPage(int index) const;
   CPropertyPage* GetActivePage() const;
   int GetActiveIndex() const;
   BOOL SetActivePage(int index);
   virtual INT_PTR DoModal();
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

   PROPSHEETHEADERW m_psh{sizeof(PROPSHEETHEADERW), PSH_DEFAULT, 0};

   struct Impl;

private:
   CString m_caption;
   CWnd* m_parent;
   Impl* m_impl;
};
