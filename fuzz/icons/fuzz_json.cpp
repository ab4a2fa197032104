// Map-file text into the JSON reader, then the catalogue's walk of the tree. The bytes are read
// as a map file's are (Windows-1252); the tokens must stay inside the text and the tree must
// hold only what the tokens name.
#include "icons/IconCatalogue.h"
#include "icons/JsonReader.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

using namespace icons;

namespace {

// The tokenizer's rules followed word for word, walking the Parent chain at every closing
// bracket: slow, but plainly right, so the fast tokenizer must agree with it token for token.
int ReferenceTokenize(const wchar_t* text, std::int32_t L, JsonTokens& tokens)
{
   tokens.clear();
   // The index of the token the next one will belong to, -1 at the top level. In {"a":1} it is 0
   // after the brace, 1 after the colon, and -1 again once the object closes.
   std::int32_t super = -1;
   bool comment = false;
   // Only an object or array is pushed with End at -1; strings and primitives are pushed already
   // closed, so this test finds the containers still waiting for their bracket.
   auto open = [](const JsonToken& t) { return t.Start != -1 && t.End == -1; };
   auto hex = [](wchar_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
   // Size counts direct children only: in {"a":1} the object has Size 1 for its key, and the key
   // has Size 1 for its value.
   auto child = [&](std::int32_t type, std::int32_t start, std::int32_t end) {
      JsonToken t;
      t.Type = type, t.Start = start, t.End = end, t.Parent = super;
      if (super != -1)
         ++tokens[super].Size;
      tokens.push_back(t);
   };
   for (std::int32_t p = 0; p < L; ++p) {
      const wchar_t c = text[p];
      // One slash is enough to start a comment, and everything up to the end of the line is
      // skipped, brackets and quotes included.
      if (comment) {
         comment = !(c == '\r' || c == '\n');
      } else if (c == '{' || c == '[') {
         child(c == '{' ? JsonTokenObject : JsonTokenArray, p, -1);
         super = static_cast<std::int32_t>(tokens.size()) - 1;
      } else if (c == '}' || c == ']') {
         const std::int32_t type = c == '}' ? JsonTokenObject : JsonTokenArray;
         if (tokens.empty())
            return JsonInvalid;
         std::int32_t i = static_cast<std::int32_t>(tokens.size()) - 1;
         // Climbs from the newest token to the nearest open container, which must be of the
         // bracket's own kind. If none is open, the climb ends at a top-level token: "{}}" is
         // invalid because super is back at -1, while "{}:}" passes because the colon set super to
         // 0.
         for (;;) {
            JsonToken& t = tokens[i];
            if (open(t)) {
               if (t.Type != type)
                  return JsonInvalid;
               t.End = p + 1;
               super = t.Parent;
               break;
            }
            if (t.Parent == -1) {
               if (t.Type != type || super == -1)
                  return JsonInvalid;
               break;
            }
            i = t.Parent;
         }
      } else if (c == '"') {
         std::int32_t q = p + 1;
         for (; q < L && text[q] != '"'; ++q) {
            if (text[q] != '\\' || q + 1 >= L)
               continue;
            // Stepping onto the escaped character here keeps the loop from seeing it, so an
            // escaped quote does not end the string.
            const wchar_t e = text[++q];
            if (e == 'u') {
               // Up to four hex digits are consumed. If the text ends first, q reaches L and the
               // string counts as unterminated, not as a bad escape.
               for (int k = 0; k < 4 && q + 1 < L; ++k, ++q)
                  if (!hex(text[q + 1]))
                     return JsonInvalid;
            } else if (!(e == '"' || e == '/' || e == '\\' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
                         e == 't')) {
               return JsonInvalid;
            }
         }
         // A string without its closing quote adds no token and ends the scan; the result then
         // depends on whether a container is still open.
         if (q >= L)
            break;
         // Start and End leave the quotes out, so an empty string has Start equal to End.
         child(JsonTokenString, p + 1, q);
         p = q;
      } else if (c == '\t' || c == '\r' || c == '\n' || c == ' ') {
      } else if (c == ':') {
         // The newest token, normally the key, becomes the parent of what follows. With no tokens
         // yet this gives -1, the top level.
         super = static_cast<std::int32_t>(tokens.size()) - 1;
      } else if (c == ',') {
         // After a value super is still the key, so a comma steps back to the key's container;
         // within an array it is the container already and stays.
         if (super != -1 && tokens[super].Type != JsonTokenObject && tokens[super].Type != JsonTokenArray)
            super = tokens[super].Parent;
      } else if (c == '/') {
         comment = true;
      } else {
         // A colon does not end a primitive, so a bare a:1 is one token. The end of the text does
         // end it.
         std::int32_t q = p;
         for (; q < L; ++q) {
            const wchar_t v = text[q];
            if (v == '\t' || v == '\r' || v == '\n' || v == ' ' || v == ',' || v == ']' || v == '}')
               break;
            if (v < 0x20 || v >= 0x7F)
               return JsonInvalid;
         }
         child(JsonTokenPrimitive, p, q);
         // Steps back one so that the loop's increment lands on the terminator, which may be a
         // bracket or comma that still has to be handled.
         p = q - 1;
      }
   }
   for (const JsonToken& t : tokens)
      if (open(t))
         return JsonIncomplete;
   return JsonSuccess;
}

bool SameTokens(const JsonTokens& a, const JsonTokens& b)
{
   if (a.size() != b.size())
      return false;
   for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].Type != b[i].Type || a[i].Start != b[i].Start || a[i].End != b[i].End || a[i].Size != b[i].Size ||
          a[i].Parent != b[i].Parent)
         return false;
   return true;
}

