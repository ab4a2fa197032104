#include "LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

void AdviseLargeBuffer(void* data, std::size_t bytes)
{
   constexpr std::size_t kLarge = std::size_t(8) << 20;
   if (bytes < kLarge)
      return;
   const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
   const auto start = reinterpret_cast<std::uintptr_t>(data);
   const std::uintptr_t first = (start + page - 1) / page * page;
   const std::uintptr_t last = (start + bytes) / page * page;
   if (last > first)
      ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

namespace {

void Prefault(std::stop_token stop, std::uintptr_t start, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
   constexpr std::size_t kStep = std::size_t(2) << 20; // a large page at a time
   const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
   const std::uintptr_t last = (start + bytes) / page * page;
   for (std::uintptr_t next = (start + page - 1) / page * page; next < last && !stop.stop_requested();) {
      const std::uintptr_t end = std::min(last, (next + kStep) / kStep * kStep);
      if (::madvise(reinterpret_cast<void*>(next), end - next, MADV_POPULATE_WRITE) != 0)
         return; // unsupported, or no memory to spare now: the writer takes its own faults
      next = end;
   }
#else
   (void)stop;
   (void)start;
   (void)bytes;
#endif
}

} // namespace

LargeBufferPrefault::LargeBufferPrefault(void* data, std::size_t bytes)
{
   // glibc's largest threshold for mapping a block on its own: smaller ones may be recycled.
   constexpr std::size_t kFresh = std::size_t(32) << 20;
   if (bytes <= kFresh)
      return;
   try {
      m_helper = std::jthread(Prefault, reinterpret_cast<std::uintptr_t>(data), bytes);
   } catch (const std::system_error&) {
      // No thread to spare: the writer takes the faults itself.
   }
}

LargeBufferPrefault::~LargeBufferPrefault() = default; // the helper is asked to stop and joined
