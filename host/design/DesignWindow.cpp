#include "host/design/DesignWindow.h"

#include "host/design/DesignDocument.h"
#include "host/design/DesignPublish.h"
#include "host/design/PageCanvas.h"
#include "host/design/PublishPanel.h"
#include "host/design/ToolbarIcon.h"
#include "platform/wnd/HostWidget_p.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace design {

namespace {

constexpr int kAddBreakpoint = INT_MIN; // the selector's last item: ask for a new width
constexpr int kWidestBreakpoint = 8192;

QString Text(const std::string& utf8)
{
   return QString::fromStdString(utf8);
}

QString Text(const CString& text)
{
   return QString::fromStdString(text.ToUtf8());
}

} // namespace

DesignWindow::DesignWindow(DesignDocument& document) : m_document(document)
{
   setObjectName(QStringLiteral("design-window"));
   resize(1200, 760);

   m_pages = new QListWidget;
   m_pages->setObjectName(QStringLiteral("page-list"));
   for (const project::Page& page : m_document.Project().pages)
      m_pages->addItem(Text(page.title) + QStringLiteral("  (") + Text(page.fileName) + QStringLiteral(")"));
   m_pages->setCurrentRow(static_cast<int>(m_document.PageIndex()));
   connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) { ShowPage(row); });

   m_canvas = new PageCanvas(m_document);
   m_canvas->onSelectionChanged = [this] { Refresh(); };
   m_canvas->onEdited = [this] { Refresh(); };
   m_canvas->onOpenPlayer = [this](int id) { OpenPlayer(id); };
   m_scroll = new QScrollArea;
   m_scroll->setWidget(m_canvas);
   m_scroll->setWidgetResizable(true);

   auto* split = new QSplitter;
   split->addWidget(m_pages);
   split->addWidget(m_scroll);
   split->setStretchFactor(1, 1);
   split->setSizes({180, 1020});
   setCentralWidget(split);

   m_panel = new PublishPanel(this);
   addDockWidget(Qt::BottomDockWidgetArea, m_panel);
   m_panel->hide();

   m_status = new QLabel;
   m_status->setObjectName(QStringLiteral("status"));
   statusBar()->addWidget(m_status, 1);

   BuildToolbar();
   Refresh();
   m_canvas->setFocus();
}

void DesignWindow::BuildToolbar()
{
   QToolBar* bar = addToolBar(QStringLiteral("Design"));
   bar->setObjectName(QStringLiteral("toolbar"));
   bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
   bar->setMovable(false);

   QAction* place = bar->addAction(ToolbarIcon(m_document.Module()), ToolbarText(m_document.Module()));
   place->setObjectName(QStringLiteral("place-player"));
   place->setShortcut(Qt::Key_Insert);
   place->setToolTip(QStringLiteral("Place a new player on the page (Insert)"));
   connect(place, &QAction::triggered, this, [this] { PlacePlayer(); });
   bar->addSeparator();

   m_undo = bar->addAction(QStringLiteral("Undo"));
   m_undo->setObjectName(QStringLiteral("undo"));
   m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
   connect(m_undo, &QAction::triggered, this, [this] { Undo(); });
   m_redo = bar->addAction(QStringLiteral("Redo"));
   m_redo->setObjectName(QStringLiteral("redo"));
   m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
   connect(m_redo, &QAction::triggered, this, [this] { Redo(); });
   m_save = bar->addAction(QStringLiteral("Save"));
   m_save->setObjectName(QStringLiteral("save"));
   m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
   connect(m_save, &QAction::triggered, this, [this] { Save(); });
   // Undo and Redo name the step they act on; each button is as wide as its longest text, so
   // that nothing after them moves when the text changes.
   for (auto [action, verb] :
        {std::pair{m_undo, QStringLiteral("Undo ")}, std::pair{m_redo, QStringLiteral("Redo ")}}) {
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (!button)
         continue;
      const QString text = button->text();
      int widest = button->sizeHint().width();
      for (const char* label : kEditLabels) {
         button->setText(verb + QString::fromLatin1(label));
         widest = std::max(widest, button->sizeHint().width());
      }
      button->setText(text);
      button->setFixedWidth(widest);
   }
   bar->addSeparator();

   bar->addWidget(new QLabel(QStringLiteral(" Breakpoint: ")));
   m_breakpoints = new QComboBox;
   m_breakpoints->setObjectName(QStringLiteral("breakpoint-box"));
   m_breakpoints->setSizeAdjustPolicy(QComboBox::AdjustToContents);
   connect(m_breakpoints, &QComboBox::activated, this, [this](int index) { ChooseBreakpoint(index); });
   bar->addWidget(m_breakpoints);
   bar->addSeparator();

   QAction* publish = bar->addAction(QStringLiteral("Publish..."));
   publish->setObjectName(QStringLiteral("publish"));
   connect(publish, &QAction::triggered, this, [this] {
      const QString start = QFileInfo(Text(m_document.Path())).absolutePath() + QStringLiteral("/site");
      const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Publish the site into"), start,
                                                               QFileDialog::DontUseNativeDialog);
      if (!folder.isEmpty())
         PublishTo(folder);
   });
   QAction* browse = bar->addAction(QStringLiteral("Open in browser"));
   browse->setObjectName(QStringLiteral("open-in-browser"));
   connect(browse, &QAction::triggered, this, [this] { OpenInBrowser(); });
}