// The tree builder's rules followed word for word, budgets included, recursing: plainly right
// for the small inputs it is given.
struct ReferenceNode {
   std::wstring name;
   std::wstring value;
   std::list<ReferenceNode> children;
};

// Returns how many tokens the value at i took, which the caller adds to its offset to find the
// next one. A null node walks the tokens without building anything, and n is the budget of tokens
// left.
std::int64_t ReferenceBuild(const CString& text, const JsonTokens& tokens, std::int64_t i, std::int64_t n,
                            ReferenceNode* node)
{
   if (n <= 0 || i < 0 || i >= static_cast<std::int64_t>(tokens.size()))
      return 0;
   const JsonToken& t = tokens[static_cast<std::size_t>(i)];
   auto textOf = [&](const JsonToken& leaf) {
      return std::wstring(text.GetString() + leaf.Start, static_cast<std::size_t>(leaf.End - leaf.Start));
   };
   auto isArray = [&](std::int64_t k) {
      return k < static_cast<std::int64_t>(tokens.size()) && tokens[static_cast<std::size_t>(k)].Type == JsonTokenArray;
   };
   std::int64_t j = 0;
   switch (t.Type) {
   case JsonTokenPrimitive:
      if (t.Size == 0 && node)
         node->value = textOf(t);
      return 1;
   case JsonTokenString:
      // A string with a child is a key and gives the name; one without is a value. Key and value
      // are built into the same node, each filling its own half.
      if (node)
         (t.Size != 0 ? node->name : node->value) = textOf(t);
      return 1;
   case JsonTokenObject:
      for (int m = 0; m < t.Size; ++m) {
         // The key is at i + 1 + j and its value one further. An array value gets no node of its
         // own: {"a":[1,2]} gives the object's node two children, both named "a", with values 1
         // and 2. The key is therefore walked with a null node, and the array takes its name from
         // its parent token.
         if (isArray(i + 2 + j)) {
            j += ReferenceBuild(text, tokens, i + 1 + j, n - j, nullptr);
            j += ReferenceBuild(text, tokens, i + 1 + j, n - j, node);
         } else {
            ReferenceNode* child = node ? &node->children.emplace_back() : nullptr;
            j += ReferenceBuild(text, tokens, i + 1 + j, n - j, child);
            j += ReferenceBuild(text, tokens, i + 1 + j, n - j, child);
         }
      }
      return j + 1;
   case JsonTokenArray: {
      // Stays for an array that is not a key's value, such as one at the top level or directly
      // inside another array.
      std::wstring elementName = L"unknown";
      if (t.Parent >= 0 && tokens[static_cast<std::size_t>(t.Parent)].Type == JsonTokenString)
         elementName = textOf(tokens[static_cast<std::size_t>(t.Parent)]);
      for (int e = 0; e < t.Size; ++e) {
         ReferenceNode* child = nullptr;
         if (node) {
            child = &node->children.emplace_back();
            child->name = elementName;
         }
         j += ReferenceBuild(text, tokens, i + 1 + j, n - j, child);
      }
      return j + 1;
   }
   default:
      return 0;
   }
}

