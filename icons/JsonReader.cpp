// The JSON reader: tokenizer, tree builder, file loading and entity decoding.
//
// Sections: node and document; tokenizer; tree builder; entity decoding.
#include "icons/JsonReader.h"

#include <cstdio>
#include <string>
#include <string_view>

// ---- Node and document --------------------------------------------------------------------

CString CJsonNode::GetDecodedValue() const
{
   return DecodeEntities(m_Value);
}

void CJsonDocument::Reset()
{
   m_Root.m_Children.clear();
   m_Root.m_ChildCursor = 0;
   m_Blocks.clear();
   m_UsedInLastBlock = kBlockSize;
   m_Root.m_Name.Empty();
   m_Root.m_Value.Empty();
}

CJsonNode* CJsonDocument::AddChild(CJsonNode& parent, const wchar_t* name)
{
   if (m_UsedInLastBlock == kBlockSize) {
      m_Blocks.push_back(std::make_unique<CJsonNode[]>(kBlockSize));
      m_UsedInLastBlock = 0;
   }
   CJsonNode* child = &m_Blocks.back()[m_UsedInLastBlock++];
   child->m_Name = name;
   parent.m_Children.push_back(child);
   return child;
}

CJsonNode* CJsonDocument::GetFirstChild(CJsonNode& node)
{
   node.m_ChildCursor = 0;
   return GetNextChild(node);
}

CJsonNode* CJsonDocument::GetNextChild(CJsonNode& node)
{
   if (node.m_ChildCursor >= node.m_Children.size())
      return nullptr;
   return node.m_Children[node.m_ChildCursor++];
}

int CJsonDocument::LoadFile(const wchar_t* path)
{
   if (!path)
      return JsonInvalid;
   std::FILE* file = std::fopen(CString(path).ToUtf8().c_str(), "rb");
   if (!file)
      return JsonInvalid;
   std::string bytes;
   char buffer[65536];
   std::size_t n;
   while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      bytes.append(buffer, n);
   const bool failed = std::ferror(file) != 0; // a folder opens but cannot be read
   std::fclose(file);
   if (failed)
      return JsonInvalid;
   // The conversion takes the buffer up to its first zero byte.
   const std::size_t end = bytes.find('\0');
   if (end != std::string::npos)
      bytes.resize(end);
   return Parse(CString::FromCodePage(bytes.data(), bytes.size()));
}

int CJsonDocument::Parse(const wchar_t* text)
{
   Reset();
   if (!text)
      text = L"";
   std::vector<JsonToken> tokens;
   const int result = TokenizeJson(text, std::char_traits<wchar_t>::length(text), tokens);
   if (result != JsonSuccess)
      return result;
   m_Root.m_Name = L"JSON";
   BuildJsonTree(text, tokens, *this);
   return JsonSuccess;
}

// ---- Tokenizer ----------------------------------------------------------------------------

namespace {

bool IsHexDigit(wchar_t c)
{
   return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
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
   explicit OpenTokenFinder(std::vector<JsonToken>& tokens) : m_tokens(tokens) {}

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
   std::vector<JsonToken>& m_tokens;
   std::vector<std::int32_t> m_skip;
   std::vector<std::int32_t> m_visited;
};

} // namespace

