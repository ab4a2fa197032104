// The design view's main window: the project's pages on the left (with buttons to add, rename
// and remove pages), the page canvas, menus for editing, arranging and zooming, a toolbar (the
// module's own button to place a player, undo, redo, save, the breakpoint selector,
// publishing), a status line, and the publishing panel.
#pragma once

#include "host/design/PlayerGeometry.h"
#include "host/project/ProjectFormat.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace design {

class DesignDocument;
class PageCanvas;
class PublishPanel;

class DesignWindow : public QMainWindow {
public:
   explicit DesignWindow(DesignDocument& document);

   PageCanvas& Canvas() { return *m_canvas; }
   PublishPanel& Panel() { return *m_panel; }

   // The toolbar's and keys' actions, callable as the user would trigger them.
   void PlacePlayer();
   void OpenPlayer(int id);
   void Undo();
   void Redo();
   // false when the file was not written (the user is told why, or chose not to): when another
   // program changed it since, the user chooses between reloading it and overwriting it.
   bool Save();
   bool Reload();                    // reads the file again, dropping the changes made here
   bool SaveAs(const QString& path); // writes to path, the project's file from then on
   void SwitchBreakpoint(int breakpoint);
   void PublishTo(const QString& folder);
   void Copy();
   void Paste();
   void Duplicate();
   void DeleteSelection();
   void BringToFront();
   void SendToBack();
   void Align(Alignment alignment);
   void Distribute(bool horizontal);
   // Gives the selected players the places arrange makes of theirs, as one step, when at least
   // least are selected.
   void ArrangeSelection(std::size_t least, const char* label,
                         const std::function<std::vector<RECT>(const std::vector<RECT>&)>& arrange);
   // The page list's buttons; each asks for what it needs (a name, a confirmation).
   void AddPage();
   void RenamePage();
   void RemovePage();
   void OpenInBrowser();

protected:
   void closeEvent(QCloseEvent* event) override;

private:
   void BuildToolbar();
   void BuildMenus();
   QWidget* BuildPageList();
   void FillPageList();
   void ShowMenu(const QPoint& global);
   void Arranged();                       // after an edit made from a menu
   bool Refused(const std::exception& e); // tells the user; always false
   void ChooseBreakpoint(int index);
   void ShowPage(int row);
   void Refresh();      // title, actions, breakpoint selector, status line
   void PageReplaced(); // after undo, redo or a breakpoint: the canvas starts over
   std::string PublishForPreview();

   DesignDocument& m_document;
   PageCanvas* m_canvas;
   QScrollArea* m_scroll;
   QListWidget* m_pages;
   QComboBox* m_breakpoints;
   QLabel* m_status;
   PublishPanel* m_panel;
   QAction* m_undo;
   QAction* m_redo;
   QAction* m_save;
   QAction* m_saveAs = nullptr;
   QAction* m_copy = nullptr;
   QAction* m_paste = nullptr;
   QAction* m_duplicate = nullptr;
   QAction* m_delete = nullptr;
   QAction* m_properties = nullptr;
   QAction* m_front = nullptr;
   QAction* m_back = nullptr;
   std::vector<QAction*> m_arrange; // align and distribute: enabled for two and three players
   std::vector<project::PlayerData> m_clipboard;
   int m_pastes = 0;            // pastes since the last copy: each lands a step further from the original
   std::string m_previewFolder; // made on the first "Open in browser", reused after
};

} // namespace design
