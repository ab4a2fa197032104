// The icon catalogue's helpers shared by the glyph lookup and the SVG conversion.
#pragma once

#include "platform/afx/Collections.h"

#include <vector>

namespace icons {

// The built-in Font Awesome table, exact name: the one-character glyph, or empty.
CString LookupFontAwesomeGlyph(const wchar_t* iconName);
// The built-in Material Icons table, exact name: the one-character glyph, or that of "home".
CString LookupMaterialGlyph(const wchar_t* iconName);
// The glyph of a catalogue item's code (field 1): the character itself when the field is one
// character long, else the low 16 bits of the field read as hexadecimal.
CString GlyphFromItemCode(const CString& code);
// The first item whose name (field 0) matches, exactly or ignoring case; false when none does.
bool FindCatalogueItem(const CStringArray& items, const wchar_t* iconName, bool ignoreCase, CString& glyph);
// The entries of folder whose names end in suffix (ignoring case, as a "*.ext" search does),
// in sorted order so that the choice among several does not depend on the file system; with
// their folder flag.
struct FolderEntry {
   CString path;
   bool isFolder;
};
std::vector<FolderEntry> FindFolderEntries(const CString& folder, const wchar_t* suffix);
// Appends the items of a parsed map document: for every "icons" child (any case) Q, child R
// and grandchild S, the decoded value of S, "|" and the name of R.
class CJsonDocument;
void AppendMapItems(CJsonDocument& document, CStringArray& items);

} // namespace icons