int TokenizeJson(const wchar_t* text, std::size_t length, std::vector<JsonToken>& tokens)
{
   tokens.clear();
   // Token fields are 32-bit; a text too long for them is refused rather than misread.
   if (length > 0x7FFFFFF0u)
      return JsonInvalid;
   const auto L = static_cast<std::int32_t>(length);
   // Icon maps run to about one token per eight characters; reserving that much spares the
   // arrays their regrowth (and the allocator the large frees) on the common path.
   const std::size_t expected = length / 8 + 16;
   tokens.reserve(expected);
   OpenTokenFinder finder(tokens);
   std::int32_t super = -1;
   std::vector<std::int32_t> openContainers;
   bool comment = false;

   auto add = [&](std::int32_t type, std::int32_t start, std::int32_t end) {
      JsonToken token;
      token.Type = type;
      token.Start = start;
      token.End = end;
      tokens.push_back(token);
      return static_cast<std::int32_t>(tokens.size() - 1);
   };

   for (std::int32_t p = 0; p < L; ++p) {
      const wchar_t c = text[p];
      if (comment) {
         if (c == L'\r' || c == L'\n')
            comment = false;
         continue;
      }
      switch (c) {
      case L'{':
      case L'[': {
         const std::int32_t t = add(c == L'{' ? JsonTokenObject : JsonTokenArray, p, -1);
         if (super != -1) {
            ++tokens[super].Size;
            tokens[t].Parent = super;
         }
         super = t;
         openContainers.push_back(t);
         break;
      }
      case L'}':
      case L']': {
         const std::int32_t type = c == L'}' ? JsonTokenObject : JsonTokenArray;
         if (tokens.empty())
            return JsonInvalid;
         // While a container is open every later token lies on a chain through it, so the
         // first open token above the last one is the innermost open container: the top of
         // the stack. Only with none open is the chain walked, to the token at its top.
         if (!openContainers.empty()) {
            JsonToken& found = tokens[openContainers.back()];
            if (found.Type != type)
               return JsonInvalid;
            found.End = p + 1;
            super = found.Parent;
            openContainers.pop_back();
         } else {
            const JsonToken& top = tokens[finder.Find(static_cast<std::int32_t>(tokens.size() - 1))];
            if (top.Type != type || super == -1)
               return JsonInvalid;
         }
         break;
      }
      case L'"': {
         std::int32_t q = p + 1;
         for (; q < L; ++q) {
            const wchar_t s = text[q];
            if (s == L'"')
               break;
            if (s != L'\\' || q + 1 >= L)
               continue;
            ++q;
            switch (text[q]) {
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
               for (int k = 0; k < 4 && q + 1 < L; ++k) {
                  if (!IsHexDigit(text[q + 1]))
                     return JsonInvalid;
                  ++q;
               }
               break;
            default:
               return JsonInvalid;
            }
         }
         if (q >= L) {
            p = L; // unterminated: the rest of the text is not read
            break;
         }
         const std::int32_t t = add(JsonTokenString, p + 1, q);
         tokens[t].Parent = super;
         if (super != -1)
            ++tokens[super].Size;
         p = q;
         break;
      }
      case L'\t':
      case L'\r':
      case L'\n':
      case L' ':
         break;
      case L':':
         super = static_cast<std::int32_t>(tokens.size()) - 1;
         break;
      case L',':
         if (super != -1 && tokens[super].Type != JsonTokenObject && tokens[super].Type != JsonTokenArray)
            super = tokens[super].Parent;
         break;
      case L'/':
         comment = true;
         break;
      default: {
         std::int32_t q = p;
         for (; q < L; ++q) {
            const wchar_t s = text[q];
            if (s == L'\t' || s == L'\r' || s == L'\n' || s == L' ' || s == L',' || s == L']' || s == L'}')
               break;
            if (s < 0x20 || s >= 0x7F)
               return JsonInvalid;
         }
         const std::int32_t t = add(JsonTokenPrimitive, p, q);
         tokens[t].Parent = super;
         if (super != -1)
            ++tokens[super].Size;
         p = q - 1; // the delimiter is read by the main scan
         break;
      }
      }
   }
   return openContainers.empty() ? JsonSuccess : JsonIncomplete;
}

// ---- Tree builder -------------------------------------------------------------------------

namespace {

// One object or array being built. The builder keeps these on a heap stack instead of
// recursing, so the nesting depth of the file does not reach the machine stack.
struct BuildFrame {
   enum Next : int { Member, ValueIntoTarget, ValueIntoChild };
   enum Awaiting : int { KeyBeforeArray, Key, Value };

   std::int32_t index = 0;      // the container's token
   std::int64_t budget = 0;     // tokens it may consume, counted from its own
   CJsonNode* target = nullptr; // may be null: tokens are consumed but build nothing
   std::int32_t left = 0;       // members or elements still to build
   std::int64_t used = 0;       // tokens consumed after the container's own
   Next next = Member;
   Awaiting awaiting = Value;
   CJsonNode* child = nullptr;
   std::wstring_view elementName; // a view of the text: copied into each element, never held
};

class TreeBuilder {
public:
   TreeBuilder(const wchar_t* text, const std::vector<JsonToken>& tokens, CJsonDocument& document)
       : m_text(text), m_tokens(tokens), m_document(document)
   {
   }

   // Builds token index into target and returns the tokens consumed.
   std::int64_t Build(std::int32_t index, std::int64_t budget, CJsonNode* target)
   {
      std::int64_t result = 0;
      if (!Start(index, budget, target, result))
         return result;
      bool fresh = true; // the top frame was just pushed and has no result to take in
      while (true) {
         if (!fresh)
            Absorb(m_frames.back(), result);
         fresh = false;
         while (true) {
            bool done = false;
            const bool pushed = StartNext(result, done);
            if (pushed) {
               fresh = true;
               break;
            }
            if (done) {
               result = m_frames.back().used + 1;
               m_frames.pop_back();
               if (m_frames.empty())
                  return result;
               break;
            }
            Absorb(m_frames.back(), result);
         }
      }
   }

private:
   std::int64_t Count() const { return static_cast<std::int64_t>(m_tokens.size()); }

