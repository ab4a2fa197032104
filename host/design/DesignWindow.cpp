/*
 * Builds the main window around a document and its page canvas, and turns user actions into
 * document edits. An edit goes to the document first; then the canvas is reloaded where its
 * players may have changed, and Refresh brings the title, actions, breakpoint selector and status
 * line into step with both. Besides its widgets and actions, the window keeps a clipboard of its
 * own, a paste count and the preview folder. The toolbar has to be built before the menus, which
 * reuse its Save, Undo and Redo actions.
 */
#include "host/design/DesignWindow.h"

#include "host/design/DesignDocument.h"
#include "host/design/DesignPublish.h"
#include "host/design/PageCanvas.h"
#include "host/design/PublishPanel.h"
#include "host/design/ToolbarIcon.h"
#include "platform/wnd/HostWidget_p.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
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
#include <tuple>

namespace design {

namespace {

// Cannot be mistaken for the base width, stored as -1, or for a width typed into the dialog, which
// runs from 1 to kWidestBreakpoint.
constexpr int kAddBreakpoint = INT_MIN; // the selector's last item: ask for a new width
constexpr int kWidestBreakpoint = 8192;
constexpr int kPasteStep = 16; // how far each paste or duplicate lands from what it copies

QString Text(const std::string& utf8)
{
   return QString::fromStdString(utf8);
}

// Goes by way of UTF-8 because that is the encoding fromStdString reads.
QString Text(const CString& text)
{
   return QString::fromStdString(text.ToUtf8());
}

} // namespace

// The order matters: the canvas comes first because the splitter and menu actions use it, the
// toolbar precedes the menus, and Refresh runs last because it writes to the status label, the
// selector and the actions.
DesignWindow::DesignWindow(DesignDocument& document) : m_document(document)
{
   setObjectName(QStringLiteral("design-window"));
   resize(1200, 760);

   m_canvas = new PageCanvas(m_document);
   m_canvas->onSelectionChanged = [this] { Refresh(); };
   m_canvas->onEdited = [this] { Refresh(); };
   m_canvas->onOpenPlayer = [this](int id) { OpenPlayer(id); };
   m_canvas->onZoomed = [this] { Refresh(); };
   m_canvas->onMenu = [this](const QPoint& global) { ShowMenu(global); };
   // Shows the rectangle while a drag is under way. The text is temporary: the next Refresh writes
   // the whole status line again.
   m_canvas->onDragging = [this](const RECT& r) {
      m_status->setText(QStringLiteral("%1, %2 - %3 x %4").arg(r.left).arg(r.top).arg(RectWidth(r)).arg(RectHeight(r)));
   };
   m_scroll = new QScrollArea;
   // The scroll area takes ownership of the canvas, so m_canvas is a borrowed pointer that must
   // not be deleted here.
   m_scroll->setWidget(m_canvas);
   m_scroll->setWidgetResizable(true);

   auto* split = new QSplitter;
   split->addWidget(BuildPageList());
   split->addWidget(m_scroll);
   // Only the canvas side has a stretch factor, so widening the window gives the new room to the
   // page and not to the list.
   split->setStretchFactor(1, 1);
   split->setSizes({200, 1000});
   setCentralWidget(split);

   m_panel = new PublishPanel(this);
   addDockWidget(Qt::BottomDockWidgetArea, m_panel);
   m_panel->hide();

   m_status = new QLabel;
   m_status->setObjectName(QStringLiteral("status"));
   // An ordinary status bar widget, so a timed showMessage covers it for its few seconds and the
   // label then comes back by itself.
   statusBar()->addWidget(m_status, 1);

   BuildToolbar();
   BuildMenus();
   Refresh();
   // Delete, Enter and the arrows are handled by the canvas, so it needs the focus for them to
   // work from the start.
   m_canvas->setFocus();
}

// Returns the list with its three buttons below it, still without a parent; the splitter takes
// ownership when the box is added. The list is filled before its signal is connected.
QWidget* DesignWindow::BuildPageList()
{
   m_pages = new QListWidget;
   m_pages->setObjectName(QStringLiteral("page-list"));
   FillPageList();
   connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) { ShowPage(row); });
   auto* buttons = new QHBoxLayout;
   buttons->setContentsMargins(2, 2, 2, 2);
   buttons->setSpacing(2);
   for (auto [name, text, tip, slot] :
        {std::tuple{"page-add", "Add...", "Add a page after the others", &DesignWindow::AddPage},
         std::tuple{"page-rename", "Rename...", "Change the file name of the page shown", &DesignWindow::RenamePage},
         std::tuple{"page-remove", "Remove", "Remove the page shown and its players", &DesignWindow::RemovePage}}) {
      auto* button = new QToolButton;
      button->setObjectName(QString::fromLatin1(name));
      button->setText(QString::fromLatin1(text));
      button->setToolTip(QString::fromLatin1(tip));
      button->setAutoRaise(true);
      // The init-capture gives each button its own copy of the member pointer, which outlives the
      // loop variable it came from.
      connect(button, &QToolButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
      buttons->addWidget(button);
   }
   buttons->addStretch(1);
   auto* box = new QWidget;
   auto* layout = new QVBoxLayout(box);
   layout->setContentsMargins(0, 0, 0, 0);
   layout->setSpacing(0);
   layout->addWidget(m_pages, 1);
   layout->addLayout(buttons);
   return box;
}

