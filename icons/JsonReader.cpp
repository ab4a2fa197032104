// The JSON reader: tokenizer, tree builder, file loading and entity decoding.
//
// Sections: node and document; tokenizer; tree builder; entity decoding.
#include "icons/JsonReader.h"

#include "platform/afx/CodePage.h"
#include "platform/afx/FileNames.h"
#include "platform/afx/RegularFile.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace icons {

namespace {

// Token fields are 32-bit; a text too long for them is refused rather than misread.
constexpr std::size_t kLongestText = 0x7FFFFFF0u;

// The nodes a document's block holds: 4 KB, 8 KB, ... up to 256 KB, so that a small tree stays
// small and a large one costs few blocks.
std::size_t BlockCapacity(std::size_t block)
{
   const std::size_t bytes = block < 6 ? std::size_t{4096} << block : std::size_t{256} * 1024;
   return bytes / sizeof(CJsonNode);
}

} // namespace

// ---- Node and document --------------------------------------------------------------------

CString CJsonNode::GetDecodedValue() const
{
   return DecodeEntities(m_Value);
}

CJsonNode* CJsonNode::GetChild(int index) const
{
   if (index < 0)
      return nullptr;
   CJsonNode* child = m_Children.first;
   for (; child && index > 0; --index)
      child = child->m_NextSibling;
   return child;
}

void CJsonDocument::Reset()
{
   m_Root.m_Children = {};
   m_Root.m_ChildCursor = nullptr;
   for (std::size_t b = 0; b < m_Blocks.size(); ++b) {
      const std::size_t used = b + 1 < m_Blocks.size() ? BlockCapacity(b) : m_UsedInLastBlock;
      CJsonNode* nodes = m_Blocks[b].As<CJsonNode>();
      for (std::size_t i = 0; i < used; ++i)
         nodes[i].~CJsonNode();
   }
   m_Blocks.clear();
   m_UsedInLastBlock = 0;
   m_Root.m_Name.Empty();
   m_Root.m_Value.Empty();
   m_Text = JsonBuffer();
}

CJsonNode* CJsonDocument::AddChild(CJsonNode& parent, const wchar_t* name)
{
   if (m_Blocks.empty() || m_UsedInLastBlock == BlockCapacity(m_Blocks.size() - 1)) {
      const std::size_t capacity = BlockCapacity(m_Blocks.size());
      m_Blocks.emplace_back(capacity * sizeof(CJsonNode));
      m_UsedInLastBlock = 0;
   }
   CJsonNode* child = new (m_Blocks.back().As<CJsonNode>() + m_UsedInLastBlock) CJsonNode;
   ++m_UsedInLastBlock;
   if (name && *name)
      child->m_Name = name;
   CJsonChildList& children = parent.m_Children;
   (children.last ? children.last->m_NextSibling : children.first) = child;
   children.last = child;
   ++children.count;
   return child;
}

CJsonNode* CJsonDocument::GetFirstChild(CJsonNode& node)
{
   node.m_ChildCursor = node.m_Children.first;
   return GetNextChild(node);
}

CJsonNode* CJsonDocument::GetNextChild(CJsonNode& node)
{
   CJsonNode* child = node.m_ChildCursor;
   if (child)
      node.m_ChildCursor = child->m_NextSibling;
   return child;
}

