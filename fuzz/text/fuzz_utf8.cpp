// Arbitrary bytes as UTF-8. What decoding may never do: lose, add or move an ASCII byte (a bad
// sequence that swallowed the "|" or "/" after it would change what a field means), produce a
// character that is no Unicode scalar value, or change well-formed text on the way back.
#include "platform/afx/CString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
   const std::string_view bytes(reinterpret_cast<const char*>(data), size);
   const CString text = CString::FromUtf8(bytes);

   std::string asciiIn, asciiOut;
   for (char c : bytes)
      if (static_cast<unsigned char>(c) < 0x80)
         asciiIn += c;
   bool replaced = false;
   for (wchar_t ch : text.str()) {
      const auto code = static_cast<std::uint32_t>(ch);
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
         std::abort();
      if (code < 0x80)
         asciiOut += static_cast<char>(code);
      replaced = replaced || code == 0xFFFD;
   }
   if (asciiIn != asciiOut)
      std::abort();
   // Every byte becomes at most one character.
   if (text.str().size() > size)
      std::abort();

   const bool valid = CString::IsUtf8(bytes);
   if (valid && text.ToUtf8() != bytes)
      std::abort();
   if (!valid && !replaced)
      std::abort();
   // Decoded text is always well formed, and encodes and decodes to itself.
   const std::string again = text.ToUtf8();
   if (!CString::IsUtf8(again) || CString::FromUtf8(again) != text)
      std::abort();
   return 0;
}