void DesignWindow::PlacePlayer()
{
   const int id = m_document.Place();
   m_canvas->Reload();
   m_canvas->Select(id);
   Refresh();
}

void DesignWindow::OpenPlayer(int id)
{
   if (!m_document.Find(id))
      return;
   if (m_document.EditProperties(id, HostWindowOf(this)))
      m_canvas->Reload();
   Refresh();
}

void DesignWindow::Undo()
{
   if (m_document.Undo())
      PageReplaced();
}

void DesignWindow::Redo()
{
   if (m_document.Redo())
      PageReplaced();
}

bool DesignWindow::Save()
{
   if (!m_document.IsModified()) {
      statusBar()->showMessage(QStringLiteral("No changes to save"), 3000);
      return true;
   }
   if (m_document.ChangedOnDisk()) {
      QMessageBox ask(QMessageBox::Warning, windowTitle(),
                      QStringLiteral("%1 has changed on disk since it was opened here.")
                          .arg(QFileInfo(Text(m_document.Path())).fileName()),
                      QMessageBox::Cancel, this);
      ask.setInformativeText(QStringLiteral("Reload it, dropping the changes made here, or overwrite it with them?"));
      QPushButton* reload = ask.addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole);
      QPushButton* overwrite = ask.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
      ask.setDefaultButton(QMessageBox::Cancel);
      ask.exec();
      if (ask.clickedButton() == reload)
         return Reload();
      if (ask.clickedButton() != overwrite)
         return false;
   }
   try {
      m_document.Save();
   } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), QStringLiteral("The project was not saved:\n") + e.what());
      return false;
   }
   Refresh();
   statusBar()->showMessage(QStringLiteral("Saved ") + Text(m_document.Path()), 3000);
   return true;
}

bool DesignWindow::Reload()
{
   try {
      m_document.Reload();
   } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), QStringLiteral("The project could not be read again:\n") + e.what());
      return false;
   }
   {
      const QSignalBlocker quiet(m_pages);
      m_pages->clear();
      for (const project::Page& page : m_document.Project().pages)
         m_pages->addItem(Text(page.title) + QStringLiteral("  (") + Text(page.fileName) + QStringLiteral(")"));
      m_pages->setCurrentRow(static_cast<int>(m_document.PageIndex()));
   }
   m_canvas->Select(0);
   m_canvas->Reload();
   Refresh();
   statusBar()->showMessage(QStringLiteral("Read again from ") + Text(m_document.Path()), 3000);
   return true;
}

void DesignWindow::SwitchBreakpoint(int breakpoint)
{
   if (breakpoint == m_document.Page().currentBreakpoint)
      return;
   m_document.SwitchBreakpoint(breakpoint);
   PageReplaced();
}

void DesignWindow::ChooseBreakpoint(int index)
{
   // The keys go back to the page once a breakpoint is chosen, so that arrows keep nudging
   // the selected player rather than stepping through the selector.
   m_canvas->setFocus(Qt::OtherFocusReason);
   const int value = m_breakpoints->itemData(index).toInt();
   if (value != kAddBreakpoint) {
      SwitchBreakpoint(value);
      return;
   }
   bool ok = false;
   const int width = QInputDialog::getInt(this, QStringLiteral("Add a breakpoint"),
                                          QStringLiteral("Page width, in pixels:"), 768, 1, kWidestBreakpoint, 1, &ok);
   if (ok)
      SwitchBreakpoint(width);
   Refresh();
}

void DesignWindow::ShowPage(int row)
{
   if (row < 0 || static_cast<std::size_t>(row) == m_document.PageIndex())
      return;
   m_document.SelectPage(static_cast<std::size_t>(row));
   m_canvas->Select(0);
   m_canvas->Reload();
   Refresh();
}