// Rebuilds the list from the document and marks the document's current page. Call it after
// anything that may add, remove, rename or reorder pages.
void DesignWindow::FillPageList()
{
   // Clearing the list and setting the row both move the current row. Without the blocker that
   // would call ShowPage in the middle of the rebuild, which could select another page in the
   // document.
   const QSignalBlocker quiet(m_pages);
   m_pages->clear();
   for (const project::Page& page : m_document.Project().pages)
      m_pages->addItem(Text(page.title) + QStringLiteral("  (") + Text(page.fileName) + QStringLiteral(")"));
   m_pages->setCurrentRow(static_cast<int>(m_document.PageIndex()));
}

// Adds the menus. Save, Undo and Redo are the toolbar's own action objects, so enabling or
// renaming one of them shows in both places and its shortcut is registered once.
void DesignWindow::BuildMenus()
{
   // The object name is more than a label: ShowMenu looks up "select-all" by it. An empty key
   // sequence leaves the action without a shortcut.
   const auto add = [this](QMenu* menu, const char* name, const QString& text, QKeySequence keys, auto slot) {
      QAction* action = menu->addAction(text);
      action->setObjectName(QString::fromLatin1(name));
      if (!keys.isEmpty())
         action->setShortcut(keys);
      connect(action, &QAction::triggered, this, slot);
      return action;
   };
   QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
   file->addAction(m_save);
   m_saveAs =
       add(file, "save-as", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
          const QString path = QFileDialog::getSaveFileName(
              this, QStringLiteral("Save the project as"), QFileInfo(Text(m_document.Path())).absolutePath(),
              QStringLiteral("Pagelathe projects (*.plp)"), nullptr, QFileDialog::DontUseNativeDialog);
          if (!path.isEmpty())
             SaveAs(path);
       });

   QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
   edit->addAction(m_undo);
   edit->addAction(m_redo);
   edit->addSeparator();
   m_copy = add(edit, "copy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Copy(); });
   m_paste = add(edit, "paste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
   m_duplicate = add(edit, "duplicate", QStringLiteral("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D),
                     [this] { Duplicate(); });
   // Delete and Enter are the canvas's own keys, so these two take no shortcut of their own.
   m_delete = add(edit, "delete", QStringLiteral("&Delete\tDel"), {}, [this] { DeleteSelection(); });
   m_properties = add(edit, "properties", QStringLiteral("P&roperties...\tEnter"), {},
                      [this] { OpenPlayer(m_canvas->Selected()); });
   edit->addSeparator();
   add(edit, "select-all", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
       [this] { m_canvas->SelectAll(); });

   QMenu* arrange = menuBar()->addMenu(QStringLiteral("&Arrange"));
   m_front = add(arrange, "bring-to-front", QStringLiteral("Bring to &Front"),
                 QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [this] { BringToFront(); });
   m_back = add(arrange, "send-to-back", QStringLiteral("Send to &Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                [this] { SendToBack(); });
   arrange->addSeparator();
   // Refresh tells these actions apart by position alone: the last two entries of m_arrange need
   // three players and the rest need two. Add a new alignment before the two distribute actions,
   // or change the rule in Refresh with it.
   for (auto [name, text, alignment] : {std::tuple{"align-left", "Align &Left Edges", Alignment::Left},
                                        std::tuple{"align-centre", "Align &Centres", Alignment::Centre},
                                        std::tuple{"align-right", "Align &Right Edges", Alignment::Right},
                                        std::tuple{"align-top", "Align &Top Edges", Alignment::Top},
                                        std::tuple{"align-middle", "Align &Middles", Alignment::Middle},
                                        std::tuple{"align-bottom", "Align Botto&m Edges", Alignment::Bottom}})
      m_arrange.push_back(
          add(arrange, name, QString::fromLatin1(text), {}, [this, alignment = alignment] { Align(alignment); }));
   arrange->addSeparator();
   m_arrange.push_back(
       add(arrange, "distribute-across", QStringLiteral("Distribute &Across"), {}, [this] { Distribute(true); }));
   m_arrange.push_back(
       add(arrange, "distribute-down", QStringLiteral("Distribute &Down"), {}, [this] { Distribute(false); }));

   QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
   QAction* in = add(view, "zoom-in", QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                     [this] { m_canvas->ZoomIn(); });
   // Replaces the single shortcut set by add. Plus often shares a key with the equals sign, so
   // Ctrl with that key zooms in without Shift as well.
   in->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
   add(view, "zoom-out", QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
       [this] { m_canvas->ZoomOut(); });
   add(view, "zoom-reset", QStringLiteral("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0),
       [this] { m_canvas->SetZoom(1.0); });
}

// Offers paste and select-all when nothing is selected, otherwise the actions on the selection.
// The actions are borrowed from the menu bar, so they keep the enabled state Refresh gave them and
// outlive this menu, which is gone when the method returns.
void DesignWindow::ShowMenu(const QPoint& global)
{
   QMenu menu(this);
   menu.setObjectName(QStringLiteral("canvas-menu"));
   if (m_canvas->Selection().empty()) {
      menu.addAction(m_paste);
      menu.addAction(findChild<QAction*>(QStringLiteral("select-all")));
   } else {
      menu.addAction(m_properties);
      menu.addAction(m_duplicate);
      menu.addAction(m_delete);
      menu.addSeparator();
      menu.addAction(m_front);
      menu.addAction(m_back);
   }
   menu.exec(global);
}

// The common ending of edits to players on the page shown. The canvas is reloaded first because
// Refresh reads the selection from it.
void DesignWindow::Arranged()
{
   m_canvas->Reload();
   Refresh();
}

// Shows why the document turned an operation down. The document's exceptions carry UTF-8 text, and
// the result is false so that a caller can return it directly.
bool DesignWindow::Refused(const std::exception& e)
{
   QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
   return false;
}

void DesignWindow::Copy()
{
   if (m_canvas->Selection().empty())
      return;
   m_clipboard = m_document.Copy(m_canvas->Selection());
   // A new copy starts the steps again, so its first paste lands 16 pixels right and down, its
   // second 32 and its third 48.
   m_pastes = 0;
   Refresh();
}

void DesignWindow::Paste()
{
   if (m_clipboard.empty())
      return;
   // Counted before use, so that even the first paste is moved off the players it came from.
   ++m_pastes;
   const std::vector<int> ids = m_document.Paste(m_clipboard, POINT{kPasteStep * m_pastes, kPasteStep * m_pastes});
   Arranged();
   // Selected only after the reload, since these players were not on the page when the canvas last
   // loaded it. The pasted players become the selection, ready to be dragged or copied.
   m_canvas->SelectMany(ids);
}

// Copies and pastes in one go without touching m_clipboard or m_pastes, so a later Paste still
// gives what was last copied. The offset is one step each time, counted from the players selected
// now.
void DesignWindow::Duplicate()
{
   if (m_canvas->Selection().empty())
      return;
   const std::vector<int> ids =
       m_document.Paste(m_document.Copy(m_canvas->Selection()), POINT{kPasteStep, kPasteStep}, "Duplicate");
   Arranged();
   m_canvas->SelectMany(ids);
}

void DesignWindow::DeleteSelection()
{
   if (m_canvas->Selection().empty())
      return;
   m_document.Delete(m_canvas->Selection());
   // Clears the selection before Arranged, so that neither the reload nor Refresh works with the
   // ids of players just deleted.
   m_canvas->Select(0);
   Arranged();
}

// Has no check for an empty selection, unlike Copy and Duplicate; Refresh disables the action, and
// with it the shortcut, while nothing is selected.
void DesignWindow::BringToFront()
{
   m_document.BringToFront(m_canvas->Selection());
   Arranged();
}

void DesignWindow::SendToBack()
{
   m_document.SendToBack(m_canvas->Selection());
   Arranged();
}

// Collects the selected players' shown rectangles, passes them through arrange and hands all
// results to the document in one call under one label. The arrange function must return one
// rectangle for each it was given, in the same order, because results are matched to ids by index.
void DesignWindow::ArrangeSelection(std::size_t least, const char* label,
                                    const std::function<std::vector<RECT>(const std::vector<RECT>&)>& arrange)
{
   std::vector<int> ids;
   std::vector<RECT> rects;
   for (int id : m_canvas->Selection())
      if (const project::Player* player = m_document.Find(id)) {
         ids.push_back(id);
         rects.push_back(m_document.ShownRect(*player));
      }
   // Counts the players actually found, not the ids selected, so an id the document does not know
   // cannot make up the number needed.
   if (ids.size() < least)
      return;
   const std::vector<RECT> arranged = arrange(rects);
   std::vector<std::pair<int, RECT>> changes;
   for (std::size_t i = 0; i < ids.size(); ++i)
      changes.emplace_back(ids[i], arranged[i]);
   m_document.SetRects(changes, label);
   Arranged();
}

void DesignWindow::Align(Alignment alignment)
{
   ArrangeSelection(2, "Align", [&](const std::vector<RECT>& rects) { return Aligned(rects, alignment); });
}

void DesignWindow::Distribute(bool horizontal)
{
   // Spacing players out needs at least one between the two outer ones, hence three; lining them
   // up makes sense from two.
   ArrangeSelection(3, "Distribute", [&](const std::vector<RECT>& rects) { return Distributed(rects, horizontal); });
}

void DesignWindow::AddPage()
{
   // Proposes the first free name counting up from one past the number of pages. With three pages
   // it tries page4.html, and if that is taken, page5.html. It is only a suggestion: what the user
   // types goes to the document, which throws if it refuses the name.
   int n = static_cast<int>(m_document.Project().pages.size()) + 1;
   while (m_document.Project().FindPage(CString::FromUtf8("page" + std::to_string(n) + ".html")))
      ++n;
   bool ok = false;
   const QString name =
       QInputDialog::getText(this, QStringLiteral("Add a page"), QStringLiteral("File name of the page:"),
                             QLineEdit::Normal, QStringLiteral("page%1.html").arg(n), &ok);
   if (!ok)
      return;
   try {
      m_document.AddPage(CString::FromUtf8(name.toStdString()), project::Project::DefaultPageTitle(name.toStdString()));
   } catch (const std::exception& e) {
      Refused(e);
      return;
   }
   PageReplaced();
}

void DesignWindow::RenamePage()
{
   bool ok = false;
   const QString name =
       QInputDialog::getText(this, QStringLiteral("Rename the page"), QStringLiteral("New file name of the page:"),
                             QLineEdit::Normal, Text(m_document.Page().fileName), &ok);
   if (!ok)
      return;
   try {
      m_document.RenamePage(m_document.PageIndex(), CString::FromUtf8(name.toStdString()));
   } catch (const std::exception& e) {
      Refused(e);
      return;
   }
   PageReplaced();
}

void DesignWindow::RemovePage()
{
   // Checked before asking, so the user is not made to confirm a removal that cannot happen.
   if (m_document.Project().pages.size() == 1) {
      QMessageBox::information(this, windowTitle(), QStringLiteral("A project keeps at least one page."));
      return;
   }
   // A reference into the document, good only until the page is removed; it is used for the
   // question and not after it.
   const project::Page& page = m_document.Page();
   const auto answer = QMessageBox::question(
       this, windowTitle(),
       QStringLiteral("Remove the page %1 and its %2 player(s)?").arg(Text(page.fileName)).arg(page.players.size()));
   if (answer != QMessageBox::Yes)
      return;
   try {
      m_document.RemovePage(m_document.PageIndex());
   } catch (const std::exception& e) {
      Refused(e);
      return;
   }
   PageReplaced();
}

// Creates the undo, redo and save actions that BuildMenus and Refresh rely on, and the breakpoint
// selector, which stays empty until the first Refresh.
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
      // Tries each label in turn and keeps the greatest width, then puts the first text back. A
      // new edit label belongs in kEditLabels too, or its text may not fit the fixed width.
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
   // The activated signal comes only from a choice by the user, and also when the item chosen is
   // already current. Setting the index from code does not send it.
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

// The new player has to be loaded into the canvas before it is selected, and Refresh comes last so
// that the status line describes it.
void DesignWindow::PlacePlayer()
{
   const int id = m_document.Place();
   m_canvas->Reload();
   m_canvas->Select(id);
   Refresh();
}

void DesignWindow::OpenPlayer(int id)
{
   // The menu passes whatever the canvas reports as selected, which need not be a player, so an
   // unknown id ends here without a dialog.
   if (!m_document.Find(id))
      return;
   if (m_document.EditProperties(id, HostWindowOf(this)))
      m_canvas->Reload();
   Refresh();
}

// Goes through PageReplaced and not Arranged, so that the page list is filled again along with the
// canvas. When there is no step to take back, nothing is redrawn.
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

// True tells closeEvent that the window may close: the project was saved, was read again from disk
// at the user's choice, or had no changes. False means the user cancelled or an error was shown,
// and the changes are still only in memory.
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
      // Cancel, Escape and closing the box all end here, so the file on disk is replaced only
      // after an explicit Overwrite.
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

// Drops the edits in memory for the file's contents. On failure it returns before touching the
// list, the canvas or the selection.
bool DesignWindow::Reload()
{
   try {
      m_document.Reload();
   } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), QStringLiteral("The project could not be read again:\n") + e.what());
      return false;
   }
   FillPageList();
   // The selected ids date from before the file was read again, so they are dropped before the
   // canvas loads the new players.
   m_canvas->Select(0);
   m_canvas->Reload();
   Refresh();
   statusBar()->showMessage(QStringLiteral("Read again from ") + Text(m_document.Path()), 3000);
   return true;
}

bool DesignWindow::SaveAs(const QString& path)
{
   // Choosing the project's own file is an ordinary save, so it gets the same check for changes
   // made on disk by others.
   if (QFileInfo(path) == QFileInfo(Text(m_document.Path())))
      return Save();
   try {
      m_document.SaveAs(path.toStdString());
   } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), QStringLiteral("The project was not saved:\n") + e.what());
      return false;
   }
   // The document's path may now be another one, and the window title is made from it.
   Refresh();
   statusBar()->showMessage(QStringLiteral("Saved ") + Text(m_document.Path()), 3000);
   return true;
}

