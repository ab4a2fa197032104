// The icon catalogue: icon names to glyphs, font files and family names.
//
// Three icon fonts are known by heart (IconTables.h); any other font's names come from a map
// file in its folder of the host's font library, and a font without one offers plain
// characters. The preview asks GetIconFontGlyph for the same glyphs at every redraw, so its
// answers are cached per object; the SVG conversion asks the tables directly.
#include "icons/IconCatalogue.h"
#include "PagelatheExtension.h"
#include "icons/IconTables.h"
#include "icons/JsonReader.h"
#include "platform/afx/FileNames.h"
#include "platform/glyph/GlyphOutline.h"

#include <algorithm>
#include <cwchar>

using namespace icons;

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

const wchar_t* OrEmpty(const wchar_t* text)
{
   return text ? text : L"";
}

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

// ---- The object's operations --------------------------------------------------------------

void CPagelatheExtension::SetFontLibraryFolder(const wchar_t* libraryFolder, const wchar_t* fontAwesomeFolder)
{
   m_FontLibraryFolder = OrEmpty(libraryFolder);
   m_FontAwesomeFolder = OrEmpty(fontAwesomeFolder);
}

CString CPagelatheExtension::GetFontLibrary()
{
   return CString();
}

CString CPagelatheExtension::GetFontAwesomeFileName()
{
   return m_FontAwesomeFolder + L"fontawesome-webfont.ttf";
}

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
   const CString description = FromUtf16(plura::glyph::GetFontFileDescription(FileNameToBytes(file), 64));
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
   // The preview asks at every redraw: the key is built in one allocation.
   const wchar_t* font = OrEmpty(iconFont);
   const wchar_t* icon = OrEmpty(iconName);
   CString key;
   key.Preallocate(static_cast<int>(std::wcslen(font) + 1 + std::wcslen(icon)));
   key += font;
   key.AppendChar(L'|');
   key += icon;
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
