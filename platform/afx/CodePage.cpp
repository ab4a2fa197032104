/*
 * Encodes by searching the decoding table itself, so both directions agree; U+20AC gives 0x80.
 */
#include "CodePage.h"

unsigned char UnicodeToWindows1252(wchar_t ch)
{
   if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
      return static_cast<unsigned char>(ch);
   for (int i = 0; i < 32; ++i)
      if (kWindows1252HighHalf[i] == ch)
         return static_cast<unsigned char>(0x80 + i);
   return '?';
}
