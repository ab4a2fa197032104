// The system code page of this platform: Windows-1252.
//
// Stands in for MultiByteToWideChar/WideCharToMultiByte with CP_ACP. Bytes 0x80 to 0x9F map
// to the typographic characters of Windows-1252; the five bytes it leaves undefined map to
// the C1 control of the same value, as Windows does.
#pragma once

// The characters of bytes 0x80 to 0x9F.
inline constexpr wchar_t kWindows1252HighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Inline: whole files go through it a byte at a time.
inline wchar_t Windows1252ToUnicode(unsigned char byte)
{
   if (byte >= 0x80 && byte < 0xA0)
      return kWindows1252HighHalf[byte - 0x80];
   return static_cast<wchar_t>(byte);
}
// The byte for a character, or '?' when the code page has none.
unsigned char UnicodeToWindows1252(wchar_t ch);