int CJsonDocument::LoadFile(const wchar_t* path)
{
   if (!path)
      return JsonInvalid;
   RegularFile file(FileNameToBytes(path));
   if (!file.IsOpen())
      return JsonInvalid;
   // Read whole into memory of the pool, into one buffer of the file's size. Only the text up to
   // the first zero byte counts, and no more than kLongestText of it, so a larger file (a sparse
   // one may claim any size) is read no further than that. The buffer grows only for a file that
   // grows while it is read.
   constexpr std::size_t kMostRead = kLongestText + 1;
   std::size_t capacity = std::min(file.Size(), kMostRead - 1) + 1;
   JsonBuffer buffer(capacity);
   std::size_t count = 0;
   while (true) {
      const std::ptrdiff_t n = file.Read(buffer.As<char>() + count, capacity - count);
      if (n < 0)
         return JsonInvalid;
      count += static_cast<std::size_t>(n);
      if (count < capacity || capacity == kMostRead)
         break;
      const std::size_t larger = std::min(capacity * 2, kMostRead);
      JsonBuffer grown(larger);
      std::memcpy(grown.As<char>(), buffer.As<char>(), count);
      buffer = std::move(grown);
      capacity = larger;
   }
   const std::string_view bytes(buffer.As<char>(), count);
   // The conversion takes the buffer up to its first zero byte, straight into the document's
   // own copy of the text.
   const std::size_t length = std::min(bytes.find('\0'), bytes.size());
   if (length > kLongestText) {
      Reset();
      return JsonInvalid;
   }
   JsonBuffer text((length + 1) * sizeof(wchar_t));
   wchar_t* chars = text.As<wchar_t>();
   for (std::size_t i = 0; i < length; ++i)
      chars[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
   chars[length] = L'\0';
   buffer = JsonBuffer(); // the file's bytes are not needed while the text is parsed
   return ParseOwnText(std::move(text), length);
}

int CJsonDocument::Parse(const wchar_t* text)
{
   if (!text)
      text = L"";
   const std::size_t length = std::char_traits<wchar_t>::length(text);
   if (length > kLongestText) {
      Reset();
      return JsonInvalid;
   }
   // Copied before the reset, because the text may be a value of this very document.
   JsonBuffer copy((length + 1) * sizeof(wchar_t));
   std::char_traits<wchar_t>::copy(copy.As<wchar_t>(), text, length + 1);
   return ParseOwnText(std::move(copy), length);
}

int CJsonDocument::ParseOwnText(JsonBuffer text, std::size_t length)
{
   JsonTokens tokens;
   const int result = TokenizeJson(text.As<wchar_t>(), length, tokens);
   Reset();
   if (result != JsonSuccess)
      return result;
   m_Text = std::move(text);
   m_Root.m_Name.Refer(L"JSON", 4);
   BuildJsonTree(m_Text.As<wchar_t>(), tokens, *this);
   return JsonSuccess;
}

// ---- Tokenizer ----------------------------------------------------------------------------

namespace {

bool IsHexDigit(wchar_t c)
{
   return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

bool IsBlank(wchar_t c)
{
   return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r';
}

// The first position from q on that holds a quote or a backslash, or L. Strings are most of an
// icon map's text: with SSE2 (every x86-64), four 32-bit characters are tested at once.
std::int32_t SkipStringText(const wchar_t* text, std::int32_t q, std::int32_t L)
{
#if defined(__SSE2__)
   if constexpr (sizeof(wchar_t) == 4) {
      const __m128i quote = _mm_set1_epi32(L'"');
      const __m128i backslash = _mm_set1_epi32(L'\\');
      for (; q + 4 <= L; q += 4) {
         const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + q));
         const int hits =
             _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(chars, quote), _mm_cmpeq_epi32(chars, backslash)));
         if (hits != 0)
            return q + __builtin_ctz(static_cast<unsigned>(hits)) / 4;
      }
   }
#endif
   while (q < L && text[q] != L'"' && text[q] != L'\\')
      ++q;
   return q;
}

bool IsOpen(const JsonToken& token)
{
   return token.Start != -1 && token.End == -1;
}

// Finds, for a closing bracket met while no container is open, the token at the top of the
// last token's chain of Parent links. Walking the chain afresh at each such bracket could cost
// time quadratic in the input, so each walk leaves shortcuts behind: skip[i] names a token
// further up i's chain with only closed tokens between them. Tokens only ever go from open to
// closed, so a shortcut never becomes wrong.
class OpenTokenFinder {
public:
   explicit OpenTokenFinder(JsonTokens& tokens) : m_tokens(tokens) {}

   // The first open token at or above from, or the top of the chain when none is open.
   std::int32_t Find(std::int32_t from)
   {
      // Tokens made since the last walk start without a shortcut.
      while (m_skip.size() < m_tokens.size())
         m_skip.push_back(static_cast<std::int32_t>(m_skip.size()));
      std::int32_t at = from;
      m_visited.clear();
      while (!IsOpen(m_tokens[at]) && m_tokens[at].Parent != -1) {
         m_visited.push_back(at);
         at = m_skip[at] != at ? m_skip[at] : m_tokens[at].Parent;
      }
      for (std::int32_t v : m_visited)
         m_skip[v] = at;
      return at;
   }

private:
   JsonTokens& m_tokens;
   std::vector<std::int32_t> m_skip;
   std::vector<std::int32_t> m_visited;
};

} // namespace

