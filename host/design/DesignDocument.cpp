#include "host/design/DesignDocument.h"

#include "host/design/PlayerGeometry.h"
#include "host/publish/PageLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace design {

namespace {

bool Exists(const std::string& path)
{
   struct stat st {};
   return ::lstat(path.c_str(), &st) == 0;
}

// The file's bytes as they are, whatever they hold; none when there is no such file.
std::optional<std::vector<BYTE>> BytesOnDisk(const std::string& path)
{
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
   if (p.pages.empty())
      throw project::ProjectError(path + ": the project has no page to show");
   return p;
}

// Where the toolbar puts a new player: the first spot down the diagonal that no player's
// top-left corner takes, so a new player never hides exactly behind another.
POINT FreeSpot(const project::Page& page)
{
   constexpr int kStart = 20, kStep = 24;
   for (int k = 0;; ++k) {
      const POINT at{kStart + k * kStep, kStart + k * kStep};
      const bool taken = std::any_of(page.players.begin(), page.players.end(), [&](const auto& player) {
         return player->rect.left == at.x && player->rect.top == at.y;
      });
      if (!taken)
         return at;
   }
}

void SetRect(project::Player& player, const RECT& rect)
{
   player.rect = rect;
   player.object->Move(&player.rect);
}

} // namespace

DesignDocument::DesignDocument(const ExtensionModule& module, std::string path)
    : m_path(std::move(path)), m_lock(std::make_unique<project::ProjectLock>(m_path)),
      m_project(LoadOrNew(module, m_path))
{
   m_onDisk = BytesOnDisk(m_path);
   m_new = !m_onDisk;
   if (!m_new)
      m_saved = Bytes();
}

void DesignDocument::SelectPage(std::size_t index)
{
   if (index < m_project.pages.size())
      m_page = index;
}

project::Player* DesignDocument::Find(int id)
{
   for (const auto& player : Page().players)
      if (player->id == id)
         return player.get();
   return nullptr;
}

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
   std::vector<layout::Box> places;
   std::size_t index = 0;
   for (const auto& p : page.players) {
      if (p.get() == &player)
         index = places.size();
      places.push_back(layout::BoxOf(layout::PlaceAt(p->rect, p->places, breakpoint)));
   }
   if (index >= places.size() || page.players[index].get() != &player)
      return player.rect;
   // The breakpoint's media block holds below its width.
   return layout::RectOf(layout::LayOut(places, breakpoint - 1LL)[index]);
}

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

void DesignDocument::Nudge(int id, int dx, int dy)
{
   project::Player* player = Find(id);
   if (!player)
      return;
   PageState before = StateOf(m_page);
   SetShownRect(*player, MovedRect(ShownRect(*player), dx, dy));
   Commit("Move", std::move(before));
}

void DesignDocument::BeginGesture()
{
   m_gesture = StateOf(m_page);
}

void DesignDocument::SetRectLive(int id, const RECT& rect)
{
   if (project::Player* player = Find(id))
      SetShownRect(*player, AtLeast(rect, MinimumSize(id)));
}

void DesignDocument::EndGesture(const char* label)
{
   if (!m_gesture)
      return;
   PageState before = std::move(*m_gesture);
   m_gesture.reset();
   Commit(label, std::move(before));
}

void DesignDocument::Delete(int id)
{
   auto& players = Page().players;
   const auto it = std::find_if(players.begin(), players.end(), [id](const auto& player) { return player->id == id; });
   if (it == players.end())
      return;
   PageState before = StateOf(m_page);
   players.erase(it);
   Commit("Delete", std::move(before));
}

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
   project::SwitchBreakpoint(Page(), breakpoint);
   Commit("Breakpoint", std::move(before));
}

std::optional<std::size_t> DesignDocument::Undo()
{
   const Edit* edit = m_history.Undo();
   if (!edit)
      return std::nullopt;
   Restore(edit->page, edit->before);
   m_page = edit->page;
   return edit->page;
}

std::optional<std::size_t> DesignDocument::Redo()
{
   const Edit* edit = m_history.Redo();
   if (!edit)
      return std::nullopt;
   Restore(edit->page, edit->after);
   m_page = edit->page;
   return edit->page;
}

bool DesignDocument::IsModified() const
{
   return m_saved.empty() || Bytes() != m_saved;
}

bool DesignDocument::ChangedOnDisk() const
{
   return BytesOnDisk(m_path) != m_onDisk;
}

bool DesignDocument::Save()
{
   if (!IsModified())
      return false;
   m_project.Save(*m_lock);
   m_saved = Bytes();
   m_onDisk = m_saved;
   m_new = false;
   return true;
}

void DesignDocument::SaveAs(const std::string& path)
{
   auto lock = std::make_unique<project::ProjectLock>(path);
   m_project.Save(*lock);
   m_lock = std::move(lock);
   m_path = path;
   m_saved = Bytes();
   m_onDisk = m_saved;
   m_new = false;
}

void DesignDocument::Reload()
{
   project::Project loaded = project::Project::Load(Module(), m_path);
   if (loaded.pages.empty())
      throw project::ProjectError(m_path + ": the project has no page to show");
   m_project = std::move(loaded);
   m_page = std::min(m_page, m_project.pages.size() - 1);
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
      auto live = std::find_if(p.players.begin(), p.players.end(),
                               [&](const auto& player) { return player && player->id == data.id; });
      if (sameBreakpoint && live != p.players.end() && (*live)->name == data.name &&
          project::StoreRecord(*(*live)->object) == data.record) {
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

bool DesignDocument::Commit(const char* label, PageState before)
{
   PageState after = StateOf(m_page);
   if (SameState(before, after))
      return false;
   m_history.Push(Edit{label, m_page, std::move(before), std::move(after)});
   return true;
}

std::vector<BYTE> DesignDocument::Bytes() const
{
   return project::FormatProject(m_project.ToData());
}

} // namespace design