   static std::int64_t NextIndex(const BuildFrame& f) { return static_cast<std::int64_t>(f.index) + 1 + f.used; }

   static void Absorb(BuildFrame& f, std::int64_t result)
   {
      f.used += result;
      switch (f.awaiting) {
      case BuildFrame::KeyBeforeArray:
         f.next = BuildFrame::ValueIntoTarget;
         break;
      case BuildFrame::Key:
         f.next = BuildFrame::ValueIntoChild;
         break;
      case BuildFrame::Value:
         f.next = BuildFrame::Member;
         break;
      }
   }

   // Starts the top frame's next key, value or element: true when that pushed a frame, else
   // its consumed count is in result. done when the frame has nothing left to build.
   bool StartNext(std::int64_t& result, bool& done)
   {
      BuildFrame& f = m_frames.back();
      const std::int64_t at = NextIndex(f);
      const std::int64_t budget = f.budget - f.used;
      CJsonNode* target = nullptr;
      if (f.next == BuildFrame::Member) {
         if (f.left == 0) {
            done = true;
            return false;
         }
         --f.left;
         if (m_tokens[static_cast<std::size_t>(f.index)].Type == JsonTokenArray) {
            f.awaiting = BuildFrame::Value;
            if (f.target) {
               target = m_document.AddChild(*f.target, L"");
               target->m_Name = CString(f.elementName);
            }
         } else if (at + 1 < Count() && m_tokens[static_cast<std::size_t>(at + 1)].Type == JsonTokenArray) {
            // The key's array value puts its elements straight under this object's node.
            f.awaiting = BuildFrame::KeyBeforeArray;
         } else {
            f.awaiting = BuildFrame::Key;
            f.child = f.target ? m_document.AddChild(*f.target, L"") : nullptr;
            target = f.child;
         }
      } else {
         f.awaiting = BuildFrame::Value;
         target = f.next == BuildFrame::ValueIntoTarget ? f.target : f.child;
      }
      return Start(at, budget, target, result); // may move the frames: f is not used after this
   }

   // Builds a leaf at once (its consumed count in result, false) or pushes a container's frame
   // (true). Tokens past the last one, or past the budget, consume nothing.
   bool Start(std::int64_t index, std::int64_t budget, CJsonNode* target, std::int64_t& result)
   {
      result = 0;
      if (budget <= 0 || index < 0 || index >= Count())
         return false;
      const JsonToken& token = m_tokens[static_cast<std::size_t>(index)];
      switch (token.Type) {
      case JsonTokenPrimitive:
         if (token.Size == 0 && target)
            target->m_Value = CString(Text(token));
         result = 1;
         return false;
      case JsonTokenString:
         if (target)
            (token.Size != 0 ? target->m_Name : target->m_Value) = CString(Text(token));
         result = 1;
         return false;
      case JsonTokenObject:
      case JsonTokenArray: {
         BuildFrame frame;
         frame.index = static_cast<std::int32_t>(index);
         frame.budget = budget;
         frame.target = target;
         frame.left = token.Size;
         if (token.Type == JsonTokenArray) {
            frame.elementName = L"unknown";
            if (token.Parent >= 0 && m_tokens[static_cast<std::size_t>(token.Parent)].Type == JsonTokenString)
               frame.elementName = Text(m_tokens[static_cast<std::size_t>(token.Parent)]);
         }
         if (target)
            target->m_Children.reserve(target->m_Children.size() + static_cast<std::size_t>(token.Size));
         m_frames.push_back(frame);
         return true;
      }
      default:
         return false;
      }
   }

   std::wstring_view Text(const JsonToken& token) const
   {
      return {m_text + token.Start, static_cast<std::size_t>(token.End - token.Start)};
   }

   const wchar_t* m_text;
   const std::vector<JsonToken>& m_tokens;
   CJsonDocument& m_document;
   std::vector<BuildFrame> m_frames;
};

} // namespace

int BuildJsonTree(const wchar_t* text, const std::vector<JsonToken>& tokens, CJsonDocument& document)
{
   TreeBuilder builder(text, tokens, document);
   const std::int64_t used = builder.Build(0, static_cast<std::int64_t>(tokens.size()), &document.m_Root);
   return used > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(used);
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
