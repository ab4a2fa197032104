// Dialogs made from templates, and the data exchange between controls and members.
//
// Stands in for MFC's CDialog (modal only), CDataExchange and the DDX_ routines the module
// uses. A dialog's template is a module resource (RT_DIALOG) in the readable form of
// DialogTemplate.h; it is found through the resource chain like any other resource, laid
// out from dialog units with the base units of the template's font, and its controls get
// the template's ids. DDX_Text refuses text that is not an integer with MFC's own message,
// puts the focus on the box and keeps the dialog open. Left out: modeless dialogs, dialog
// navigation by mnemonic, DDV_ validation routines, every DDX_ kind not listed here.
#pragma once

#include "Controls.h"

#include "platform/afx/Resources.h"

// Thrown by CDataExchange::Fail to end an exchange that found invalid input.
class PLURA_WND_API CUserException {};

class PLURA_WND_API CDataExchange {
public:
   CDataExchange(CWnd* dialog, BOOL saveAndValidate);
   BOOL m_bSaveAndValidate; // TRUE: controls into members
   CWnd* m_pDlgWnd;
   // The control's handle, remembered so that Fail can put the focus on it.
   HWND PrepareCtrl(int id);
   HWND PrepareEditCtrl(int id);
   [[noreturn]] void Fail();

private:
   HWND m_lastControl = nullptr;
};

PLURA_WND_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLURA_WND_API void DDX_Text(CDataExchange* dx, int id, CString& value);
// Attaches the control object to the template's control on the first exchange.
PLURA_WND_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class PLURA_WND_API CDialog : public CWnd {
public:
   // Inline on purpose: the template is looked up in the resource chain of the module that
   // makes the dialog, not in this library's own (empty) one.
   explicit CDialog(UINT templateId, CWnd* parent = nullptr)
       : m_nIDHelp(templateId), m_lpszTemplateName(templateId), m_pParentWnd(parent),
         m_hTemplateModule(AfxFindResourceHandle(MAKEINTRESOURCEW(templateId), RT_DIALOG))
   {
   }
   ~CDialog() override;

   virtual INT_PTR DoModal();
   void EndDialog(int result);
   BOOL UpdateData(BOOL saveAndValidate = TRUE);

   virtual BOOL OnInitDialog();
   virtual void DoDataExchange(CDataExchange* dx);
   virtual void OnOK();
   virtual void OnCancel();
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

   UINT m_nIDHelp;
   UINT m_lpszTemplateName;
   CWnd* m_pParentWnd;
   HINSTANCE m_hTemplateModule; // the module whose resources hold the template

   // Makes the template's window and controls, as a child of parent (a property page) or as
   // a dialog window owned by parent; FALSE when the template is missing or unreadable.
   BOOL CreateFromTemplate(HWND parent, BOOL asChild);
   // The template's size in pixels once created.
   SIZE GetTemplatePixelSize() const;

private:
   SIZE m_pixelSize{};
};
