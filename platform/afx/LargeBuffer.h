// Memory advice for a text buffer of many megabytes that is about to be written once.
//
// Such a buffer is fresh memory the kernel hands out page by page; asking for large pages up
// front makes its first touch cost a few faults instead of tens of thousands, so long texts
// cost in proportion to their length. Smaller buffers are left alone: the allocator recycles
// them already mapped.
#pragma once

#include <cstddef>
#include <thread>

void AdviseLargeBuffer(void* data, std::size_t bytes);

// While one thread writes a buffer of more than 32 MB, a helper thread has the kernel map and
// clear all its pages ahead of the writer. Blocks that large always come fresh from the kernel
// (the allocator maps them on their own), and clearing them would otherwise stall the writer at
// every new page; clearing them in one sweep on another core costs the writer nothing. The
// helper only prefaults pages and never touches their contents; it stops when the object goes.
// Without a helper thread (or on a kernel without the advice) the writer takes the faults itself.
class LargeBufferPrefault {
public:
   LargeBufferPrefault(void* data, std::size_t bytes);
   ~LargeBufferPrefault();
   LargeBufferPrefault(const LargeBufferPrefault&) = delete;
   LargeBufferPrefault& operator=(const LargeBufferPrefault&) = delete;

private:
   std::jthread m_helper;
};
