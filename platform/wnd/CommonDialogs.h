// The standard colour and open-file dialogs.
//
// Stands in for the common dialogs' ChooseColor and GetOpenFileName as MFC wraps them
// (CColorDialog, CFileDialog), shown with Qt's own dialogs. Covered: the initial colour and
// CC_FULLOPEN/CC_ANYCOLOR, MFC's "Text|*.a;*.b||" filters, OFN_HIDEREADONLY and
// OFN_NOVALIDATE (a typed name is taken as it is). Left out: custom colours, save dialogs,
// multiple selection, templates and hooks.
#pragma once

#include "Window.h"

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_ANYCOLOR = 0x0100;
constexpr DWORD OFN_HIDEREADONLY = 0x0004;
constexpr DWORD OFN_NOVALIDATE = 0x0100;

class PLURA_WND_API CColorDialog {
public:
   explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
   virtual ~CColorDialog() = default;
   virtual INT_PTR DoModal();
   COLORREF GetColor() const { return m_color; }
   DWORD m_flags;

private:
   COLORREF m_color;
   CWnd* m_parent;
};

class PLURA_WND_API CFileDialog {
public:
   CFileDialog(BOOL openFileDialog, const wchar_t* defaultExt = nullptr, const wchar_t* fileName = nullptr,
               DWORD flags = OFN_HIDEREADONLY, const wchar_t* filter = nullptr, CWnd* parent = nullptr);
   virtual ~CFileDialog() = default;
   virtual INT_PTR DoModal();
   CString GetPathName() const { return m_path; }
   DWORD m_flags;
   // The filter in Qt's form, for tests: "Audio Files (*.mp3, *.m4a) (*.mp3 *.m4a);;...".
   CString QtFilter() const;

private:
   CString m_filter;
   CString m_path;
   CWnd* m_parent;
};

// Tests stand in for the user of a standard dialog: return IDOK or IDCANCEL and fill in the
// answer (a colour for the colour dialog, a path for the open-file dialog). Null: real dialogs.
struct CommonDialogAnswer {
   int result;
   COLORREF color;
   CString path;
};
using CommonDialogResponder = CommonDialogAnswer (*)(const wchar_t* kind, COLORREF initialColor, const wchar_t* filter);
PLURA_WND_API void SetCommonDialogResponder(CommonDialogResponder responder);
