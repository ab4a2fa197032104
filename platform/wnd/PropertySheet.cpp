// Property sheets: a dialog window with a tab per page and the standard buttons.
#include "PropertySheet.h"
#include "DialogTemplate_p.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace wnd {
namespace {

// Escape and the close box reach reject(), and QDialog's accept() is caught likewise, so both
// become sheet commands instead of closing the dialog directly. DoModal sets command before
// exec(); the dialog ends only when OnCommand calls done().
class SheetWidget : public QDialog {
public:
   using QDialog::QDialog;
   std::function<void(int)> command;
   void reject() override { command(IDCANCEL); }
   void accept() override { command(IDOK); }
};

} // namespace
} // namespace wnd

using namespace wnd;

struct CPropertySheet::Impl {
   std::vector<CPropertyPage*> pages;
   // Not null only while DoModal runs; SetActivePage and OnCommand use it to tell whether the
   // sheet is on screen.
   SheetWidget* widget = nullptr;
   QTabBar* tabs = nullptr;
   QStackedWidget* stack = nullptr;
   std::vector<QWidget*> holders; // one per page, the page's surface goes inside
   QPushButton* help = nullptr;
   // Index into pages, tabs, stack and holders alike; -1 means no page is active, and GetPage then
   // gives null.
   int active = -1;
   // Set while SetActivePage moves the tab bar itself, so that the currentChanged handler does not
   // call back into it.
   bool switching = false;
};

// ---- CPropertyPage ----

BOOL CPropertyPage::OnKillActive()
{
   return UpdateData(TRUE);
}

BOOL CPropertyPage::OnSetActive()
{
   return TRUE;
}

