// Memory for the JSON reader, kept between documents on each thread.
//
// The catalogue parses a map file again at every lookup its cache misses, one document after
// another. A fresh page costs more than parsing the text it holds (a 1 MB map touches about
// 12 MB: its tokens, the copy of its text, its nodes), so the memory a document lets go of is
// kept for the next one instead of going back to the system. Blocks come in power-of-two sizes;
// each thread keeps at most kJsonKeptBytes of them.
//
// What it earns (bench_icons, a 1 MB map, medians of 5, three runs): parsing, building and freeing
// a document takes 2.0-3.6 ms with the kept memory and 7.1-7.4 ms with plain new and delete;
// loading the map file 2.5-3.4 ms against 9.5-10.2 ms.
#pragma once

#include <cstddef>
#include <utility>

namespace icons {

inline constexpr std::size_t kJsonKeptBytes = std::size_t{32} << 20;

// At least bytes, aligned for any object type; given back with the same count of bytes.
void* JsonTakeMemory(std::size_t bytes);
void JsonGiveMemory(void* data, std::size_t bytes) noexcept;

// An owned block of the pool.
class JsonBuffer {
public:
   JsonBuffer() = default;
   explicit JsonBuffer(std::size_t bytes) : m_data(JsonTakeMemory(bytes)), m_bytes(bytes) {}
   ~JsonBuffer() { JsonGiveMemory(m_data, m_bytes); }
   JsonBuffer(JsonBuffer&& other) noexcept
       : m_data(std::exchange(other.m_data, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
   {
   }
   JsonBuffer& operator=(JsonBuffer&& other) noexcept
   {
      std::swap(m_data, other.m_data);
      std::swap(m_bytes, other.m_bytes);
      return *this;
   }

   template <class T> T* As() const { return static_cast<T*>(m_data); }

private:
   void* m_data = nullptr;
   std::size_t m_bytes = 0;
};

// A standard allocator on the pool, for the token arrays.
template <class T> struct JsonAllocator {
   using value_type = T;
   JsonAllocator() = default;
   template <class U> JsonAllocator(const JsonAllocator<U>&) noexcept {}
   T* allocate(std::size_t n) { return static_cast<T*>(JsonTakeMemory(n * sizeof(T))); }
   void deallocate(T* p, std::size_t n) noexcept { JsonGiveMemory(p, n * sizeof(T)); }
   template <class U> bool operator==(const JsonAllocator<U>&) const noexcept { return true; }
};

} // namespace icons
