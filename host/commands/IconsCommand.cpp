// pagelathe icons: the glyph code and the SVG element of icon names, as the preview and the
// published page get them, and optionally a page that shows them side by side.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "platform/kernel/ReplaceFile.h"
#include "rules/HtmlEscape.h"
#include "rules/PathRules.h"

#include <cstdio>
#include <utility>

namespace {

// The non-virtual members the command calls (ExportedMember).
using GlyphFn = CString (*)(CPagelatheExtension*, const wchar_t*, const wchar_t*);
using ElementFn = CString (*)(CPagelatheExtension*, const wchar_t*, const wchar_t*);
using FamilyFn = CString (*)(CPagelatheExtension*, const wchar_t*);

// Gives the text for the listing from the glyph's first character alone, with at least four hex
// digits: a character of value 0xF04B becomes "U+F04B", one of value 0x41 "U+0041".
CString CodeText(const CString& glyph)
{
   // Empty stands for an icon the font does not have. It must be caught here because glyph[0]
   // below needs a character to read.
   if (glyph.IsEmpty())
      return L"-";
   CString code;
   code.Format(L"U+%04X", static_cast<unsigned>(glyph[0]));
   return code;
}

// Looks up every name on one object and feeds the listing and the HTML table from the same loop.
// The page text is built even without --html and is then simply dropped.
int RunIcons(CommandContext& context)
{
   const std::string font = context.Value("--font").value_or("Font Awesome");
   const std::string library = WithTrailingSlash(context.Value("--library").value_or(""));
   const std::string fontAwesome =
       WithTrailingSlash(context.Value("--font-awesome").value_or("/usr/share/fonts/truetype/font-awesome/"));
   const std::optional<std::string> html = context.Value("--html");
   // The page on standard output takes the place of the listing.
   const bool pageToStdout = html == "-";
   const std::vector<std::string>& names = context.operands;
   if (names.empty())
      throw UsageError("icons needs at least one icon name");
   // Checked before the module is asked for, so that the loop below converts only names that
   // passed and no listing breaks off halfway over a badly encoded one.
   for (const std::string& name : names)
      RequireUtf8(name, "an icon name");

   const ExtensionModule& module = context.Module();
   // These members are found by their mangled names, which spell out the class, the member and the
   // parameter types. A change to any of these in the module needs the same change here and in the
   // matching function type. The object is passed as an ordinary first argument, where the Itanium
   // C++ ABI puts "this".
   const auto glyphOf = ExportedMember<GlyphFn>(module, "_ZN19CPagelatheExtension16GetIconFontGlyphEPKwS1_");
   const auto elementOf = ExportedMember<ElementFn>(module, "_ZN19CPagelatheExtension17GetIconSVGElementEPKwS1_");
   const auto familyOf = ExportedMember<FamilyFn>(module, "_ZN19CPagelatheExtension13GetFamilyNameEPKw");

   ExtensionObject object(module);
   const CString fontName = ArgumentText(font, "the font name");
   // The font and the folders are set before the first lookup, since all the calls below run on
   // this one object.
   object->m_IconFont = fontName;
   object->SetFontLibraryFolder(ArgumentText(library, "--library"), ArgumentText(fontAwesome, "--font-awesome"));

   // The font name comes from the command line and the family name from the module, so both are
   // escaped before they enter the markup.
   CString page = L"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Icons of " + EscapeHtml(fontName) +
                  L"</title>\n<style>body{font-family:sans-serif}td{padding:6px 12px;border-bottom:1px solid #ddd}"
                  L"svg{width:64px;height:64px;fill:#222;background:#f2f2f2}</style></head><body>\n<h1>" +
                  EscapeHtml(fontName) + L" (" + EscapeHtml(familyOf(object.get(), fontName)) +
                  L")</h1>\n<table>\n<tr><th>Icon</th><th>Glyph</th><th>SVG</th></tr>\n";
   for (const std::string& name : names) {
      const CString icon = CString::FromUtf8(name);
      const CString code = CodeText(glyphOf(object.get(), fontName, icon));
      const CString element = elementOf(object.get(), icon, nullptr);
      if (!pageToStdout)
         PrintText(icon + L"\t" + code + L"\t" + element + L"\n");
      // The name is typed text and is escaped. The code needs no escaping, being "-" or "U+" and
      // hex digits, and the svg element must stay unescaped, or the browser would show its source
      // instead of the picture.
      page += L"<tr><td>" + EscapeHtml(icon) + L"</td><td>" + code + L"</td><td>" + element + L"</td></tr>\n";
   }
   page += L"</table>\n</body></html>\n";

   if (pageToStdout) {
      PrintText(page);
   } else if (html) {
      // Written as every file is: a failed write leaves an older page whole.
      const std::string bytes = page.ToUtf8();
      // The listing has already been printed by now, so a failed write ends the command with an
      // error after complete output.
      const ReplaceResult written = ReplaceFileContent(*html, bytes.data(), bytes.size());
      if (!written)
         throw std::runtime_error("cannot write \"" + *html + "\": " + written.Message());
   }
   return 0;
}

const CommandRegistrar kIcons{{
    "icons",
    "print the glyph code and SVG element of icon names",
    {"NAME..."},
    {{"--font", 0, OptionValue::Text, "NAME", "the icon font (default \"Font Awesome\")"},
     {"--library", 0, OptionValue::Folder, "DIR",
      "the icon font library: one sub-folder per font, holding its .ttf and map file"},
     {"--font-awesome", 0, OptionValue::Folder, "DIR",
      "the folder of fontawesome-webfont.ttf (default /usr/share/fonts/truetype/font-awesome/)"},
     {"--html", 0, OptionValue::File, "FILE",
      "also write a page that shows the icons (\"-\": the page alone, on standard output)"}},
    "For each icon NAME prints a line with the name, the glyph code the preview draws (or \"-\"\n"
    "when the font has no such icon) and the svg element the published page gets, separated by\n"
    "tabs.\n",
    RunIcons,
}};

} // namespace
