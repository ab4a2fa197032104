// Font enumeration over fontconfig.
#include "Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// When not empty, this list replaces the fontconfig lookup in EnumFontsW altogether. Its face
// pointers lead into g_testFaces, so the two vectors change together.
std::vector<InstalledFont> g_testFonts;
std::vector<std::wstring> g_testFaces;

struct Family {
   std::wstring face;
   DWORD type = 0;
   bool symbol = false;
};

// An unknown or absent format gives 0, which is neither raster nor TrueType. CFF outlines, as in
// many OpenType files, count as TrueType.
DWORD TypeOfFormat(const char* format)
{
   if (!format)
      return 0;
   if (!std::strcmp(format, "TrueType") || !std::strcmp(format, "CFF"))
      return TRUETYPE_FONTTYPE;
   if (!std::strcmp(format, "PCF") || !std::strcmp(format, "BDF") || !std::strcmp(format, "Windows FNT"))
      return RASTER_FONTTYPE;
   return 0;
}

std::vector<Family> InstalledFamilies()
{
   std::vector<Family> families;
   FcPattern* pattern = FcPatternCreate();
   FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_SYMBOL, nullptr);
   // An empty pattern matches every font, and a null configuration means fontconfig's current one.
   // If any step fails, set stays null, the loop does not run and the list comes back empty.
   FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
   std::unordered_map<std::string, std::size_t> index; // family name -> position in families
   for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8* name = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch || !name)
         continue;
      FcChar8* format = nullptr;
      // The result can be ignored: without a format the pointer stays null and TypeOfFormat turns
      // that into 0.
      FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format);
      FcBool symbol = FcFalse;
      FcPatternGetBool(set->fonts[i], FC_SYMBOL, 0, &symbol);
      const std::string key(reinterpret_cast<const char*>(name));
      auto [it, added] = index.try_emplace(key, families.size());
      if (added) {
         Family f;
         // A face name holds at most 31 characters, as LOGFONTW's does.
         const std::size_t needed = std::mbstowcs(nullptr, key.c_str(), 0);
         if (needed == std::size_t(-1))
            continue;
         f.face.resize(needed);
         std::mbstowcs(f.face.data(), key.c_str(), needed + 1);
         families.push_back(std::move(f));
      }
      Family& f = families[it->second];
      // The family is TrueType when any of its files is; a symbol encoding marks it symbol.
      const DWORD type = TypeOfFormat(reinterpret_cast<const char*>(format));
      // TrueType overrides what earlier files gave, and any type replaces 0. A PCF file followed
      // by a TrueType file gives TrueType, and so does the reverse order.
      if (type == TRUETYPE_FONTTYPE || f.type == 0)
         f.type = type;
      f.symbol = f.symbol || symbol;
   }
   if (set)
      FcFontSetDestroy(set);
   if (objects)
      FcObjectSetDestroy(objects);
   if (pattern)
      FcPatternDestroy(pattern);
   return families;
}

} // namespace

void SetInstalledFontsForTesting(const InstalledFont* fonts, int count)
{
   g_testFonts.assign(fonts, fonts + (fonts && count > 0 ? count : 0));
   g_testFaces.clear();
   for (const InstalledFont& f : g_testFonts)
      g_testFaces.emplace_back(f.face ? f.face : L"");
   // Pointers are taken only once g_testFaces is complete. Growing the vector moves its strings,
   // and a short string keeps its characters inside itself, so an earlier c_str() would dangle.
   for (std::size_t i = 0; i < g_testFonts.size(); ++i)
      g_testFonts[i].face = g_testFaces[i].c_str();
}

int EnumFontsW(HDC, const wchar_t* face, FONTENUMPROCW proc, LPARAM data)
{
   if (!proc || (face && *face))
      return 0;
   std::vector<Family> families;
   if (!g_testFonts.empty()) {
      for (const InstalledFont& f : g_testFonts)
         families.push_back({f.face, f.fontType, f.charSet == SYMBOL_CHARSET});
   } else {
      families = InstalledFamilies();
   }
   // This is the result when there is no family to deliver, as proc is then never called.
   int last = 1;
   const TEXTMETRICW metrics{};
   for (const Family& f : families) {
      LOGFONTW font{};
      font.lfHeight = -16;
      font.lfWeight = FW_NORMAL;
      font.lfCharSet = f.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
      // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator
      // when a longer name is cut.
      std::wcsncpy(font.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
      last = proc(&font, &metrics, f.type, data);
      if (last == 0)
         break;
   }
   return last;
}
