// Modal dialogs from templates, and the data exchange routines.
#include "Dialog.h"
#include "DialogTemplate_p.h"

#include <QDialog>
#include <QLineEdit>

#include <cwctype>

namespace wnd {
namespace {

// The window of a modal dialog: closing it, Escape and Enter become the dialog's commands.
class DialogWidget : public QDialog {
public:
   using QDialog::QDialog;
   // QDialog calls this on Escape and when the window is closed. It does not hide the window
   // itself, so the dialog stays up until a handler such as OnCancel calls EndDialog.
   void reject() override { Command(IDCANCEL); }
   void accept() override { Command(IDOK); }

private:
   // Acts only while the record still names this widget. The message is sent, not posted, so the
   // handler has run by the time this returns.
   void Command(int id)
   {
      Window* w = RecordOf(this);
      if (w && w->widget == this)
         SendMessageW(HandleOf(w), WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0);
   }
};

} // namespace
} // namespace wnd

using namespace wnd;

// ---- data exchange ----

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

// Each call overwrites the remembered handle, also with null when there is no dialog, so Fail acts
// on the control prepared last.
HWND CDataExchange::PrepareCtrl(int id)
{
   m_lastControl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
   return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
   return PrepareCtrl(id);
}

void CDataExchange::Fail()
{
   // The offending box gets the focus with its text selected, as MFC leaves it.
   if (m_lastControl) {
      ::SetFocus(m_lastControl);
      if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(m_lastControl)))
         edit->selectAll();
   }
   // Unwinds out of DoDataExchange to the catch in UpdateData. Controls after the failing one are
   // not read, while members already exchanged keep their new values.
   throw CUserException();
}

namespace {
// "%d" as the C library scans it for MFC: blanks, a sign, digits, then only blanks.
bool ScanInt(const std::wstring& text, int& value)
{
   std::size_t i = 0;
   while (i < text.size() && std::iswspace(text[i]))
      ++i;
   bool negative = false;
   if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
      negative = text[i++] == L'-';
   // Remembers where the digits begin, so that an empty text or a lone sign is refused below
   // instead of reading as 0.
   const std::size_t digits = i;
   long long v = 0;
   while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
      // Capping at 2^32 on every digit keeps v * 10 far from overflow however long the input is,
      // and still leaves a value beyond the int range for the final clamp: "99999999999" ends as
      // 2147483647.
      v = std::min<long long>(v * 10 + (text[i] - L'0'), 1LL << 32);
      ++i;
   }
   if (i == digits)
      return false;
   while (i < text.size() && std::iswspace(text[i]))
      ++i;
   if (i != text.size())
      return false;
   v = negative ? -v : v;
   value = int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
   return true;
}
} // namespace

// On saving, the member is assigned only after the whole text has parsed, since Fail does not
// return. A missing control leaves both sides alone.
void DDX_Text(CDataExchange* dx, int id, int& value)
{
   HWND control = dx->PrepareEditCtrl(id);
   CWnd* wnd = CWnd::FromHandle(control);
   if (!wnd)
      return;
   if (dx->m_bSaveAndValidate) {
      int parsed = 0;
      if (!ScanInt(wnd->GetWindowText().str(), parsed)) {
         AfxMessageBox(L"Please enter an integer.", MB_ICONEXCLAMATION);
         dx->Fail();
      }
      value = parsed;
   } else {
      wnd->SetWindowText(std::to_wstring(value).c_str());
   }
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
   HWND control = dx->PrepareEditCtrl(id);
   CWnd* wnd = CWnd::FromHandle(control);
   if (!wnd)
      return;
   if (dx->m_bSaveAndValidate)
      value = wnd->GetWindowText();
   else
      wnd->SetWindowText(value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
   // UpdateData runs the same exchange again on each call, so an object that is already attached
   // must be passed over.
   if (control.m_hWnd)
      return;
   HWND handle = dx->PrepareCtrl(id);
   if (handle)
      control.SubclassWindow(handle);
}

// ---- CDialog ----

CDialog::~CDialog()
{
   // The derived parts are already gone here, so virtual calls made during this destruction no
   // longer reach a derived class's overrides.
   if (m_hWnd)
      DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(HWND parent, BOOL asChild)
{
   auto dialog = LoadDialogTemplate(m_hTemplateModule, m_lpszTemplateName);
   if (!dialog)
      return FALSE;
   QWidget* parentWidget = WidgetOf(parent);
   QWidget* surface;
   Kind kind;
   // Without a parent widget a page request falls through to the dialog branch, so a surface is
   // made either way.
   if (asChild && parentWidget) {
      surface = new QWidget(parentWidget); // a property page inside its sheet
      kind = Kind::Page;
   } else {
      auto* d = new DialogWidget(parentWidget ? parentWidget->window() : nullptr);
      d->setWindowTitle(dialog->caption);
      d->setModal(true);
      surface = d;
      kind = Kind::Dialog;
   }
   surface->setWindowTitle(dialog->caption);
   const QSize size = BuildControls(surface, *dialog);
   surface->setFixedSize(size);
   m_pixelSize = {size.width(), size.height()};
   // BuildControls has already filled the surface when it gets its handle. Attach then ties that
   // handle to this object, which DoModal relies on through m_hWnd.
   HWND handle = Register(surface, kind, 0, dialog->style);
   Attach(handle);
   return TRUE;
}

SIZE CDialog::GetTemplatePixelSize() const
{
   return m_pixelSize;
}

INT_PTR CDialog::DoModal()
{
   HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
   if (!parent)
      if (CWnd* main = AfxGetMainWnd())
         parent = main->m_hWnd;
   if (!CreateFromTemplate(parent, FALSE))
      return -1;
   auto* dialog = static_cast<QDialog*>(WidgetOf(m_hWnd));
   // OnInitDialog may itself destroy the window, so the handle is tested again before the dialog
   // pointer is used.
   if (!OnInitDialog() || !m_hWnd) {
      DestroyWindow();
      return -1;
   }
   const int result = dialog->exec();
   DestroyWindow();
   return result;
}

void CDialog::EndDialog(int result)
{
   // A property page's surface is a plain QWidget, so the cast gives null and nothing happens. For
   // a dialog, done hides it and makes exec in DoModal return the result.
   if (auto* dialog = qobject_cast<QDialog*>(WidgetOf(m_hWnd)))
      dialog->QDialog::done(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
   CDataExchange dx(this, saveAndValidate);
   try {
      DoDataExchange(&dx);
   } catch (const CUserException&) {
      return FALSE;
   }
   return TRUE;
}

BOOL CDialog::OnInitDialog()
{
   UpdateData(FALSE);
   return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
   // A failed exchange has already reported the problem and set the focus; returning here keeps
   // the dialog open for a correction.
   if (!UpdateData(TRUE))
      return;
   EndDialog(IDOK);
}

void CDialog::OnCancel()
{
   EndDialog(IDCANCEL);
}

// Button clicks and the commands that DialogWidget sends for Enter, Escape and closing meet here,
// so overriding OnOK or OnCancel covers both routes.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
   if (HIWORD(wParam) == BN_CLICKED) {
      if (LOWORD(wParam) == IDOK) {
         OnOK();
         return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
         OnCancel();
         return TRUE;
      }
   }
   return CWnd::OnCommand(wParam, lParam);
}
