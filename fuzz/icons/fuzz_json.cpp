// Map-file text into the JSON reader, then the catalogue's walk of the tree. The bytes are read
// as a map file's are (Windows-1252); the tokens must stay inside the text and the tree must
// hold only what the tokens name.
#include "icons/IconCatalogue.h"
#include "icons/JsonReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
   std::size_t length = 0;
   while (length < size && data[length] != 0)
      ++length;
   const CString text = CString::FromCodePage(reinterpret_cast<const char*>(data), length);

   std::vector<JsonToken> tokens;
   const int result = TokenizeJson(text, static_cast<std::size_t>(text.GetLength()), tokens);
   if (result != JsonSuccess && result != JsonInvalid && result != JsonIncomplete)
      std::abort();
   for (const JsonToken& t : tokens) {
      if (t.Start < 0 || t.Start > text.GetLength() || t.End > text.GetLength() + 0 ||
          t.Parent >= static_cast<int>(tokens.size()))
         std::abort();
      if (result == JsonSuccess && t.End < t.Start)
         std::abort();
   }

   CJsonDocument document;
   if (document.Parse(text) != result)
      std::abort();
   if (result != JsonSuccess && (document.m_Root.GetChildCount() != 0 || !document.m_Root.m_Name.IsEmpty()))
      std::abort();
   CStringArray items;
   AppendMapItems(document, items);
   for (const CString& item : items)
      DecodeEntities(item);
   return 0;
}