namespace {

// One pass over the text, a step per kind of token. The steps are inlined into the scan: called
// apart, adding a token alone was a quarter of the tokenizer's time.
class Tokenizer {
public:
   Tokenizer(const wchar_t* text, std::int32_t length, JsonTokens& tokens)
       : m_text(text), m_length(length), m_tokens(tokens), m_finder(tokens)
   {
   }

   int Run()
   {
      for (std::int32_t p = 0; p < m_length; ++p) {
         wchar_t c = m_text[p];
         // A run of blanks (indentation, the space after a colon) is passed over here: one by one
         // through the switch below, they cost a mispredicted jump each.
         if (IsBlank(c)) {
            while (++p < m_length && IsBlank(m_text[p])) {
            }
            if (p == m_length)
               break;
            c = m_text[p];
         }
         bool valid = true;
         switch (c) {
         case L'{':
         case L'[':
            Open(c == L'{' ? JsonTokenObject : JsonTokenArray, p);
            break;
         case L'}':
         case L']':
            valid = Close(c == L'}' ? JsonTokenObject : JsonTokenArray, p);
            break;
         case L'"':
            valid = String(p);
            break;
         case L':':
            m_super = m_next - 1;
            break;
         case L',':
            if (m_super != -1 && m_tokens[m_super].Type != JsonTokenObject && m_tokens[m_super].Type != JsonTokenArray)
               m_super = m_tokens[m_super].Parent;
            break;
         case L'/':
            Comment(p);
            break;
         default: // an unquoted value (blanks were passed over above)
            valid = Primitive(p);
            break;
         }
         if (!valid)
            return JsonInvalid;
      }
      return m_openContainers.empty() ? JsonSuccess : JsonIncomplete;
   }

private:
   // The index of the next token is kept apart: derived from the array's size it cost a division.
   __attribute__((always_inline)) std::int32_t Add(std::int32_t type, std::int32_t start, std::int32_t end)
   {
      JsonToken token;
      token.Type = type;
      token.Start = start;
      token.End = end;
      m_tokens.push_back(token);
      return m_next++;
   }

   // A value inside the current container counts towards its size.
   __attribute__((always_inline)) void AddValue(std::int32_t type, std::int32_t start, std::int32_t end)
   {
      const std::int32_t t = Add(type, start, end);
      m_tokens[t].Parent = m_super;
      if (m_super != -1)
         ++m_tokens[m_super].Size;
   }

   __attribute__((always_inline)) void Open(std::int32_t type, std::int32_t p)
   {
      const std::int32_t t = Add(type, p, -1);
      if (m_super != -1) {
         ++m_tokens[m_super].Size;
         m_tokens[t].Parent = m_super;
      }
      m_super = t;
      m_openContainers.push_back(t);
   }

   __attribute__((always_inline)) bool Close(std::int32_t type, std::int32_t p)
   {
      if (m_tokens.empty())
         return false;
      // While a container is open every later token lies on a chain through it, so the first
      // open token above the last one is the innermost open container: the top of the stack.
      // Only with none open is the chain walked, to the token at its top.
      if (!m_openContainers.empty()) {
         JsonToken& found = m_tokens[m_openContainers.back()];
         if (found.Type != type)
            return false;
         found.End = p + 1;
         m_super = found.Parent;
         m_openContainers.pop_back();
         return true;
      }
      const JsonToken& top = m_tokens[m_finder.Find(m_next - 1)];
      return top.Type == type && m_super != -1;
   }

   // A quoted string from the quote at p; p ends on its closing quote, or past the text when it
   // has none (then the rest of the text is not read).
   __attribute__((always_inline)) bool String(std::int32_t& p)
   {
      std::int32_t q = p + 1;
      for (;; ++q) {
         q = SkipStringText(m_text, q, m_length);
         if (q >= m_length || m_text[q] == L'"')
            break;
         if (q + 1 >= m_length) { // a backslash that ends the text
            q = m_length;
            break;
         }
         ++q;
         switch (m_text[q]) {
         case L'"':
         case L'/':
         case L'\\':
         case L'b':
         case L'f':
         case L'n':
         case L'r':
         case L't':
            break;
         case L'u':
            for (int k = 0; k < 4 && q + 1 < m_length; ++k) {
               if (!IsHexDigit(m_text[q + 1]))
                  return false;
               ++q;
            }
            break;
         default:
            return false;
         }
      }
      if (q >= m_length) {
         p = m_length;
         return true;
      }
      AddValue(JsonTokenString, p + 1, q);
      p = q;
      return true;
   }