// Compares names, values and the order of siblings, with a list of pending pairs instead of
// recursion.
bool SameTree(const CJsonNode& node, const ReferenceNode& reference)
{
   std::vector<std::pair<const CJsonNode*, const ReferenceNode*>> pending{{&node, &reference}};
   while (!pending.empty()) {
      const auto [a, b] = pending.back();
      pending.pop_back();
      if (a->m_Name.View() != b->name || a->m_Value.View() != b->value ||
          a->GetChildCount() != static_cast<int>(b->children.size()))
         return false;
      const CJsonNode* child = a->m_Children.first;
      for (const ReferenceNode& expected : b->children) {
         if (!child)
            return false;
         pending.emplace_back(child, &expected);
         child = child->m_NextSibling;
      }
      if (child)
         return false;
   }
   return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
   std::size_t length = 0;
   // The text ends at the first zero byte; whatever follows it is not read.
   while (length < size && data[length] != 0)
      ++length;
   const CString text = CString::FromCodePage(reinterpret_cast<const char*>(data), length);

   JsonTokens tokens;
   const int result = TokenizeJson(text, static_cast<std::size_t>(text.GetLength()), tokens);
   if (result != JsonSuccess && result != JsonInvalid && result != JsonIncomplete)
      std::abort();
   JsonTokens expected;
   // The results must agree for every input, but the tokens left behind by invalid text are not
   // compared.
   if (ReferenceTokenize(text, text.GetLength(), expected) != result ||
       (result != JsonInvalid && !SameTokens(tokens, expected)))
      std::abort();
   for (const JsonToken& t : tokens) {
      if (t.Start < 0 || t.Start > text.GetLength() || t.End > text.GetLength() + 0 ||
          t.Parent >= static_cast<int>(tokens.size()))
         std::abort();
      // Checked only on success, since incomplete text leaves containers open with End at -1.
      if (result == JsonSuccess && t.End < t.Start)
         std::abort();
   }

   CJsonDocument document;
   if (document.Parse(text) != result)
      std::abort();
   // A failed parse must leave the root without children or a name, not with a partly built tree.
   if (result != JsonSuccess && (document.m_Root.GetChildCount() != 0 || !document.m_Root.m_Name.IsEmpty()))
      std::abort();
   // Each level of recursion uses up at least one token, so this limit also bounds the depth.
   if (result == JsonSuccess && tokens.size() <= 4096) { // the reference recurses
      ReferenceNode root;
      root.name = L"JSON";
      // Only the first top-level value is built: for "1 2" the root's value is "1".
      ReferenceBuild(text, tokens, 0, static_cast<std::int64_t>(tokens.size()), &root);
      if (!SameTree(document.m_Root, root))
         std::abort();
   }
   CStringArray items;
   // Runs after a failed parse too, on the empty root. The decoded text is dropped; the walk and
   // the decoding only have to get through it.
   AppendMapItems(document, items);
   for (const CString& item : items)
      DecodeEntities(item);
   return 0;
}
