// Memory advice for a text buffer of many megabytes that is about to be written once.
//
// Such a buffer is fresh memory the kernel hands out page by page; asking for large pages up
// front makes its first touch cost a few faults instead of tens of thousands, so long texts
// cost in proportion to their length. Smaller buffers are left alone: the allocator recycles
// them already mapped.
//
// What it earns (bench_markup, 100,000 tracks, medians of 5, two runs): the markup takes 108-122 ms
// with the advice and 254-269 ms without; the markup and its UTF-8 page text 139-204 ms against
// 313-317 ms.
#pragma once

#include <cstddef>

void AdviseLargeBuffer(void* data, std::size_t bytes);