   // A comment, to the end of its line, the line end too.
   __attribute__((always_inline)) void Comment(std::int32_t& p)
   {
      while (p + 1 < m_length && m_text[p + 1] != L'\r' && m_text[p + 1] != L'\n')
         ++p;
      ++p;
   }

   // An unquoted value from p; p ends on its last character, the delimiter being the scan's.
   __attribute__((always_inline)) bool Primitive(std::int32_t& p)
   {
      std::int32_t q = p;
      for (; q < m_length; ++q) {
         const wchar_t s = m_text[q];
         if (s == L'\t' || s == L'\r' || s == L'\n' || s == L' ' || s == L',' || s == L']' || s == L'}')
            break;
         if (s < 0x20 || s >= 0x7F)
            return false;
      }
      AddValue(JsonTokenPrimitive, p, q);
      p = q - 1;
      return true;
   }

   const wchar_t* const m_text;
   const std::int32_t m_length;
   JsonTokens& m_tokens;
   OpenTokenFinder m_finder;
   std::int32_t m_super = -1;
   std::int32_t m_next = 0;
   std::vector<std::int32_t> m_openContainers;
};

} // namespace

int TokenizeJson(const wchar_t* text, std::size_t length, JsonTokens& tokens)
{
   tokens.clear();
   if (length > kLongestText)
      return JsonInvalid;
   // Icon maps run to about one token per eight characters; reserving that much spares the
   // arrays their regrowth (and the allocator the large frees) on the common path.
   tokens.reserve(length / 8 + 16);
   return Tokenizer(text, static_cast<std::int32_t>(length), tokens).Run();
}

// ---- Tree builder -------------------------------------------------------------------------
//
// Token 0 is built with the whole token count as its budget. A token's budget is then never
// smaller than the tokens left after it, at any depth, so the budget never ends a build before
// the end of the tokens does: the builder only has to stop at the last token. A build of an
// index past the last token consumes nothing.

namespace {

// One object or array being built. The builder keeps these on a heap stack instead of
// recursing, so the nesting depth of the file does not reach the machine stack.
struct BuildFrame {
   enum Step : std::uint8_t {
      Element,         // an array's next element
      Member,          // an object's next member
      ValueIntoTarget, // the key is built: its array value puts its elements under the object's node
      ValueIntoChild,  // the key is built into the member's node: now its value
   };

   CJsonNode* target;          // may be null: tokens are consumed but build nothing
   CJsonNode* child;           // the member's node
   const wchar_t* elementName; // shared by every element
   std::int32_t elementNameLength;
   std::int32_t left; // members or elements still to build
   Step step;
};

class TreeBuilder {
public:
   TreeBuilder(wchar_t* text, const JsonTokens& tokens, CJsonDocument& document)
       : m_text(text), m_tokens(tokens.data()), m_count(static_cast<std::int32_t>(tokens.size())), m_document(document)
   {
   }

