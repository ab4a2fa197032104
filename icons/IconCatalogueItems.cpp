// The catalogue's plain parts: built-in table lookups, the item code rule, matching items,
// folder searches and the walk of a map file's tree. Nothing here touches the extension object.
#include "icons/IconCatalogue.h"
#include "icons/IconTables.h"
#include "icons/JsonReader.h"
#include "platform/afx/FileNames.h"
#include "platform/afx/StringFunctions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace icons {

namespace {

const wchar_t* OrEmpty(const wchar_t* text)
{
   return text ? text : L"";
}

// A table's names indexed once: the first row of a name wins, as a search from the top finds it.
class TableIndex {
public:
   TableIndex(const IconTableRow* rows, std::size_t count)
   {
      m_rows.reserve(count);
      // emplace leaves an existing key alone, which is what makes the first row of a repeated name
      // win.
      for (std::size_t i = 0; i < count; ++i)
         m_rows.emplace(rows[i].name, &rows[i]);
   }
   const IconTableRow* Find(const wchar_t* name) const
   {
      const auto it = m_rows.find(name);
      return it == m_rows.end() ? nullptr : it->second;
   }

private:
   // The keys are views of the table's own names and the values point at its rows, so the table
   // must outlive the index.
   std::unordered_map<std::wstring_view, const IconTableRow*> m_rows;
};

CString LookupTable(const TableIndex& index, const wchar_t* iconName, bool& found)
{
   const IconTableRow* row = index.Find(OrEmpty(iconName));
   found = row != nullptr;
   return row ? CString(static_cast<wchar_t>(row->code)) : CString();
}

// wcstol with base 16 as Windows reads it: blanks, a sign, an optional 0x, hex digits up to the
// first other character; long is 32 bits there, so the value saturates at its range.
long ReadHex32(const wchar_t* text)
{
   const wchar_t* p = text;
   while (std::iswspace(static_cast<wint_t>(*p)))
      ++p;
   bool negative = false;
   if (*p == L'+' || *p == L'-')
      negative = *p++ == L'-';
   // The prefix is skipped only when a hex digit follows. "0xg" therefore reads as 0, from its
   // leading zero, and stops at the x.
   if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && std::iswxdigit(static_cast<wint_t>(p[2])))
      p += 2;
   std::uint64_t value = 0;
   bool overflow = false;
   for (;; ++p) {
      int digit;
      if (*p >= L'0' && *p <= L'9')
         digit = *p - L'0';
      else if (*p >= L'a' && *p <= L'f')
         digit = *p - L'a' + 10;
      else if (*p >= L'A' && *p <= L'F')
         digit = *p - L'A' + 10;
      else
         break;
      // Clamping after each digit keeps the next multiplication far inside 64 bits however long
      // the text is. The clamp is 0x80000000 rather than 0x7FFFFFFF because that magnitude is
      // still valid after a minus sign.
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0x80000000u)
         overflow = true, value = 0x80000000u;
   }
   // "80000000" gives 0x7FFFFFFF, while "-80000000" gives the 32-bit minimum.
   if (negative)
      return overflow || value >= 0x80000000u ? static_cast<long>(INT32_MIN) : -static_cast<long>(value);
   return overflow || value > 0x7FFFFFFFu ? static_cast<long>(INT32_MAX) : static_cast<long>(value);
}

} // namespace

// ---- Shared helpers -----------------------------------------------------------------------

CString LookupFontAwesomeGlyph(const wchar_t* iconName)
{
   bool found;
   // Built on the first call and kept for later ones. A name not in the table yields an empty
   // string, which the caller can test.
   static const TableIndex index(kFontAwesomeTable, kFontAwesomeTableSize);
   return LookupTable(index, iconName, found);
}

CString LookupMaterialGlyph(const wchar_t* iconName)
{
   bool found;
   static const TableIndex index(kMaterialIconsTable, kMaterialIconsTableSize);
   CString glyph = LookupTable(index, iconName, found);
   return found ? glyph : CString(static_cast<wchar_t>(0xE88A));
}

CString GlyphFromItemCode(const CString& code)
{
   // This must come before the hexadecimal reading: the fallback item "a|a" means the letter a,
   // not code 10.
   if (code.GetLength() == 1)
      return code;
   // "f101" gives 0xF101 and "1f600" keeps only 0xF600. Text without leading hex digits gives 0.
   return CString(static_cast<wchar_t>(static_cast<unsigned long>(ReadHex32(code)) & 0xFFFF));
}

// glyph is assigned only on a match. GetIconSVG relies on this: it passes in its default glyph,
// which survives when the name is not found.
bool FindCatalogueItem(const CStringArray& items, const wchar_t* iconName, bool ignoreCase, CString& glyph)
{
   const wchar_t* name = OrEmpty(iconName);
   CString field;
   for (const CString& item : items) {
      // For "home|e88a", field 0 is "home", the name compared, and field 1 is "e88a", the code
      // turned into the glyph.
      AfxExtractSubString(field, item, 0, L'|');
      if ((ignoreCase ? field.CompareNoCase(name) : field.Compare(name)) != 0)
         continue;
      AfxExtractSubString(field, item, 1, L'|');
      glyph = GlyphFromItemCode(field);
      return true;
   }
   return false;
}

std::vector<FolderEntry> FindFolderEntries(const CString& folder, const wchar_t* suffix)
{
   namespace fs = std::filesystem;
   std::vector<FolderEntry> entries;
   const CString wanted = CString(suffix).MakeLower();
   std::error_code error;
   fs::directory_iterator it(fs::path(FileNameToBytes(folder)), error);
   // A folder that is absent or cannot be opened gives an empty list, not an exception. An error
   // part-way through ends the listing with the entries found so far.
   if (error)
      return entries;
   for (const fs::directory_iterator end; it != end; it.increment(error)) {
      if (error)
         break;
      const CString name = FileNameFromBytes(it->path().filename().native());
      // The length test comes first so that a name shorter than the suffix is never compared. Both
      // sides are in lower case, so "Icons.TTF" matches ".ttf".
      if (name.GetLength() < wanted.GetLength() || CString(name.Right(wanted.GetLength())).MakeLower() != wanted)
         continue;
      // If the kind cannot be determined, isFolder is false and the entry is treated as a file by
      // callers that pass over folders.
      std::error_code kindError;
      const bool isFolder = it->is_directory(kindError);
      entries.push_back({folder + L"/" + name, isFolder});
   }
   std::sort(entries.begin(), entries.end(),
             [](const FolderEntry& a, const FolderEntry& b) { return a.path < b.path; });
   return entries;
}

void AppendMapItems(CJsonDocument& document, CStringArray& items)
{
   for (CJsonNode* q = document.GetFirstChild(document.m_Root); q; q = document.GetNextChild(document.m_Root)) {
      if (q->m_Name.CompareNoCase(L"icons") != 0)
         continue;
      // GetNextChild takes the parent, not the previous child, so each loop must pass the same
      // node it started with. For {"icons": {"e88a": {"name": "home"}}} the item is "home|e88a":
      // the innermost value becomes the icon name and the middle key its code. Several values
      // under one key give several names for the same glyph.
      for (CJsonNode* r = document.GetFirstChild(*q); r; r = document.GetNextChild(*q))
         for (CJsonNode* s = document.GetFirstChild(*r); s; s = document.GetNextChild(*r))
            items.Add(s->GetDecodedValue() + L"|" + r->m_Name);
   }
}

} // namespace icons
