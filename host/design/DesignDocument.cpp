/*
 * Keeps one project open for editing and turns each designer action into a step that can be
 * undone. A change to players takes a PageState snapshot first, edits the live players, then hands
 * the snapshot to Commit, which records a step only if the page now differs; changes to the page
 * list do the same with a snapshot of all pages and CommitPages. Undo and Redo feed the recorded
 * snapshots to Restore or RestorePages, which reuse live objects where they can. Edits go to the
 * page at m_page, so that index must stay valid and must not change between a snapshot and its
 * commit. Saving compares the project's formatted bytes with those last saved, while a separate
 * copy of the file's bytes reveals changes made by other programs.
 */
#include "host/design/DesignDocument.h"

#include "host/design/PlayerGeometry.h"
#include "host/publish/PageLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace design {

namespace {

// lstat looks at the link itself, so a symbolic link whose target is missing still counts as
// existing and is not mistaken for a new project.
bool Exists(const std::string& path)
{
   struct stat st {};
   return ::lstat(path.c_str(), &st) == 0;
}

// The file's bytes as they are, whatever they hold; none when there is no such file.
std::optional<std::vector<BYTE>> BytesOnDisk(const std::string& path)
{
   // No file and an empty file are different answers: the first gives no value, the second an
   // empty vector. ChangedOnDisk relies on this to notice a file being created or removed.
   if (!Exists(path))
      return std::nullopt;
   std::ifstream in(path, std::ios::binary);
   if (!in)
      return std::vector<BYTE>(); // unreadable: never the bytes last seen
   return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

project::Project LoadOrNew(const ExtensionModule& module, const std::string& path)
{
   if (!Exists(path))
      return project::Project::New(module);
   project::Project p = project::Project::Load(module, path);
   // Page() indexes the page list without a check, so a project with no pages must be stopped
   // here.
   if (p.pages.empty())
      throw project::ProjectError(path + ": the project has no page to show");
   return p;
}

// Where the toolbar puts a new player: the first spot down the diagonal that no player's
// top-left corner takes, so a new player never hides exactly behind another.
POINT FreeSpot(const project::Page& page)
{
   constexpr int kStart = 20, kStep = 24;
   // Ends by itself, since n players can take at most n spots. With corners at (20,20) and
   // (44,44), the third try returns (68,68). Only an exact match of both coordinates counts as
   // taken.
   for (int k = 0;; ++k) {
      const POINT at{kStart + k * kStep, kStart + k * kStep};
      const bool taken = std::any_of(page.players.begin(), page.players.end(), [&](const auto& player) {
         return player->rect.left == at.x && player->rect.top == at.y;
      });
      if (!taken)
         return at;
   }
}

// Sets the base rectangle and tells the object in one go, so that the stored place and the live
// object do not drift apart.
void SetRect(project::Player& player, const RECT& rect)
{
   player.rect = rect;
   player.object->Move(&player.rect);
}

} // namespace

// Members are initialised in the order the class declares them: path, lock, project. The lock is
// therefore held before the file is read, and the later initialisers must use m_path because path
// has been moved from.
DesignDocument::DesignDocument(const ExtensionModule& module, std::string path)
    : m_path(std::move(path)), m_lock(std::make_unique<project::ProjectLock>(m_path)),
      m_project(LoadOrNew(module, m_path))
{
   m_onDisk = BytesOnDisk(m_path);
   m_new = !m_onDisk;
   // m_saved takes the project as it would be formatted now, not the raw file, so a file that is
   // merely laid out differently does not count as modified. For a new project it stays empty,
   // which IsModified reads as never saved.
   if (!m_new)
      m_saved = Bytes();
}

// An index past the end is ignored, which keeps m_page valid for Page().
void DesignDocument::SelectPage(std::size_t index)
{
   if (index < m_project.pages.size())
      m_page = index;
}

// Searches only the page shown. The pointer lasts only as long as that player object, so look the
// id up again after anything that may replace players, such as Undo.
project::Player* DesignDocument::Find(int id)
{
   for (const auto& player : Page().players)
      if (player->id == id)
         return player.get();
   return nullptr;
}

// An unknown id gives 0 by 0, which sets no lower limit.
SIZE DesignDocument::MinimumSize(int id)
{
   int width = 0, height = 0;
   if (project::Player* player = Find(id))
      player->object->GetMinimumSize(width, height);
   return SIZE{width, height};
}

RECT DesignDocument::ShownRect(const project::Player& player) const
{
   const project::Page& page = m_project.pages[m_page];
   const int breakpoint = page.currentBreakpoint;
   if (breakpoint < 0)
      return player.rect;
   // Every player's box is needed, not just this one's, because the layout places them in relation
   // to each other.
   std::vector<layout::Box> places;
   std::size_t index = 0;
   for (const auto& p : page.players) {
      if (p.get() == &player)
         index = places.size();
      places.push_back(layout::BoxOf(layout::PlaceAt(p->rect, p->places, breakpoint)));
   }
   // Covers a player that is not on this page: index is then still 0 and points at some other
   // player, or at nothing on an empty page.
   if (index >= places.size() || page.players[index].get() != &player)
      return player.rect;
   // The breakpoint's media block holds below its width.
   return layout::RectOf(layout::LayOut(places, breakpoint - 1LL)[index]);
}

// At the base width only the one rectangle changes. On a breakpoint the other players are pinned
// as well: if A and B have no place at 768 and A is dragged, A gets rect and B gets the place
// where it was shown. The next drag of A finds both places and changes only A's.
void DesignDocument::SetShownRect(project::Player& player, const RECT& rect)
{
   project::Page& page = Page();
   const int breakpoint = page.currentBreakpoint;
   if (breakpoint < 0) {
      SetRect(player, rect);
      return;
   }
   auto own = [breakpoint](project::Player& p) {
      return std::find_if(p.places.begin(), p.places.end(), [breakpoint](const layout::BreakpointPlace& place) {
         return place.breakpoint == breakpoint;
      });
   };
   // All shown places are read before any is written, because each place added changes the input
   // from which ShownRect lays out the others.
   std::vector<RECT> shown;
   for (const auto& p : page.players)
      shown.push_back(ShownRect(*p));
   for (std::size_t i = 0; i < page.players.size(); ++i) {
      project::Player& p = *page.players[i];
      const auto it = own(p);
      if (it == p.places.end())
         p.places.push_back({breakpoint, &p == &player ? rect : shown[i]});
      else if (&p == &player)
         it->rect = rect;
   }
   // Laid out again, since the layout may show the player somewhere other than rect. The object is
   // moved to where it appears, and player.rect, the base place, is left alone.
   RECT moved = ShownRect(player);
   player.object->Move(&moved);
}

int DesignDocument::Place()
{
   PageState before = StateOf(m_page);
   const project::Player& player = m_project.AddPlayer(Page(), {.at = FreeSpot(Page()), .size = {}, .like = nullptr});
   Commit("Place", std::move(before));
   return player.id;
}

// Ids not on the page are skipped. All rectangles are collected before the first move, because on
// a breakpoint moving one player can alter where the others are shown. One delta is worked out for
// the whole group, so the players keep their distances.
void DesignDocument::Nudge(const std::vector<int>& ids, int dx, int dy)
{
   std::vector<project::Player*> players;
   std::vector<RECT> rects;
   for (int id : ids)
      if (project::Player* player = Find(id)) {
         players.push_back(player);
         rects.push_back(ShownRect(*player));
      }
   if (players.empty())
      return;
   PageState before = StateOf(m_page);
   const POINT delta = GroupDelta(rects, dx, dy);
   for (std::size_t i = 0; i < players.size(); ++i)
      SetShownRect(*players[i], MovedRect(rects[i], delta.x, delta.y));
   Commit("Move", std::move(before));
}

// The snapshot does not say which page it belongs to, so the page shown must stay the same until
// EndGesture or CancelGesture. A second call replaces the first snapshot.
void DesignDocument::BeginGesture()
{
   m_gesture = StateOf(m_page);
}

// Records nothing itself; without BeginGesture before it and EndGesture after it, the change gets
// no undo step of its own.
void DesignDocument::SetRectLive(int id, const RECT& rect)
{
   if (project::Player* player = Find(id))
      SetShownRect(*player, AtLeast(rect, MinimumSize(id)));
}

void DesignDocument::EndGesture(const char* label)
{
   if (!m_gesture)
      return;
   // The gesture is cleared before the commit, so a second EndGesture finds nothing to do.
   PageState before = std::move(*m_gesture);
   m_gesture.reset();
   Commit(label, std::move(before));
}

void DesignDocument::CancelGesture()
{
   if (!m_gesture)
      return;
   Restore(m_page, *m_gesture);
   m_gesture.reset();
}

void DesignDocument::SetRects(const std::vector<std::pair<int, RECT>>& rects, const char* label)
{
   PageState before = StateOf(m_page);
   for (const auto& [id, rect] : rects)
      if (project::Player* player = Find(id))
         SetShownRect(*player, AtLeast(MovedRect(rect, 0, 0), MinimumSize(id)));
   Commit(label, std::move(before));
}

void DesignDocument::Delete(const std::vector<int>& ids)
{
   auto& players = Page().players;
   // The snapshot holds the players' data rather than pointers, so Undo can rebuild them after
   // their objects are gone.
   PageState before = StateOf(m_page);
   // What is erased is deleted through the module here.
   std::erase_if(players,
                 [&](const auto& player) { return std::find(ids.begin(), ids.end(), player->id) != ids.end(); });
   Commit("Delete", std::move(before));
}

// Follows the page's order, not that of ids, so pasting keeps the stacking. An id listed twice is
// copied once.
std::vector<project::PlayerData> DesignDocument::Copy(const std::vector<int>& ids) const
{
   std::vector<project::PlayerData> copied;
   for (const auto& player : m_project.pages[m_page].players)
      if (std::find(ids.begin(), ids.end(), player->id) != ids.end())
         copied.push_back(project::PlayerToData(*player));
   return copied;
}

std::vector<int> DesignDocument::Paste(const std::vector<project::PlayerData>& copied, POINT offset, const char* label)
{
   std::vector<int> ids;
   if (copied.empty())
      return ids;
   PageState before = StateOf(m_page);
   for (const project::PlayerData& data : copied) {
      // The original may be gone (cut, or on a page since removed): the copy is made from what
      // was copied, as loading would make it, and placed as Insert places a player like it.
      const std::unique_ptr<project::Player> original =
          project::PlayerFromData(Module(), data, Page().currentBreakpoint, "the player copied");
      const RECT at = MovedRect(data.rect, offset.x, offset.y);
      const project::Player& player = m_project.AddPlayer(
          Page(), {.at = POINT{at.left, at.top}, .size = SIZE{RectWidth(at), RectHeight(at)}, .like = original.get()});
      ids.push_back(player.id);
   }
   Commit(label, std::move(before));
   return ids;
}

void DesignDocument::BringToFront(const std::vector<int>& ids)
{
   auto& players = Page().players;
   PageState before = StateOf(m_page);
   // The partition puts players for which the test is true first, here those not chosen, and keeps
   // the order within each group. With 1, 2, 3, 4 and ids {4, 2} the result is 1, 3, 2, 4.
   std::stable_partition(players.begin(), players.end(), [&](const auto& player) {
      return std::find(ids.begin(), ids.end(), player->id) == ids.end();
   });
   Commit("Order", std::move(before));
}

void DesignDocument::SendToBack(const std::vector<int>& ids)
{
   auto& players = Page().players;
   PageState before = StateOf(m_page);
   // The opposite test: the same ids {4, 2} give 2, 4, 1, 3.
   std::stable_partition(players.begin(), players.end(), [&](const auto& player) {
      return std::find(ids.begin(), ids.end(), player->id) != ids.end();
   });
   Commit("Order", std::move(before));
}

void DesignDocument::CheckPageName(const CString& fileName, const project::Page* besides) const
{
   if (const std::string problem = m_project.NewPageNameProblem(fileName.ToUtf8(), besides); !problem.empty())
      throw project::ProjectError(problem);
}

void DesignDocument::AddPage(const CString& fileName, const CString& title)
{
   // Checked before anything is touched, so a refused name leaves the project and the history as
   // they were.
   CheckPageName(fileName, nullptr);
   std::vector<project::PageData> before = Pages();
   project::Page page;
   page.fileName = fileName;
   page.title = title;
   m_project.pages.push_back(std::move(page));
   // Set before CommitPages, which records m_page as the page to show when the step is undone or
   // redone.
   m_page = m_project.pages.size() - 1;
   CommitPages("Add page", std::move(before));
}

void DesignDocument::RenamePage(std::size_t index, const CString& fileName)
{
   if (index >= m_project.pages.size())
      return;
   CheckPageName(fileName, &m_project.pages[index]);
   // An unchanged name makes no step and does not switch the page shown.
   if (m_project.pages[index].fileName == fileName)
      return;
   std::vector<project::PageData> before = Pages();
   m_project.pages[index].fileName = fileName;
   m_page = index;
   CommitPages("Rename page", std::move(before));
}

void DesignDocument::RemovePage(std::size_t index)
{
   if (index >= m_project.pages.size())
      return;
   if (m_project.pages.size() == 1)
      throw project::ProjectError("the last page of a project cannot be removed");
   std::vector<project::PageData> before = Pages();
   m_project.pages.erase(m_project.pages.begin() + static_cast<std::ptrdiff_t>(index));
   // Shows the page that moved into the gap, or the new last one: of three pages, removing index 0
   // shows index 0, and removing index 2 shows index 1.
   m_page = std::min(index, m_project.pages.size() - 1);
   CommitPages("Remove page", std::move(before));
}

// The snapshot is taken before the dialog opens, so its changes and any growth to the minimum size
// become one step. The player is looked up again afterwards instead of trusting the earlier
// pointer.
bool DesignDocument::EditProperties(int id, HWND parent)
{
   project::Player* player = Find(id);
   if (!player)
      return false;
   PageState before = StateOf(m_page);
   player->object->Properties(parent);
   // A new layout or cover size can ask for more room than the player has.
   if (project::Player* still = Find(id))
      SetRect(*still, AtLeast(still->rect, MinimumSize(id)));
   return Commit("Properties", std::move(before));
}

void DesignDocument::SwitchBreakpoint(int breakpoint)
{
   PageState before = StateOf(m_page);
   // The qualifier is needed, because inside the class the member of the same name hides this
   // function.
   project::SwitchBreakpoint(Page(), breakpoint);
   Commit("Breakpoint", std::move(before));
}

std::optional<std::size_t> DesignDocument::Undo()
{
   const Edit* edit = m_history.Undo();
   if (!edit)
      return std::nullopt;
   if (edit->pageList)
      RestorePages(edit->pagesBefore);
   else
      Restore(edit->page, edit->before);
   // The recorded page may no longer exist. Undoing the addition of a third page finds edit->page
   // at 2 with two pages left, so index 1 is shown.
   m_page = std::min(edit->page, m_project.pages.size() - 1);
   return m_page;
}

std::optional<std::size_t> DesignDocument::Redo()
{
   const Edit* edit = m_history.Redo();
   if (!edit)
      return std::nullopt;
   // Mirrors Undo, but applies the state after the step.
   if (edit->pageList)
      RestorePages(edit->pagesAfter);
   else
      Restore(edit->page, edit->after);
   m_page = std::min(edit->page, m_project.pages.size() - 1);
   return m_page;
}

// Compares the whole formatted project, so edits that were undone again leave it unmodified. Each
// call formats everything.
bool DesignDocument::IsModified() const
{
   return m_saved.empty() || Bytes() != m_saved;
}

// Reads the file on each call. For a project not yet written, both sides hold no value until some
// program creates the file.
bool DesignDocument::ChangedOnDisk() const
{
   return BytesOnDisk(m_path) != m_onDisk;
}

bool DesignDocument::Save()
{
   if (!IsModified())
      return false;
   // Does not ask ChangedOnDisk; that is up to the caller. If the write throws, m_saved keeps its
   // old value and the project still counts as modified.
   m_project.Save(*m_lock);
   m_saved = Bytes();
   // Holds only as long as the project's Save writes exactly the bytes that FormatProject returns;
   // otherwise ChangedOnDisk would report a change after every save.
   m_onDisk = m_saved;
   m_new = false;
   return true;
}

void DesignDocument::SaveAs(const std::string& path)
{
   auto lock = std::make_unique<project::ProjectLock>(path);
   m_project.Save(*lock);
   // Lock and path are replaced only after the write has succeeded, so a failure leaves the
   // document tied to its old file with the old lock still held.
   m_lock = std::move(lock);
   m_path = path;
   m_saved = Bytes();
   m_onDisk = m_saved;
   m_new = false;
}

void DesignDocument::Reload()
{
   // Loaded into a local first, so a file that cannot be read or has no pages leaves the open
   // project and its history untouched.
   project::Project loaded = project::Project::Load(Module(), m_path);
   if (loaded.pages.empty())
      throw project::ProjectError(m_path + ": the project has no page to show");
   m_project = std::move(loaded);
   m_page = std::min(m_page, m_project.pages.size() - 1);
   // Recorded steps and a running gesture describe the project just dropped and must not be
   // applied to the one loaded.
   m_history = EditHistory();
   m_gesture.reset();
   m_saved = Bytes();
   m_onDisk = BytesOnDisk(m_path);
   m_new = false;
}

PageState DesignDocument::StateOf(std::size_t page) const
{
   const project::Page& p = m_project.pages[page];
   PageState state{p.currentBreakpoint, p.breakpoints, {}};
   for (const auto& player : p.players)
      state.players.push_back(project::PlayerToData(*player));
   return state;
}

void DesignDocument::Restore(std::size_t page, const PageState& state)
{
   project::Page& p = m_project.pages[page];
   // A player whose record is unchanged keeps its object (a move is undone with Move); any
   // other is made anew from its record, as loading makes it. After a breakpoint switch every
   // object is made anew, since the breakpoint an object is on is not in its record.
   const bool sameBreakpoint = p.currentBreakpoint == state.currentBreakpoint;
   std::vector<std::unique_ptr<project::Player>> players;
   for (const project::PlayerData& data : state.players) {
      // Players already moved into the new list leave null pointers behind in the old one, hence
      // the null test before the id is read.
      auto live = std::find_if(p.players.begin(), p.players.end(),
                               [&](const auto& player) { return player && player->id == data.id; });
      if (sameBreakpoint && live != p.players.end() && (*live)->name == data.name &&
          project::StoreRecord(*(*live)->object) == data.record) {
         // The order of the new list comes from the state, so undoing a change of stacking needs
         // only this loop.
         SetRect(**live, data.rect);
         (*live)->places = data.places;
         players.push_back(std::move(*live));
      } else {
         players.push_back(project::PlayerFromData(Module(), data, state.currentBreakpoint,
                                                   m_path + ": page " + std::to_string(page + 1) + ", player id " +
                                                       std::to_string(data.id)));
      }
   }
   p.currentBreakpoint = state.currentBreakpoint;
   p.breakpoints = state.breakpoints;
   // What is left in the old list is deleted through the module here.
   p.players = std::move(players);
}

// Must be called with the same m_page that before was taken from, since the new state is read from
// there.
bool DesignDocument::Commit(const char* label, PageState before)
{
   PageState after = StateOf(m_page);
   if (SameState(before, after))
      return false;
   m_history.Push(Edit{label, m_page, std::move(before), std::move(after), false, {}, {}});
   return true;
}

std::vector<project::PageData> DesignDocument::Pages() const
{
   return m_project.ToData().pages;
}

void DesignDocument::RestorePages(const std::vector<project::PageData>& pages)
{
   // A page that is as it was keeps its objects; any other is made anew from its data.
   std::vector<project::Page> restored;
   for (std::size_t i = 0; i < pages.size(); ++i) {
      const project::PageData& data = pages[i];
      // Pages are matched by file name, and a matched page is taken out of the old list so it
      // cannot be used twice. Undoing a rename finds no match, so that page starts empty and
      // Restore builds its players anew.
      auto live = std::find_if(m_project.pages.begin(), m_project.pages.end(),
                               [&](const project::Page& page) { return page.fileName == data.fileName; });
      project::Page page;
      if (live != m_project.pages.end()) {
         page = std::move(*live);
         m_project.pages.erase(live);
      }
      page.fileName = data.fileName;
      page.title = data.title;
      page.later = data.later;
      restored.push_back(std::move(page));
   }
   m_project.pages = std::move(restored);
   // A second pass, because Restore works on m_project.pages by index and so needs the finished
   // list in place.
   for (std::size_t i = 0; i < pages.size(); ++i) {
      const project::PageData& data = pages[i];
      PageState state{data.currentBreakpoint, data.breakpoints, data.players};
      Restore(i, state);
   }
}

// Makes a step without comparing, so callers must return early when nothing changes. The list
// after the change is read here, so the change must already be made.
void DesignDocument::CommitPages(const char* label, std::vector<project::PageData> before)
{
   Edit edit{label, m_page, {}, {}, true, std::move(before), Pages()};
   m_history.Push(std::move(edit));
}

std::vector<BYTE> DesignDocument::Bytes() const
{
   return project::FormatProject(m_project.ToData());
}

} // namespace design
