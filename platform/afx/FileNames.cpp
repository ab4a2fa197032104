/*
 * Converts names between raw file system bytes and text by one of two routes, chosen for the name
 * as a whole, so that the way back yields the same bytes.
 */
#include "platform/afx/FileNames.h"

#include <algorithm>

namespace {

constexpr wchar_t kFirstKeptByte = KeptByteCharacter(0x80);
constexpr wchar_t kLastKeptByte = KeptByteCharacter(0xFF);

bool IsKeptByte(wchar_t c)
{
   return c >= kFirstKeptByte && c <= kLastKeptByte;
}

} // namespace

CString FileNameFromBytes(std::string_view bytes)
{
   if (CString::IsUtf8(bytes))
      return CString::FromUtf8(bytes);
   // One bad byte puts the whole name on this route: valid UTF-8 sequences in it are kept byte by
   // byte too, so 61 C3 A9 FF becomes "a", U+DCC3, U+DCA9, U+DCFF.
   std::wstring kept;
   kept.reserve(bytes.size());
   for (const char b : bytes) {
      const auto byte = static_cast<unsigned char>(b);
      kept += byte < 0x80 ? static_cast<wchar_t>(byte) : KeptByteCharacter(byte);
   }
   return CString(std::move(kept));
}

std::string FileNameToBytes(const CString& name)
{
   const std::wstring& text = name.str();
   if (std::none_of(text.begin(), text.end(), IsKeptByte))
      return name.ToUtf8();
   std::string bytes;
   std::size_t run = 0; // start of the text not yet converted
   for (std::size_t i = 0; i < text.size(); ++i) {
      if (!IsKeptByte(text[i]))
         continue;
      bytes += CString(text.substr(run, i - run)).ToUtf8();
      // U+DCFF lies 0x7F past the first kept character, so it gives 0x80 + 0x7F = 0xFF.
      bytes += static_cast<char>(0x80 + (text[i] - kFirstKeptByte));
      run = i + 1;
   }
   bytes += CString(text.substr(run)).ToUtf8();
   return bytes;
}