void DesignWindow::PageReplaced()
{
   const QSignalBlocker quiet(m_pages);
   m_pages->setCurrentRow(static_cast<int>(m_document.PageIndex()));
   m_canvas->Reload();
   Refresh();
}

void DesignWindow::Refresh()
{
   const QString file = QFileInfo(Text(m_document.Path())).fileName();
   setWindowTitle(QStringLiteral("Pagelathe - ") + file + (m_document.IsModified() ? QStringLiteral(" *") : QString()));

   const EditHistory& history = m_document.History();
   m_undo->setEnabled(history.CanUndo());
   m_undo->setText(history.CanUndo() ? QStringLiteral("Undo ") + Text(history.UndoLabel()) : QStringLiteral("Undo"));
   m_redo->setEnabled(history.CanRedo());
   m_redo->setText(history.CanRedo() ? QStringLiteral("Redo ") + Text(history.RedoLabel()) : QStringLiteral("Redo"));

   const project::Page& page = m_document.Page();
   {
      const QSignalBlocker quiet(m_breakpoints);
      m_breakpoints->clear();
      m_breakpoints->addItem(QStringLiteral("Base width"), -1);
      std::vector<int> listed = page.breakpoints;
      if (page.currentBreakpoint != -1 &&
          std::find(listed.begin(), listed.end(), page.currentBreakpoint) == listed.end())
         listed.push_back(page.currentBreakpoint);
      for (int breakpoint : listed)
         m_breakpoints->addItem(QStringLiteral("%1 px").arg(breakpoint), breakpoint);
      m_breakpoints->addItem(QStringLiteral("Add breakpoint..."), kAddBreakpoint);
      m_breakpoints->setCurrentIndex(m_breakpoints->findData(page.currentBreakpoint));
   }

   QString status = Text(page.title) + QStringLiteral(" - %1 player(s) - ").arg(page.players.size()) +
                    (page.currentBreakpoint == -1 ? QStringLiteral("base width")
                                                  : QStringLiteral("breakpoint %1 px").arg(page.currentBreakpoint));
   if (const project::Player* player = m_document.Find(m_canvas->Selected())) {
      const RECT r = m_document.ShownRect(*player);
      const SIZE minimum = m_document.MinimumSize(player->id);
      status += QStringLiteral(" - %1 at %2, %3, %4 x %5 (at least %6 x %7)")
                    .arg(Text(player->name))
                    .arg(r.left)
                    .arg(r.top)
                    .arg(RectWidth(r))
                    .arg(RectHeight(r))
                    .arg(minimum.cx)
                    .arg(minimum.cy);
   }
   m_status->setText(status);
}

void DesignWindow::PublishTo(const QString& folder)
{
   m_panel->Start(folder);
   try {
      const PublishResult result =
          PublishDocument(m_document, folder.toStdString(), [this](const std::string& step, int done, int steps) {
             m_panel->Progress(step, done, steps);
          });
      m_panel->Finish(result);
   } catch (const std::exception& e) {
      m_panel->Fail(QString::fromUtf8(e.what()));
   }
}

std::string DesignWindow::PublishForPreview()
{
   if (m_previewFolder.empty())
      m_previewFolder = MakePreviewFolder();
   PublishTo(Text(m_previewFolder));
   const QString page = Text(m_previewFolder) + QStringLiteral("/") + Text(m_document.Page().fileName);
   return QFileInfo::exists(page) ? page.toStdString() : std::string();
}

void DesignWindow::OpenInBrowser()
{
   std::string page;
   try {
      page = PublishForPreview();
   } catch (const std::exception& e) {
      m_panel->Start(QString());
      m_panel->Fail(QString::fromUtf8(e.what()));
      return;
   }
   if (page.empty())
      return;
   // The page is handed over as one argument, never through a shell.
   const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
   if (!opener.isEmpty() && QProcess::startDetached(opener, {Text(page)})) {
      m_panel->Note(QStringLiteral("Opened in the browser: ") + Text(page));
      return;
   }
   m_panel->Note(QStringLiteral("No desktop opener was found; the page is ") + Text(page));
   std::printf("%s\n", page.c_str());
   std::fflush(stdout);
}

void DesignWindow::closeEvent(QCloseEvent* event)
{
   if (!m_document.IsModified()) {
      event->accept();
      return;
   }
   const auto answer = QMessageBox::question(
       this, windowTitle(),
       QStringLiteral("Save the changes to %1 before closing?").arg(QFileInfo(Text(m_document.Path())).fileName()),
       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
   if (answer == QMessageBox::Discard || (answer == QMessageBox::Save && Save()))
      event->accept();
   else
      event->ignore();
}

} // namespace design
