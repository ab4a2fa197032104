// The design view's main window: the project's pages on the left, the page canvas, a toolbar
// (the module's own button to place a player, undo, redo, save, the breakpoint selector,
// publishing), a status line, and the publishing panel.
#pragma once

#include <QMainWindow>

#include <string>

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
   bool Reload(); // reads the file again, dropping the changes made here
   void SwitchBreakpoint(int breakpoint);
   void PublishTo(const QString& folder);
   void OpenInBrowser();

protected:
   void closeEvent(QCloseEvent* event) override;

private:
   void BuildToolbar();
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
   std::string m_previewFolder; // made on the first "Open in browser", reused after
};

} // namespace design
