// The icon catalogue: icon names to glyphs, font files and family names.
//
// Three icon fonts are known by heart (IconTables.h); any other font's names come from a map
// file in its folder of the host's font library, and a font without one offers plain
// characters. The preview asks GetIconFontGlyph for the same glyphs at every redraw, so its
// answers are cached per object; the SVG conversion asks the tables directly.
#include "PagelatheExtension.h"
#include "icons/IconCatalogue.h"
#include "icons/IconTables.h"
#include "icons/JsonReader.h"
#include "platform/afx/StringFunctions.h"
#include "platform/glyph/GlyphOutline.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <filesystem>

namespace {

struct FamilyNameRow {
   const wchar_t* iconFont;
   const wchar_t* family;
};
constexpr FamilyNameRow kFamilyNames[] = {
   {L"Font Awesome", L"FontAwesome"},
   {L"Material Icons", L"Material Icons"},
   {L"Drip Icons", L"dripicons-v2"},
   {L"Elusive Icons", L"elusiveicons"},
   {L"Feather", L"feathericon"},
   {L"Font Awesome 5 Brands", L"Font Awesome 5 Brands"},
   {L"Font Awesome 5 Regular", L"Font Awesome 5 Free"},
   {L"Font Awesome 5 Solid", L"Font Awesome 5 Free Solid"},
   {L"Foundation Icons", L"fontcustom"},
   {L"Glyphicons Halflings", L"GLYPHICONS Halflings"},
   {L"Ionicons", L"Ionicons"},
   {L"Linea Arrows", L"linea-arrows-10"},
   {L"Linea Basic", L"linea-basic-10"},
   {L"Linea Basic Elaboration", L"linea-basic-elaboration-10"},
   {L"Linea Ecommerce", L"linea-ecommerce-10"},
   {L"Linea Music", L"linea-music-10"},
   {L"Linea Software", L"linea-software-10"},
   {L"Linea Weather", L"linea-weather-10"},
   {L"Linearicons Free", L"Linearicons-Free"},
   {L"LineAwesome", L"LineAwesome"},
   {L"Open Iconic", L"Icons iconic"},
};

// The characters a font without a map offers, each its own name and code.
constexpr wchar_t kFallbackCharacters[] =
   L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`-=[]\\;',./~!@#$%^&*()_+{}|:\"<>?";

const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

void AppendHex4(CString& text, unsigned code)
{
   static constexpr wchar_t kDigits[] = L"0123456789abcdef";
   for (int shift = 12; shift >= 0; shift -= 4)
      text.AppendChar(kDigits[(code >> shift) & 0xF]);
}

void AppendTableItems(const IconTableRow* rows, std::size_t count, CStringArray& items)
{
   items.Reserve(items.GetSize() + static_cast<int>(count));
   for (std::size_t i = 0; i < count; ++i) {
      CString item(rows[i].name);
      item.AppendChar(L'|');
      AppendHex4(item, rows[i].code);
      items.Add(item);
   }
}

CString LookupTable(const IconTableRow* rows, std::size_t count, const wchar_t* iconName, bool& found)
{
   const wchar_t* name = OrEmpty(iconName);
   for (std::size_t i = 0; i < count; ++i) {
      if (std::wcscmp(rows[i].name, name) == 0) {
         found = true;
         return CString(static_cast<wchar_t>(rows[i].code));
      }
   }
   found = false;
   return CString();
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
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0x80000000u)
         overflow = true, value = 0x80000000u;
   }
   if (negative)
      return overflow || value >= 0x80000000u ? static_cast<long>(INT32_MIN) : -static_cast<long>(value);
   return overflow || value > 0x7FFFFFFFu ? static_cast<long>(INT32_MAX) : static_cast<long>(value);
}

CString FromUtf16(const std::u16string& text)
{
   CString out;
   out.Preallocate(static_cast<int>(text.size()));
   for (char16_t unit : text)
      out.AppendChar(static_cast<wchar_t>(unit));
   return out;
}

CString FirstFile(const CString& folder, const wchar_t* suffix)
{
   for (const FolderEntry& entry : FindFolderEntries(folder, suffix))
      if (!entry.isFolder)
         return entry.path;
   return CString();
}

} // namespace

// ---- Shared helpers -----------------------------------------------------------------------

CString LookupFontAwesomeGlyph(const wchar_t* iconName)
{
   bool found;
   return LookupTable(kFontAwesomeTable, kFontAwesomeTableSize, iconName, found);
}

CString LookupMaterialGlyph(const wchar_t* iconName)
{
   bool found;
   CString glyph = LookupTable(kMaterialIconsTable, kMaterialIconsTableSize, iconName, found);
   return found ? glyph : CString(static_cast<wchar_t>(0xE88A));
}

CString GlyphFromItemCode(const CString& code)
{
   if (code.GetLength() == 1)
      return code;
   return CString(static_cast<wchar_t>(static_cast<unsigned long>(ReadHex32(code)) & 0xFFFF));
}

bool FindCatalogueItem(const CStringArray& items, const wchar_t* iconName, bool ignoreCase, CString& glyph)
{
   const wchar_t* name = OrEmpty(iconName);
   CString field;
   for (const CString& item : items) {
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
   fs::directory_iterator it(fs::path(folder.ToUtf8()), error);
   if (error)
      return entries;
   for (const fs::directory_iterator end; it != end; it.increment(error)) {
      if (error)
         break;
      const CString name = CString::FromUtf8(it->path().filename().string());
      if (name.GetLength() < wanted.GetLength() || CString(name.Right(wanted.GetLength())).MakeLower() != wanted)
         continue;
      std::error_code kindError;
      const bool isFolder = it->is_directory(kindError);
      entries.push_back({folder + L"/" + name, isFolder});
   }
   std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.path < b.path; });
   return entries;
}

void AppendMapItems(CJsonDocument& document, CStringArray& items)
{
   for (CJsonNode* q = document.GetFirstChild(document.m_Root); q; q = document.GetNextChild(document.m_Root)) {
      if (q->m_Name.CompareNoCase(L"icons") != 0)
         continue;
      for (CJsonNode* r = document.GetFirstChild(*q); r; r = document.GetNextChild(*q))
         for (CJsonNode* s = document.GetFirstChild(*r); s; s = document.GetNextChild(*r))
            items.Add(s->GetDecodedValue() + L"|" + r->m_Name);
   }
}

// ---- The object's operations --------------------------------------------------------------

void CPagelatheExtension::SetFontLibraryFolder(const wchar_t* libraryFolder, const wchar_t* fontAwesomeFolder)
{
   m_FontLibraryFolder = OrEmpty(libraryFolder);
   m_FontAwesomeFolder = OrEmpty(fontAwesomeFolder);
}

CString CPagelatheExtension::GetFontLibrary() { return CString(); }

CString CPagelatheExtension::GetFontAwesomeFileName() { return m_FontAwesomeFolder + L"fontawesome-webfont.ttf"; }

CString CPagelatheExtension::GetIconFontFileName(const wchar_t* iconFont)
{
   // With no library set there is nothing to search: a relative search would look in
   // whatever folder the host happens to run in.
   if (m_FontLibraryFolder.IsEmpty())
      return CString();
   return FirstFile(m_FontLibraryFolder + OrEmpty(iconFont), L".ttf");
}

CString CPagelatheExtension::GetFamilyName(const wchar_t* iconFont)
{
   const wchar_t* name = OrEmpty(iconFont);
   for (const FamilyNameRow& row : kFamilyNames)
      if (std::wcscmp(row.iconFont, name) == 0)
         return row.family;
   const CString file = GetIconFontFileName(name);
   if (file.IsEmpty())
      return name;
   const CString description = FromUtf16(plura::glyph::GetFontFileDescription(file.ToUtf8(), 64));
   return description.IsEmpty() ? CString(name) : description;
}

void CPagelatheExtension::GetIconFontMap(const wchar_t* iconFont, CStringArray& items)
{
   const CString name = OrEmpty(iconFont);
   if (name == L"Font Awesome") {
      AppendTableItems(kFontAwesomeTable, kFontAwesomeTableSize, items);
   } else if (name == L"Material Icons") {
      AppendTableItems(kMaterialIconsTable, kMaterialIconsTableSize, items);
   } else if (name.CompareNoCase(L"glyphicons halflings") == 0) {
      items.Reserve(items.GetSize() + static_cast<int>(kGlyphiconsListSize));
      for (std::size_t i = 0; i < kGlyphiconsListSize; ++i) {
         CString item;
         AppendHex4(item, kGlyphiconsList[i]);
         item.AppendChar(L'|');
         AppendHex4(item, kGlyphiconsList[i]);
         items.Add(item);
      }
   } else if (!m_FontLibraryFolder.IsEmpty()) {
      const CString folder = m_FontLibraryFolder + name;
      std::vector<FolderEntry> entries = FindFolderEntries(folder, L".json");
      if (entries.empty())
         entries = FindFolderEntries(folder, L".ijmap");
      const auto file = std::find_if(entries.begin(), entries.end(), [](const FolderEntry& e) { return !e.isFolder; });
      if (file != entries.end()) {
         CJsonDocument document;
         if (document.LoadFile(file->path) == JsonSuccess)
            AppendMapItems(document, items);
      }
   }
   if (items.IsEmpty()) {
      for (const wchar_t* c = kFallbackCharacters; *c; ++c) {
         CString item(*c);
         item.AppendChar(L'|');
         item.AppendChar(*c);
         items.Add(item);
      }
   }
}

CString CPagelatheExtension::GetIconFontGlyph(const wchar_t* iconFont, const wchar_t* iconName)
{
   const CString key = CString(OrEmpty(iconFont)) + L"|" + OrEmpty(iconName);
   CString glyph;
   if (m_GlyphCache.Lookup(key, glyph))
      return glyph;
   CStringArray items;
   GetIconFontMap(iconFont, items);
   if (!FindCatalogueItem(items, iconName, true, glyph))
      return CString();
   m_GlyphCache.SetAt(key, glyph);
   return glyph;
}
