// Memory advice for a text buffer of many megabytes that is about to be written once.
//
// Such a buffer is fresh memory the kernel hands out page by page; asking for large pages up
// front makes its first touch cost a few faults instead of tens of thousands, so long texts
// cost in proportion to their length. Smaller buffers are left alone: the allocator recycles
// them already mapped.
#pragma once

#include <cstddef>

void AdviseLargeBuffer(void* data, std::size_t bytes);
