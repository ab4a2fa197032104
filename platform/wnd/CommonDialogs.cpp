// The standard colour and open-file dialogs on Qt's dialogs.
#include "CommonDialogs.h"
#include "Window_p.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {
// Both DoModal methods consult this first; while it is set, no Qt dialog is built at all.
CommonDialogResponder g_responder = nullptr;

// Gives the top-level window around parent, so the dialog is modal over the whole window and not
// over a child control. No parent, or one without a widget, means no owner.
QWidget* OwnerWidget(CWnd* parent)
{
   QWidget* w = parent ? wnd::WidgetOf(parent->m_hWnd) : nullptr;
   return w ? w->window() : nullptr;
}
} // namespace

void SetCommonDialogResponder(CommonDialogResponder responder)
{
   g_responder = responder;
}

// CC_RGBINIT is added whatever the caller passes, because DoModal starts from m_color in every
// case.
CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : m_flags(flags | CC_RGBINIT), m_color(initial), m_parent(parent)
{
}

INT_PTR CColorDialog::DoModal()
{
   if (g_responder) {
      const CommonDialogAnswer answer = g_responder(L"color", m_color, L"");
      // Any answer but IDOK leaves m_color alone, so GetColor still gives the colour from before
      // the dialog.
      if (answer.result == IDOK)
         m_color = answer.color;
      return answer.result;
   }
   QColorDialog dialog(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)), OwnerWidget(m_parent));
   // Qt's dialog always shows its full custom-colour part, which is what CC_FULLOPEN asks for.
   if (dialog.exec() != QDialog::Accepted)
      return IDCANCEL;
   const QColor c = dialog.selectedColor();
   m_color = RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
   return IDOK;
}

CFileDialog::CFileDialog(BOOL, const wchar_t*, const wchar_t* fileName, DWORD flags, const wchar_t* filter,
                         CWnd* parent)
    : m_flags(flags), m_filter(filter ? filter : L""), m_path(fileName ? fileName : L""), m_parent(parent)
{
}

CString CFileDialog::QtFilter() const
{
   // "Text|patterns|Text|patterns||" becomes "Text (p1 p2);;Text (p1 p2)".
   const QStringList parts = QString::fromStdWString(m_filter.str()).split(QLatin1Char('|'));
   // The text and its patterns come in pairs. "Audio|*.mp3;*.m4a||" splits into "Audio",
   // "*.mp3;*.m4a" and two empty parts: the first pair gives "Audio (*.mp3 *.m4a)", and the empty
   // text of the second ends the loop.
   QStringList filters;
   for (int i = 0; i + 1 < parts.size(); i += 2) {
      if (parts[i].isEmpty())
         break;
      filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                     QLatin1Char(')');
   }
   return CString(filters.join(QStringLiteral(";;")).toStdWString());
}

INT_PTR CFileDialog::DoModal()
{
   if (g_responder) {
      const CommonDialogAnswer answer = g_responder(L"open", 0, m_filter);
      if (answer.result == IDOK)
         m_path = answer.path;
      return answer.result;
   }
   QFileDialog dialog(OwnerWidget(m_parent));
   dialog.setAcceptMode(QFileDialog::AcceptOpen);
   // OFN_NOVALIDATE: a typed name is taken even when no such file exists.
   dialog.setFileMode((m_flags & OFN_NOVALIDATE) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
   // QtFilter joins the entries with ";;", so splitting there gives back one list entry for each
   // filter.
   dialog.setNameFilters(QString::fromStdWString(QtFilter().str()).split(QStringLiteral(";;")));
   if (!m_path.IsEmpty())
      dialog.selectFile(QString::fromStdWString(m_path.str()));
   if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return IDCANCEL;
   // The path is replaced only after acceptance; a cancelled dialog keeps the name given to the
   // constructor.
   m_path = CString(dialog.selectedFiles().first().toStdWString());
   return IDOK;
}