   // Builds token 0 into root; returns the tokens consumed.
   std::int32_t Build(CJsonNode& root)
   {
      Enter(&root);
      while (!m_frames.empty()) {
         BuildFrame& f = m_frames.back();
         switch (f.step) {
         case BuildFrame::Element: {
            if (f.left == 0) {
               m_frames.pop_back();
               break;
            }
            --f.left;
            CJsonNode* element = nullptr;
            if (f.target) {
               element = m_document.AddChild(*f.target, nullptr);
               element->m_Name.Refer(f.elementName, f.elementNameLength);
            }
            Enter(element); // may move the frames: f is not used after this
            break;
         }
         case BuildFrame::Member:
            if (f.left == 0) {
               m_frames.pop_back();
               break;
            }
            --f.left;
            if (m_next + 1 < m_count && m_tokens[m_next + 1].Type == JsonTokenArray) {
               f.step = BuildFrame::ValueIntoTarget;
               Enter(nullptr);
            } else {
               f.step = BuildFrame::ValueIntoChild;
               f.child = f.target ? m_document.AddChild(*f.target, nullptr) : nullptr;
               Enter(f.child);
            }
            break;
         case BuildFrame::ValueIntoTarget:
            f.step = BuildFrame::Member;
            Enter(f.target);
            break;
         case BuildFrame::ValueIntoChild:
            f.step = BuildFrame::Member;
            Enter(f.child);
            break;
         }
      }
      return m_next;
   }

private:
   // Builds the token at m_next into target: a leaf at once, a container by pushing its frame.
   void Enter(CJsonNode* target)
   {
      if (m_next >= m_count)
         return;
      const JsonToken& token = m_tokens[m_next++];
      switch (token.Type) {
      case JsonTokenPrimitive:
         if (token.Size == 0 && target)
            ReferToText(target->m_Value, token);
         return;
      case JsonTokenString:
         if (target)
            ReferToText(token.Size != 0 ? target->m_Name : target->m_Value, token);
         return;
      case JsonTokenObject:
         m_frames.push_back({target, nullptr, nullptr, 0, token.Size, BuildFrame::Member});
         return;
      case JsonTokenArray: {
         BuildFrame frame{target, nullptr, L"unknown", 7, token.Size, BuildFrame::Element};
         if (token.Parent >= 0 && m_tokens[token.Parent].Type == JsonTokenString) {
            const JsonToken& key = m_tokens[token.Parent];
            frame.elementName = Terminate(key);
            frame.elementNameLength = key.End - key.Start;
         }
         m_frames.push_back(frame);
         return;
      }
      default:
         --m_next; // consumes nothing
         return;
      }
   }

   // A leaf's text, ended with a NUL in place of the character after it: a closing quote or an
   // unquoted value's delimiter, which belong to no name or value, or the text's own NUL.
   const wchar_t* Terminate(const JsonToken& leaf)
   {
      m_text[leaf.End] = L'\0';
      return m_text + leaf.Start;
   }

   void ReferToText(CJsonText& field, const JsonToken& leaf) { field.Refer(Terminate(leaf), leaf.End - leaf.Start); }

   wchar_t* m_text;
   const JsonToken* m_tokens;
   std::int32_t m_count;
   CJsonDocument& m_document;
   std::int32_t m_next = 0; // the next token to build
   std::vector<BuildFrame> m_frames;
};

} // namespace

int BuildJsonTree(wchar_t* text, const JsonTokens& tokens, CJsonDocument& document)
{
   return TreeBuilder(text, tokens, document).Build(document.m_Root);
}

// ---- Entity decoding ----------------------------------------------------------------------

namespace {

struct NamedEntity {
   const wchar_t* name; // with its semicolon
   wchar_t ch;
};
constexpr NamedEntity kEntities[] = {
    {L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''}, {L"nbsp;", L' '},
};

wchar_t LowerAscii(wchar_t c)
{
   return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
}

bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix)
{
   for (; *prefix; ++text, ++prefix)
      if (LowerAscii(*text) != *prefix)
         return false;
   return true;
}

bool IsWhite(wchar_t c)
{
   return c == L' ' || (c >= L'\t' && c <= L'\r');
}

} // namespace

CString DecodeEntities(const wchar_t* text)
{
   CString out;
   if (!text)
      return out;
   const wchar_t* p = text;
   while (*p) {
      if (*p != L'&') {
         out.AppendChar(*p++);
         continue;
      }
      if (!p[1])
         break; // a final "&" is dropped
      bool named = false;
      for (const NamedEntity& entity : kEntities) {
         if (StartsWithNoCase(p + 1, entity.name)) {
            out.AppendChar(entity.ch);
            p += 1 + std::char_traits<wchar_t>::length(entity.name);
            named = true;
            break;
         }
      }
      if (named)
         continue;
      if (p[1] == L'#') {
         if (!p[2])
            break;
         const wchar_t* q = p + 2;
         while (IsWhite(*q))
            ++q;
         if (*q >= L'0' && *q <= L'9') {
            // Read as an unsigned 32-bit number; past its range it stays at the largest value.
            std::uint64_t value = 0;
            for (; *q >= L'0' && *q <= L'9'; ++q)
               value = value * 10 + static_cast<std::uint64_t>(*q - L'0') > 0xFFFFFFFFu ? 0xFFFFFFFFu
                                                                                        : value * 10 + (*q - L'0');
            out.AppendChar(static_cast<wchar_t>(value & 0xFFFF));
         }
         while (*q && *q != L';')
            ++q;
         p = *q ? q + 1 : q;
         continue;
      }
      out.AppendChar(*p++);
   }
   return out;
}

} // namespace icons
