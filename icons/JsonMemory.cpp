/*
 * Hands out raw memory by rounded size and parks returned blocks in a list for reuse.
 * JsonTakeMemory and JsonGiveMemory round the caller's byte count the same way, so a block is
 * filed under the size it was allocated with. The lists are per thread and need no lock; a block
 * given back on another thread joins that thread's list.
 */
#include "icons/JsonMemory.h"

#include <bit>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PLURA_POISON(data, bytes) ASAN_POISON_MEMORY_REGION(data, bytes)
#define PLURA_UNPOISON(data, bytes) ASAN_UNPOISON_MEMORY_REGION(data, bytes)
#else
#define PLURA_POISON(data, bytes) ((void)(data), (void)(bytes))
#define PLURA_UNPOISON(data, bytes) ((void)(data), (void)(bytes))
#endif

namespace icons {

namespace {

constexpr std::size_t kSmallest = 4096;

std::size_t BlockSize(std::size_t bytes)
{
   // 5000 and 8000 bytes both become 8192, so either can reuse the other's block; 0 to 4096 become
   // 4096.
   return bytes <= kSmallest ? kSmallest : std::bit_ceil(bytes);
}

// Set once the thread's kept blocks are gone: memory given back later, by objects that outlive
// them (statics of the main thread), is freed at once.
thread_local bool t_blocksGone = false;

// The kept blocks of one thread, oldest first. A few dozen at most, so a list does.
class KeptBlocks {
public:
   ~KeptBlocks()
   {
      for (const Block& block : m_blocks) {
         PLURA_UNPOISON(block.data, block.size);
         ::operator delete(block.data);
      }
      t_blocksGone = true;
   }

   void* Take(std::size_t size)
   {
      for (std::size_t i = m_blocks.size(); i-- > 0;) {
         if (m_blocks[i].size != size)
            continue;
         void* data = m_blocks[i].data;
         m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(i));
         m_kept -= size;
         PLURA_UNPOISON(data, size);
         return data;
      }
      return ::operator new(size);
   }

   void Give(void* data, std::size_t size) noexcept
   {
      if (size > kJsonKeptBytes) {
         ::operator delete(data);
         return;
      }
      try {
         // Here size is within the limit and an empty list means m_kept is 0, so front() always
         // has a block. With 30 MB kept, giving 4 MB drops the oldest until at most 28 MB remain.
         while (m_kept + size > kJsonKeptBytes) {
            PLURA_UNPOISON(m_blocks.front().data, m_blocks.front().size);
            ::operator delete(m_blocks.front().data);
            m_kept -= m_blocks.front().size;
            m_blocks.erase(m_blocks.begin());
         }
         // Growing the list may throw; m_kept is raised only afterwards, so it still matches the
         // list.
         m_blocks.push_back({data, size});
      } catch (const std::bad_alloc&) {
         ::operator delete(data);
         return;
      }
      m_kept += size;
      PLURA_POISON(data, size);
   }

private:
   struct Block {
      void* data;
      std::size_t size;
   };
   std::vector<Block> m_blocks;
   std::size_t m_kept = 0;
};

KeptBlocks& ThisThreadsBlocks()
{
   thread_local KeptBlocks blocks;
   return blocks;
}

} // namespace

void* JsonTakeMemory(std::size_t bytes)
{
   const std::size_t size = BlockSize(bytes);
   return t_blocksGone ? ::operator new(size) : ThisThreadsBlocks().Take(size);
}

void JsonGiveMemory(void* data, std::size_t bytes) noexcept
{
   // A default-made or moved-from JsonBuffer passes null from its destructor.
   if (!data)
      return;
   if (t_blocksGone)
      ::operator delete(data);
   else
      ThisThreadsBlocks().Give(data, BlockSize(bytes));
}

} // namespace icons
