// The JSON reader of the icon map files, and the entity decoder applied to their values.
//
// A lenient single-pass tokenizer (bracket matching only; commas, colons and unquoted words are
// not checked) and a builder that turns the tokens into a tree of named nodes. Names and values
// are the raw text of the file: escape sequences are never decoded. Nothing here recurses, so a
// file of any nesting depth costs heap, not stack, and time linear in its length.
#pragma once

#include "icons/JsonMemory.h"
#include "icons/JsonText.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <vector>

namespace icons {

enum JsonTokenType : std::int32_t {
   JsonTokenUndefined = 0,
   JsonTokenObject = 1,
   JsonTokenArray = 2,
   JsonTokenString = 3,
   JsonTokenPrimitive = 4, // an unquoted value
};

struct JsonToken {
   std::int32_t Type = JsonTokenUndefined;
   std::int32_t Start = -1;  // opening bracket; first character inside the quotes; first character
   std::int32_t End = -1;    // one past the closing bracket (-1 while open); closing quote; delimiter
   std::int32_t Size = 0;    // direct children; for a key, the values that follow it
   std::int32_t Parent = -1; // enclosing token (a value's key), or -1
};

using JsonTokens = std::vector<JsonToken, JsonAllocator<JsonToken>>;

// Result codes of Parse and LoadFile.
enum : int {
   JsonSuccess = 0,
   JsonInvalid = -2,    // invalid input, or a file that cannot be opened or read
   JsonIncomplete = -3, // an object or array still open at the end of the text
};

class CJsonNode;

// A node's children in creation order, linked through the children themselves.
struct CJsonChildList {
   CJsonNode* first = nullptr;
   CJsonNode* last = nullptr;
   int count = 0;
};

// One node of a document's tree. The nodes of a tree belong to their document, which keeps
// them in blocks and deletes them all at once: a tree of any depth is destroyed without
// recursion, and a large map costs a few allocations per thousand nodes instead of several each.
class CJsonNode {
public:
   CJsonNode() = default;
   virtual ~CJsonNode() = default;
   CJsonNode(const CJsonNode&) = delete;
   CJsonNode& operator=(const CJsonNode&) = delete;

   CString GetDecodedValue() const;
   int GetChildCount() const { return m_Children.count; }
   // The child at index, found by walking the list; null when there is none.
   CJsonNode* GetChild(int index) const;

   CJsonText m_Name;
   CJsonText m_Value;
   CJsonChildList m_Children;          // the document owns them
   CJsonNode* m_ChildCursor = nullptr; // next child for GetNextChild
   CJsonNode* m_NextSibling = nullptr; // in the parent's list
};

class CJsonDocument {
public:
   CJsonDocument() = default;
   virtual ~CJsonDocument() { Reset(); }
   CJsonDocument(const CJsonDocument&) = delete;
   CJsonDocument& operator=(const CJsonDocument&) = delete;

   // Reads the file's bytes as Windows-1252 text (no byte-order mark is recognised) and parses
   // them; -2 without touching the document when the file cannot be read.
   [[nodiscard]] int LoadFile(const wchar_t* path);
   // Resets, tokenizes and, on success, builds the tree under m_Root. text may be the
   // document's own (a node's value).
   [[nodiscard]] int Parse(const wchar_t* text);
   void Reset();

   CJsonNode* GetFirstChild(CJsonNode& node);
   CJsonNode* GetNextChild(CJsonNode& node);
   // Appends a new node of this document to parent's children.
   CJsonNode* AddChild(CJsonNode& parent, const wchar_t* name);

   CJsonNode m_Root;

private:
   // Tokenizes text (length characters and a NUL) and, on success, keeps it for the tree.
   [[nodiscard]] int ParseOwnText(JsonBuffer text, std::size_t length);

   // The parsed text, a NUL written after each name and value: the nodes' texts refer to it.
   JsonBuffer m_Text;
   // Every node but the root, made in place in blocks that grow to a largest size; all blocks
   // but the last are full.
   std::vector<JsonBuffer> m_Blocks;
   std::size_t m_UsedInLastBlock = 0;
};

// Tokenizes text (up to its first NUL) into tokens; the result code of Parse. Exposed for the
// tests and benchmarks.
[[nodiscard]] int TokenizeJson(const wchar_t* text, std::size_t length, JsonTokens& tokens);
// Builds the tree of the tokens from token 0 into the document's root, its names and values
// referring to text, which the builder writes a NUL into after each and which must outlive the
// tree; returns the tokens consumed.
int BuildJsonTree(wchar_t* text, const JsonTokens& tokens, CJsonDocument& document);

// &amp; &lt; &gt; &quot; &apos; &nbsp; (any case) and decimal &#N; references.
CString DecodeEntities(const wchar_t* text);

} // namespace icons
