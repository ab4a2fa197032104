// CRC-32C (Castagnoli), the check the project file stores after each section and player.
//
// A CRC of this width detects every burst of up to 32 flipped bits in a part, so any damage
// to a single byte is always found; longer damage goes unseen about once in four billion.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstddef>

namespace project {

// The CRC of data, continuing from crc (the result of an earlier call, or 0 to start).
DWORD Crc32c(const BYTE* data, std::size_t size, DWORD crc = 0);

} // namespace project