// A page closes nothing itself: the sheet's OnCommand calls these for each created page and then
// ends the dialog.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CString CPropertyPage::GetCaption() const
{
   // Reads the template, not the window, so DoModal can label the tabs before any page has been
   // created.
   auto dialog = LoadDialogTemplate(m_hTemplateModule, m_lpszTemplateName);
   return dialog ? CString(dialog->caption.toStdWString()) : CString();
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : L""), m_parent(parent), m_impl(new Impl)
{
   m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet()
{
   if (m_hWnd)
      DestroyWindow();
   delete m_impl;
}

// The sheet keeps the pointer without owning it, so the page must outlive its use here. Add pages
// before DoModal, which builds the tabs and holders from this list.
void CPropertySheet::AddPage(CPropertyPage* page)
{
   page->m_sheet = this;
   m_impl->pages.push_back(page);
}

int CPropertySheet::GetPageCount() const
{
   return int(m_impl->pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
   return index >= 0 && index < GetPageCount() ? m_impl->pages[std::size_t(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
   return GetPage(m_impl->active);
}
int CPropertySheet::GetActiveIndex() const
{
   return m_impl->active;
}

// Before DoModal this only records the start page. Afterwards it first asks the old page to let
// go, then creates or refreshes the new one, and only then moves the tab and the stack.
BOOL CPropertySheet::SetActivePage(int index)
{
   Impl& d = *m_impl;
   CPropertyPage* page = GetPage(index);
   if (!page)
      return FALSE;
   if (!d.widget) {
      m_psh.nStartPage = UINT(index);
      return TRUE;
   }
   if (index == d.active)
      return TRUE;
   // On the first call from DoModal active is -1, so there is no old page to ask.
   if (CPropertyPage* old = GetActivePage(); old && old->m_hWnd && !old->OnKillActive()) {
      // The page refused to be left (its data is invalid): it stays in front.
      d.switching = true;
      // After a click the tab bar has already moved to the new tab, so it is put back on the page
      // that is still shown.
      d.tabs->setCurrentIndex(d.active);
      d.switching = false;
      return FALSE;
   }
   // Pages are created on first showing, inside the holder DoModal registered for this index. A
   // later visit only copies the members back into the controls.
   if (!page->m_created) {
      if (!page->CreateFromTemplate(HandleOf(RecordOf(d.holders[std::size_t(index)])), TRUE))
         return FALSE;
      page->m_created = true;
      WidgetOf(page->m_hWnd)->move(0, 0);
      WidgetOf(page->m_hWnd)->show();
      page->OnInitDialog();
   } else {
      page->UpdateData(FALSE);
   }
   page->OnSetActive();
   // Changed after OnSetActive, so during that call GetActivePage still returns the page being
   // left. The result of OnSetActive is not used.
   d.active = index;
   d.switching = true;
   d.tabs->setCurrentIndex(index);
   d.switching = false;
   d.stack->setCurrentIndex(index);
   if (d.help)
      d.help->setEnabled((page->m_psp.dwFlags & PSP_HASHELP) != 0);
   return TRUE;
}

// Returns -1 without pages, otherwise the IDOK or IDCANCEL that OnCommand passed to done(). The
// window is built anew on each call.
INT_PTR CPropertySheet::DoModal()
{
   Impl& d = *m_impl;
   if (d.pages.empty())
      return -1;
   HWND parent = m_parent ? m_parent->m_hWnd : nullptr;
   if (!parent)
      if (CWnd* main = AfxGetMainWnd())
         parent = main->m_hWnd;
   QWidget* parentWidget = WidgetOf(parent);

   d.widget = new SheetWidget(parentWidget ? parentWidget->window() : nullptr);
   d.widget->setWindowTitle(QString::fromStdWString(m_caption.str()));
   d.widget->setModal(true);
   // The sheet needs its handle before the buttons are wired, because their clicks travel as
   // WM_COMMAND messages to this object.
   HWND handle = Register(d.widget, Kind::Sheet, 0, WS_POPUP | WS_CAPTION);
   Attach(handle);

   // The tab area is as large as the largest page.
   int width = 0, height = 0;
   QFont font;
   int baseX = 0;
   for (CPropertyPage* page : d.pages) {
      auto dialog = LoadDialogTemplate(page->m_hTemplateModule, page->m_lpszTemplateName);
      if (!dialog)
         continue;
      const DialogFont f = MakeDialogFont(dialog->fontFace, dialog->fontPoints);
      font = f.font;
      baseX = f.baseX;
      // Dialog units become pixels through the font's base sizes. With bases 6 and 13, a 360 by
      // 127 template gives 360 * 6 / 4 = 540 by 127 * 13 / 8 = 206 pixels. A page without a
      // readable template adds nothing.
      width = std::max(width, MulDiv(dialog->cx, f.baseX, 4));
      height = std::max(height, MulDiv(dialog->cy, f.baseY, 8));
   }
   d.widget->setFont(font);
   auto* layout = new QVBoxLayout(d.widget);
   layout->setSizeConstraint(QLayout::SetFixedSize);
   d.tabs = new QTabBar(d.widget);
   d.tabs->setDrawBase(true);
   d.tabs->setExpanding(false);
   d.stack = new QStackedWidget(d.widget);
   d.stack->setFrameShape(QFrame::StyledPanel);
   // The frame takes its width on both sides, so it is added twice to leave the largest page its
   // full area.
   d.stack->setFixedSize(width + 2 * d.stack->frameWidth(), height + 2 * d.stack->frameWidth());
   layout->setSpacing(0);
   layout->addWidget(d.tabs);
   layout->addWidget(d.stack);
   for (CPropertyPage* page : d.pages) {
      d.tabs->addTab(QString::fromStdWString(page->GetCaption().str()));
      auto* holder = new QWidget;
      d.stack->addWidget(holder);
      Register(holder, Kind::Generic, 0, WS_CHILD);
      d.holders.push_back(holder);
   }

   auto* buttons = new QHBoxLayout;
   buttons->setContentsMargins(0, 7, 0, 0);
   // The sheet's own layout packs tabs and pages without a gap; its buttons stand 4 dialog
   // units apart, as a property sheet's do.
   buttons->setSpacing(MulDiv(4, baseX, 4));
   buttons->addStretch(1);
   auto add = [&](const QString& text, int id) {
      auto* b = new QPushButton(text, d.widget);
      b->setObjectName(QStringLiteral("sheet-button-%1").arg(id));
      buttons->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, d.widget,
                       [this, id] { SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0); });
      return b;
   };
   QPushButton* ok = add(QStringLiteral("OK"), IDOK);
   ok->setDefault(true);
   add(QStringLiteral("Cancel"), IDCANCEL);
   if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
      add(QStringLiteral("&Apply"), 0x3021)->setEnabled(false);
   if (m_psh.dwFlags & PSH_HASHELP)
      d.help = add(QStringLiteral("Help"), ID_HELP);
   layout->addLayout(buttons);

   d.widget->command = [this](int id) { SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0); };
   // Connected after the tabs are added: the first addTab already changes the current index and
   // would otherwise activate a page too early.
   QObject::connect(d.tabs, &QTabBar::currentChanged, d.widget, [this](int index) {
      if (!m_impl->switching)
         SetActivePage(index);
   });

   // A start page past the end falls back to the first: 5 with three pages gives 0.
   const int start = int(m_psh.nStartPage) < GetPageCount() ? int(m_psh.nStartPage) : 0;
   d.active = -1;
   SetActivePage(start);
   const int result = d.widget->exec();
   // From here the sheet returns to its state before DoModal. Clearing m_created makes the next
   // run create the pages again, and a null widget lets SetActivePage record a start page once
   // more.
   d.active = -1;
   d.holders.clear();
   d.help = nullptr;
   DestroyWindow();
   d.widget = nullptr;
   for (CPropertyPage* page : d.pages)
      page->m_created = false;
   return result;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
   Impl& d = *m_impl;
   if (HIWORD(wParam) != BN_CLICKED || !d.widget)
      return CWnd::OnCommand(wParam, lParam);
   switch (LOWORD(wParam)) {
   // Only the active page needs checking, since the others passed OnKillActive when they were
   // left. A refusal keeps the sheet open and no page gets OnOK.
   case IDOK:
      // The active page checks its data first; then every page that was shown takes its values.
      if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
         return TRUE;
      for (CPropertyPage* page : d.pages)
         if (page->m_created)
            page->OnOK();
      // Calls done() rather than accept(), which would send IDOK here again.
      d.widget->QDialog::done(IDOK);
      return TRUE;
   case IDCANCEL:
      for (CPropertyPage* page : d.pages)
         if (page->m_created)
            page->OnCancel();
      d.widget->QDialog::done(IDCANCEL);
      return TRUE;
   case ID_HELP:
      if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd)
         active->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(ID_HELP), BN_CLICKED), 0);
      return TRUE;
   default:
      return CWnd::OnCommand(wParam, lParam);
   }
}
