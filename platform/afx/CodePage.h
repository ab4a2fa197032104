// The system code page of this platform: Windows-1252.
//
// Stands in for MultiByteToWideChar/WideCharToMultiByte with CP_ACP. Bytes 0x80 to 0x9F map
// to the typographic characters of Windows-1252; the five bytes it leaves undefined map to
// the C1 control of the same value, as Windows does.
#pragma once

wchar_t Windows1252ToUnicode(unsigned char byte);
// The byte for a character, or '?' when the code page has none.
unsigned char UnicodeToWindows1252(wchar_t ch);
