// CRC-32C by a table of 256 entries, one byte at a time: a project is small, so this is fast
// enough and needs no processor-specific instructions.
#include "host/project/Checksum.h"

#include <array>

namespace project {

namespace {

constexpr std::array<DWORD, 256> MakeTable()
{
   std::array<DWORD, 256> table{};
   for (DWORD i = 0; i < 256; ++i) {
      DWORD c = i;
      for (int bit = 0; bit < 8; ++bit)
         c = c & 1 ? (c >> 1) ^ 0x82F63B78u : c >> 1; // the reflected Castagnoli polynomial
      table[i] = c;
   }
   return table;
}

constexpr std::array<DWORD, 256> kTable = MakeTable();

} // namespace

DWORD Crc32c(const BYTE* data, std::size_t size, DWORD crc)
{
   crc = ~crc;
   for (std::size_t i = 0; i < size; ++i)
      crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
   return ~crc;
}

} // namespace project