// Takes a width in pixels, or -1 for the base width. Choosing the breakpoint already shown does
// nothing, so it causes no reload.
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
   // Puts the selector back on the breakpoint in use. Without this it would stay on "Add
   // breakpoint..." after a cancelled dialog, or after typing the width already shown, where
   // SwitchBreakpoint returns early.
   Refresh();
}

void DesignWindow::ShowPage(int row)
{
   // The list reports row -1 when it has no current row, and that must not be cast to an index.
   // The page already shown is skipped to keep its selection.
   if (row < 0 || static_cast<std::size_t>(row) == m_document.PageIndex())
      return;
   m_document.SelectPage(static_cast<std::size_t>(row));
   // The selection belongs to the page being left, so it is cleared before the other page is
   // loaded.
   m_canvas->Select(0);
   m_canvas->Reload();
   Refresh();
}

void DesignWindow::PageReplaced()
{
   FillPageList();
   m_canvas->Reload();
   Refresh();
}

// Recomputes everything from the document and the canvas and changes neither, so it can be called
// at any time after construction. Callers make their change first, then call it.
void DesignWindow::Refresh()
{
   const QString file = QFileInfo(Text(m_document.Path())).fileName();
   setWindowTitle(QStringLiteral("Pagelathe - ") + file + (m_document.IsModified() ? QStringLiteral(" *") : QString()));

   const EditHistory& history = m_document.History();
   m_undo->setEnabled(history.CanUndo());
   m_undo->setText(history.CanUndo() ? QStringLiteral("Undo ") + Text(history.UndoLabel()) : QStringLiteral("Undo"));
   m_redo->setEnabled(history.CanRedo());
   m_redo->setText(history.CanRedo() ? QStringLiteral("Redo ") + Text(history.RedoLabel()) : QStringLiteral("Redo"));

   const std::size_t selected = m_canvas->Selection().size();
   if (m_copy) {
      for (QAction* action : {m_copy, m_duplicate, m_delete, m_front, m_back})
         action->setEnabled(selected > 0);
      m_properties->setEnabled(selected == 1);
      m_paste->setEnabled(!m_clipboard.empty());
      // With six alignments and two distributions there are eight entries: index 5 gives 7 < 8 and
      // needs two players, while index 6 gives 8 < 8, which is false, and needs three.
      for (std::size_t i = 0; i < m_arrange.size(); ++i)
         m_arrange[i]->setEnabled(selected >= (i + 2 < m_arrange.size() ? 2u : 3u));
   }

   const project::Page& page = m_document.Page();
   {
      const QSignalBlocker quiet(m_breakpoints);
      m_breakpoints->clear();
      m_breakpoints->addItem(QStringLiteral("Base width"), -1);
      // A copy, so that adding the current breakpoint changes the selector and not the page. With
      // 768 listed and 1024 in use, the selector offers both; otherwise findData would find no
      // item for 1024 and the box would show none.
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
   if (m_canvas->Zoom() != 1.0)
      status += QStringLiteral(" - zoom %1 %").arg(qRound(m_canvas->Zoom() * 100));
   // Several players are summed up by the rectangle around them all. A single one is shown with
   // its name and minimum size, and if the document finds no player the line ends with the page
   // and zoom.
   if (selected > 1) {
      const std::vector<int>& ids = m_canvas->Selection();
      std::vector<RECT> rects;
      for (int id : ids)
         if (const project::Player* player = m_document.Find(id))
            rects.push_back(m_document.ShownRect(*player));
      const RECT b = Bounds(rects);
      status += QStringLiteral(" - %1 players selected, together at %2, %3, %4 x %5")
                    .arg(selected)
                    .arg(b.left)
                    .arg(b.top)
                    .arg(RectWidth(b))
                    .arg(RectHeight(b));
   } else if (const project::Player* player = m_document.Find(m_canvas->Selected())) {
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

// Exceptions from publishing end here and are shown in the panel, so a caller is not told of a
// failure. The document is published as it stands, with no need to save first.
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
   // One folder serves every preview from this window; it is made at the first one and then
   // published into again. Failing to make it throws, which OpenInBrowser catches.
   if (m_previewFolder.empty())
      m_previewFolder = MakePreviewFolder();
   PublishTo(Text(m_previewFolder));
   const QString page = Text(m_previewFolder) + QStringLiteral("/") + Text(m_document.Page().fileName);
   // PublishTo returns nothing, so the page is looked for on disk. An empty result means there is
   // no file to open.
   return QFileInfo::exists(page) ? page.toStdString() : std::string();
}

void DesignWindow::OpenInBrowser()
{
   std::string page;
   try {
      page = PublishForPreview();
   } catch (const std::exception& e) {
      // The error came before PublishTo could start the panel, so it is started here, without a
      // folder, to show the message.
      m_panel->Start(QString());
      m_panel->Fail(QString::fromUtf8(e.what()));
      return;
   }
   if (page.empty())
      return;
   // The page is handed over as one argument, never through a shell.
   const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
   // Started detached, so the opener is not tied to this process and the window does not wait for
   // it.
   if (!opener.isEmpty() && QProcess::startDetached(opener, {Text(page)})) {
      m_panel->Note(QStringLiteral("Opened in the browser: ") + Text(page));
      return;
   }
   m_panel->Note(QStringLiteral("No desktop opener was found; the page is ") + Text(page));
   std::printf("%s\n", page.c_str());
   // Output to a pipe is buffered, so without the flush a script reading the path would not get it
   // until later.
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
   // Save runs only if the user asked for it. If it fails, or is cancelled at the question about
   // changes on disk, the event is ignored and the window stays open with the edits.
   if (answer == QMessageBox::Discard || (answer == QMessageBox::Save && Save()))
      event->accept();
   else
      event->ignore();
}

} // namespace design
