// The project open in the design view: which page is shown, the edits a designer makes to
// it (each one step of the undo history), and saving.
//
// Everything reaches the players as the real host does: objects are made and deleted through
// the module (Project::AddPlayer, PlayerFromData), moved with Move, edited with Properties,
// switched with LoadBreakpointData. Players are named by their id, never by pointer, because
// undo may put a new object in a player's place.
//
//    DesignDocument doc(module, "site.plp");   // ProjectError, as every command reports it (also
//                                              // when another command holds the project's lock)
//    const int id = doc.Place();
//    doc.BeginGesture();
//    doc.SetRectLive(id, rect);                 // while the mouse drags: no history yet
//    doc.EndGesture("Move");                    // one step, when anything changed
//    doc.Undo();
//    if (doc.ChangedOnDisk()) ...               // another program wrote the file: ask first
//    doc.Save();                                // the project file's safe write; nothing when unmodified
#pragma once

#include "host/design/EditHistory.h"
#include "host/project/ProjectFile.h"

#include <memory>
#include <optional>
#include <string>

namespace design {

class DesignDocument {
public:
   // Opens path; a path that does not exist opens a new project (one page, one player), which
   // is first written by Save.
   DesignDocument(const ExtensionModule& module, std::string path);

   const std::string& Path() const { return m_path; }
   // Whether the file did not exist when the document was opened.
   bool IsNew() const { return m_new; }
   project::Project& Project() { return m_project; }
   const ExtensionModule& Module() const { return m_project.Module(); }

   std::size_t PageIndex() const { return m_page; }
   void SelectPage(std::size_t index);
   project::Page& Page() { return m_project.pages[m_page]; }
   // The player with this id on the page shown, or null.
   project::Player* Find(int id);
   // The smallest size the module allows the player in its present layout.
   SIZE MinimumSize(int id);

   // Where the page shows a player: its place at the base width; on a breakpoint, where a
   // visitor of a width just below it sees it (layout::LayOut, at the places' own heights).
   RECT ShownRect(const project::Player& player) const;

   // A new player at its defaults, placed where no other player's corner is; returns its id.
   int Place();
   // Moves players by (dx, dy) in one step, together: at the page's edge the whole group stops.
   // On a breakpoint, moving or sizing a player sets its place there, and every other player
   // without one there gets the place where it is shown, so that nothing else moves.
   void Nudge(int id, int dx, int dy) { Nudge(std::vector<int>{id}, dx, dy); }
   void Nudge(const std::vector<int>& ids, int dx, int dy);
   // A drag: the page's state is taken at the start, rectangles change live, and the end makes
   // one step of it (none when nothing changed).
   void BeginGesture();
   void SetRectLive(int id, const RECT& rect);
   void EndGesture(const char* label);
   // Puts back the page as it was when the gesture began (Escape during a drag); no step.
   void CancelGesture();
   // Sets several rectangles in one step (align, distribute).
   void SetRects(const std::vector<std::pair<int, RECT>>& rects, const char* label);
   // Removes players in one step; their objects are deleted through the module.
   void Delete(int id) { Delete(std::vector<int>{id}); }
   void Delete(const std::vector<int>& ids);

   // What copying keeps of players of the page shown (in stacking order): what the file stores.
   std::vector<project::PlayerData> Copy(const std::vector<int>& ids) const;
   // New players on the page shown made like the copied ones (their settings and tracks, as
   // Insert makes a player like another: a new id and identifier), each moved by offset from
   // where its original stood; one step. Returns their ids.
   std::vector<int> Paste(const std::vector<project::PlayerData>& copied, POINT offset, const char* label = "Paste");
   // Stacking: the page's order is the order players are drawn in, the last on top.
   void BringToFront(const std::vector<int>& ids);
   void SendToBack(const std::vector<int>& ids);

   // The page list, each change one step: a page added after the others (empty, at the base
   // width), a page's file name changed, a page removed (never the last one). A name that
   // Project::NewPageNameProblem finds fault with is refused with ProjectError.
   void AddPage(const CString& fileName, const CString& title);
   void RenamePage(std::size_t index, const CString& fileName);
   void RemovePage(std::size_t index);
   // Opens the player's properties dialog over parent; true when OK changed anything.
   bool EditProperties(int id, HWND parent);
   // Switches the page and every player on it to a breakpoint (-1: the base width).
   void SwitchBreakpoint(int breakpoint);

   // Take back or do again one step; the page it was made on becomes the page shown. Nothing
   // when there is no such step.
   std::optional<std::size_t> Undo();
   std::optional<std::size_t> Redo();
   const EditHistory& History() const { return m_history; }

   // Whether saving would write anything other than what the file holds.
   bool IsModified() const;
   // Whether the file is no longer what this document read or last wrote (another program
   // wrote it, or removed it): saving then would throw that work away.
   bool ChangedOnDisk() const;
   // Writes the project when it is modified; false when there was nothing to write.
   bool Save();
   // Writes the project to another file, which it is from then on (its lock is taken first;
   // the old file's lock is let go once the new file is written).
   void SaveAs(const std::string& path);
   // Reads the file again, dropping every change and the history; the page shown stays when
   // the file still has it.
   void Reload();

private:
   PageState StateOf(std::size_t page) const;
   void Restore(std::size_t page, const PageState& state);
   // Puts a player at rect as shown: its place at the page's breakpoint, or its base place.
   void SetShownRect(project::Player& player, const RECT& rect);
   // Makes one step from before to the page's state now; false (no step) when they are the same.
   bool Commit(const char* label, PageState before);
   std::vector<project::PageData> Pages() const;
   void RestorePages(const std::vector<project::PageData>& pages);
   void CommitPages(const char* label, std::vector<project::PageData> before);
   void CheckPageName(const CString& fileName, const project::Page* besides) const;
   std::vector<BYTE> Bytes() const;

   std::string m_path;
   std::unique_ptr<project::ProjectLock> m_lock; // held while the project is open, as every changing command holds it
   project::Project m_project;
   std::size_t m_page = 0;
   EditHistory m_history;
   std::optional<PageState> m_gesture;
   bool m_new = false;
   std::vector<BYTE> m_saved;                 // what the file holds; empty for a project not yet written
   std::optional<std::vector<BYTE>> m_onDisk; // the file's bytes as read or written; none when there was no file
};

} // namespace design
