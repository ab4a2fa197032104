// The JSON reader of the icon map files, and the entity decoder applied to their values.
//
// A lenient single-pass tokenizer (bracket matching only; commas, colons and unquoted words are
// not checked) and a builder that turns the tokens into a tree of named nodes. Names and values
// are the raw text of the file: escape sequences are never decoded. Nothing here recurses, so a
// file of any nesting depth costs heap, not stack, and time linear in its length.
#pragma once

#include "platform/afx/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// Result codes of Parse and LoadFile.
enum : int {
   JsonSuccess = 0,
   JsonInvalid = -2,    // invalid input, or a file that cannot be opened or read
   JsonIncomplete = -3, // an object or array still open at the end of the text
};

// One node of a document's tree. The nodes of a tree belong to their document, which keeps
// them in blocks and deletes them all at once: a tree of any depth is destroyed without
// recursion, and a large map costs a few allocations per thousand nodes instead of one each.
class CJsonNode {
public:
   CJsonNode() = default;
   virtual ~CJsonNode() = default;
   CJsonNode(const CJsonNode&) = delete;
   CJsonNode& operator=(const CJsonNode&) = delete;

   CString GetDecodedValue() const;
   int GetChildCount() const { return static_cast<int>(m_Children.size()); }
   CJsonNode* GetChild(int index) const { return m_Children.at(static_cast<std::size_t>(index)); }

   CString m_Name;
   CString m_Value;
   std::vector<CJsonNode*> m_Children; // in creation order; the document owns them
   std::size_t m_ChildCursor = 0;      // next child for GetNextChild
};

class CJsonDocument {
public:
   CJsonDocument() = default;
   virtual ~CJsonDocument() = default;
   CJsonDocument(const CJsonDocument&) = delete;
   CJsonDocument& operator=(const CJsonDocument&) = delete;

   // Reads the file's bytes as Windows-1252 text (no byte-order mark is recognised) and parses
   // them; -2 without touching the document when the file cannot be read.
   int LoadFile(const wchar_t* path);
   // Resets, tokenizes and, on success, builds the tree under m_Root.
   int Parse(const wchar_t* text);
   void Reset();

   CJsonNode* GetFirstChild(CJsonNode& node);
   CJsonNode* GetNextChild(CJsonNode& node);
   // Appends a new node of this document to parent's children.
   CJsonNode* AddChild(CJsonNode& parent, const wchar_t* name);

   CJsonNode m_Root;

private:
   static constexpr std::size_t kBlockSize = 512;
   std::vector<std::unique_ptr<CJsonNode[]>> m_Blocks; // every node but the root
   std::size_t m_UsedInLastBlock = kBlockSize;
};

// Tokenizes text (up to its first NUL) into tokens; the result code of Parse. Exposed for the
// tests and benchmarks.
int TokenizeJson(const wchar_t* text, std::size_t length, std::vector<JsonToken>& tokens);
// Builds the tree of the tokens from token 0 into the document's root; returns the tokens
// consumed.
int BuildJsonTree(const wchar_t* text, const std::vector<JsonToken>& tokens, CJsonDocument& document);

// &amp; &lt; &gt; &quot; &apos; &nbsp; (any case) and decimal &#N; references.
CString DecodeEntities(const wchar_t* text);
