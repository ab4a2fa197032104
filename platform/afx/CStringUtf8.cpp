// CString's UTF-8 conversions, the text form of file names and command lines.
//
// Decoding is strict, as Unicode's well-formed byte sequences (Table 3-7) define it: no
// overlong forms, no surrogates, nothing above U+10FFFF, every continuation byte checked. Each
// ill-formed sequence becomes one U+FFFD following the "maximal subpart" practice: a valid
// start of a sequence and the continuation bytes that may follow it are replaced together, and
// the first byte that does not fit starts afresh, so an ASCII byte is never swallowed.
// Encoding copies runs of ASCII sixteen characters at a time, since generated markup is almost
// all ASCII and its conversion is on the publishing path.
#include "CString.h"

#include "LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Calls emit(character) for each decoded character; false when anything was replaced.
template <typename Emit> bool DecodeUtf8(std::string_view utf8, Emit emit)
{
   const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
   const std::size_t size = utf8.size();
   bool valid = true;
   std::size_t i = 0;
   while (i < size) {
      const unsigned char lead = bytes[i];
      if (lead < 0x80) {
         emit(static_cast<wchar_t>(lead));
         ++i;
         continue;
      }
      int following = 0;
      unsigned char low = 0x80, high = 0xBF; // the range of the first continuation byte
      char32_t code = 0;
      if (lead >= 0xC2 && lead <= 0xDF) {
         following = 1;
         code = lead & 0x1F;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
         following = 2;
         code = lead & 0x0F;
         if (lead == 0xE0)
            low = 0xA0; // below: overlong
         else if (lead == 0xED)
            high = 0x9F; // above: surrogates
      } else if (lead >= 0xF0 && lead <= 0xF4) {
         following = 3;
         code = lead & 0x07;
         if (lead == 0xF0)
            low = 0x90; // below: overlong
         else if (lead == 0xF4)
            high = 0x8F; // above: past U+10FFFF
      } else {
         // A continuation byte out of place, C0 and C1 (only overlong forms), F5 to FF.
         emit(kReplacement);
         valid = false;
         ++i;
         continue;
      }
      std::size_t next = i + 1;
      for (; following > 0 && next < size; --following, ++next) {
         const unsigned char byte = bytes[next];
         if (byte < low || byte > high)
            break;
         code = (code << 6) | (byte & 0x3F);
         low = 0x80;
         high = 0xBF;
      }
      if (following == 0) {
         emit(static_cast<wchar_t>(code));
      } else {
         emit(kReplacement);
         valid = false;
      }
      i = next;
   }
   return valid;
}

bool IsAscii(wchar_t ch)
{
   return static_cast<std::uint32_t>(ch) < 0x80;
}

// Bytes of one character in UTF-8; what cannot be encoded is written as U+FFFD (3 bytes).
std::size_t EncodedLength(wchar_t ch)
{
   const auto code = static_cast<std::uint32_t>(ch);
   if (code < 0x80)
      return 1;
   if (code < 0x800)
      return 2;
   if (code < 0x10000 || code > 0x10FFFF)
      return 3;
   return 4;
}

// Copies the ASCII characters that open text[0, count) and returns how many there were.
// Blocks go through local arrays: writing through a char pointer straight from the text would
// let the compiler assume the two overlap and copy one character at a time.
std::size_t CopyAscii(const wchar_t* text, std::size_t count, char* out)
{
   constexpr std::size_t kBlock = 16;
   std::size_t i = 0;
   for (; i + kBlock <= count; i += kBlock) {
      std::uint32_t wide[kBlock];
      std::memcpy(wide, text + i, sizeof wide);
      std::uint32_t any = 0;
      for (std::uint32_t ch : wide)
         any |= ch;
      if (any >= 0x80)
         break;
      char narrow[kBlock];
      for (std::size_t k = 0; k < kBlock; ++k)
         narrow[k] = static_cast<char>(wide[k]);
      std::memcpy(out + i, narrow, kBlock);
   }
   for (; i < count && IsAscii(text[i]); ++i)
      out[i] = static_cast<char>(text[i]);
   return i;
}

char* Encode(wchar_t ch, char* out)
{
   auto code = static_cast<std::uint32_t>(ch);
   if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      code = 0xFFFD;
   if (code < 0x80) {
      *out++ = static_cast<char>(code);
   } else if (code < 0x800) {
      *out++ = static_cast<char>(0xC0 | (code >> 6));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
   } else if (code < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (code >> 12));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
   } else {
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
   }
   return out;
}

} // namespace

CString CString::FromUtf8(std::string_view utf8)
{
   std::wstring text;
   text.reserve(utf8.size());
   DecodeUtf8(utf8, [&](wchar_t ch) { text.push_back(ch); });
   return CString(std::move(text));
}

bool CString::IsUtf8(std::string_view bytes)
{
   return DecodeUtf8(bytes, [](wchar_t) {});
}

std::string CString::ToUtf8() const
{
   const wchar_t* text = m_text.data();
   const std::size_t size = m_text.size();
   std::string out;
   // Sized for all-ASCII text; the first other character fixes the exact size. The text is
   // written through a small chunk, so the result's memory is touched once, never cleared first.
   out.reserve(size);
   AdviseLargeBuffer(out.data(), out.capacity());
   bool exact = false;
   constexpr std::size_t kChunk = 4096;
   char chunk[kChunk];
   std::size_t used = 0;
   std::size_t i = 0;
   while (i < size) {
      const std::size_t run = CopyAscii(text + i, std::min(size - i, kChunk - used), chunk + used);
      i += run;
      used += run;
      if (i < size && !IsAscii(text[i])) {
         if (!exact) {
            std::size_t rest = 0;
            for (std::size_t k = i; k < size; ++k)
               rest += EncodedLength(text[k]);
            out.reserve(out.size() + used + rest);
            AdviseLargeBuffer(out.data(), out.capacity());
            exact = true;
         }
         if (kChunk - used < 4) {
            out.append(chunk, used);
            used = 0;
         }
         used = static_cast<std::size_t>(Encode(text[i++], chunk + used) - chunk);
      }
      if (used == kChunk) {
         out.append(chunk, used);
         used = 0;
      }
   }
   out.append(chunk, used);
   return out;
}
