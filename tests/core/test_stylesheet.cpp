// The per-player CSS, compared as whole text.
#include "PagelatheExtension.h"
#include "rules/CssString.h"

#include <gtest/gtest.h>

namespace {

// Joins lines with CR LF, the last one included.
CString Lines(std::initializer_list<const wchar_t*> lines)
{
   CString text;
   for (const wchar_t* line : lines)
      text += CString(line) + L"\r\n";
   return text;
}

// The text GetCSS gives for an untouched player, with $ID$ still in place of the identifier.
// Several values derive from others: the slider track is half of the 16px thumb, the button font
// half of the 40px button, and the shadow's 0.47 is an alpha of 120 / 255.
const CString kDefaultCss = Lines({
    L"#qz_$ID$",
    L"{",
    L"   height: auto !important;",
    L"}",
    L"#$ID$",
    L"{",
    L"   position: relative;",
    L"   width: 100%;",
    L"   height: 100%;",
    L"   background: #F9774E;",
    L"   border: 0px solid #3F3D34;",
    L"   border-radius: 8px;",
    L"   color: #3F3D34;",
    L"   font-family: \"Arial\";",
    L"   font-size: 13px;",
    L"   box-shadow: 0px 18px 36px rgba(25,24,22,0.47);",
    L"}",
    L"#$ID$ .plura-main",
    L"{",
    L"   padding: 24px;",
    L"   background: #FFFFFF;",
    L"   color: #3F3D34;",
    L"}",
    L"#$ID$ .plura-cover",
    L"{",
    L"   max-width: 280px;",
    L"   border-radius: 8px;",
    L"}",
    L"#$ID$ .plura-playlist",
    L"{",
    L"   background: rgba(74,71,60,1.00);",
    L"   color: #F2F2F2;",
    L"}",
    L"#$ID$ .plura-playlist-header",
    L"{",
    L"   padding: 12px 18px;",
    L"   background: #3F3D34;",
    L"}",
    L"#$ID$ .plura-track",
    L"{",
    L"   padding: 12px 18px;",
    L"}",
    L"#$ID$ .plura-track:hover,",
    L"#$ID$ .plura-track.active",
    L"{",
    L"   background: rgba(249,119,78,0.35);",
    L"}",
    L"#$ID$ .plura-progress::-webkit-slider-runnable-track,",
    L"#$ID$ .plura-volume::-webkit-slider-runnable-track",
    L"{",
    L"   height: 8px;",
    L"   background: #F1F1F1;",
    L"}",
    L"#$ID$ .plura-progress::-moz-range-track,",
    L"#$ID$ .plura-volume::-moz-range-track",
    L"{",
    L"   height: 8px;",
    L"   background: #F1F1F1;",
    L"}",
    L"#$ID$ .plura-progress::-webkit-slider-thumb,",
    L"#$ID$ .plura-volume::-webkit-slider-thumb",
    L"{",
    L"   width: 16px;",
    L"   height: 16px;",
    L"   background: #F9774E;",
    L"}",
    L"#$ID$ .plura-progress::-moz-range-thumb,",
    L"#$ID$ .plura-volume::-moz-range-thumb",
    L"{",
    L"   width: 16px;",
    L"   height: 16px;",
    L"   background: #F9774E;",
    L"}",
    L"#$ID$ .plura-time",
    L"{",
    L"   margin: 18px 0;",
    L"}",
    L"#$ID$ .plura-volume-row",
    L"{",
    L"   margin-top: 18px;",
    L"}",
    L"#$ID$ .plura-button",
    L"{",
    L"   width: 40px;",
    L"   height: 40px;",
    L"   border-radius: 20px;",
    L"   font-size: 20px;",
    L"   color: #3F3D34;",
    L"}",
    L"#$ID$ .plura-button:hover,",
    L"#$ID$ .plura-button.active",
    L"{",
    L"   color: #F9774E;",
    L"}",
    L"#$ID$ .plura-play-pause",
    L"{",
    L"   background: #F9774E;",
    L"   color: #FFFFFF;",
    L"}",
    L"#$ID$ .plura-play-pause:hover,",
    L"#$ID$ .plura-play-pause.active",
    L"{",
    L"   background: #3F3D34;",
    L"}",
    L"@media (max-width: 640px)",
    L"{",
    L"   #$ID$",
    L"   {",
    L"      flex-direction: column;",
    L"   }",
    L"   #$ID$ .plura-main,",
    L"   #$ID$ .plura-playlist",
    L"   {",
    L"      width: 100%;",
    L"   }",
    L"}",
});

// The CSS split into lines, so that a failure shows the first line that differs.
std::vector<std::string> Split(const CString& css)
{
   std::vector<std::string> lines;
   std::string utf8 = css.ToUtf8();
   std::size_t start = 0;
   // The step moves past the two characters of CR LF, so blank lines are kept as empty entries.
   for (std::size_t pos; (pos = utf8.find("\r\n", start)) != std::string::npos; start = pos + 2)
      lines.push_back(utf8.substr(start, pos - start));
   // Text after the last CR LF gets a mark; without it a missing final line break would go
   // unnoticed.
   if (start < utf8.size())
      lines.push_back(utf8.substr(start) + "<no CR LF>");
   return lines;
}

TEST(StyleSheet, DefaultPlayerLineByLine)
{
   CPagelatheExtension p;
   EXPECT_EQ(Split(p.GetCSS()), Split(kDefaultCss));
}

// One declaration line of the CSS, found by the rule's selector and the property.
CString Declaration(const CString& css, const wchar_t* selector, const wchar_t* property)
{
   // The selector must be followed at once by the opening brace, so in a rule with several
   // selectors it has to be the last one. The first match wins, and "#$ID$" does not match inside
   // "#qz_$ID$" because of the prefix after the hash.
   const int rule = css.Find(CString(selector) + L"\r\n{\r\n");
   if (rule < 0)
      return L"<no rule>";
   const int end = css.Find(L"}", rule);
   // The three spaces before and the colon after make the property match whole: "border" does not
   // find "border-radius".
   const int at = css.Find(CString(L"   ") + property + L": ", rule);
   // A property found beyond the closing brace belongs to a later rule and counts as absent here.
   if (at < 0 || at > end)
      return L"<no declaration>";
   // Skips the indent of 3, the property and the colon with its space: for "border" the value
   // starts 3 + 6 + 2 = 11 characters after the match.
   const int start = at + 3 + static_cast<int>(wcslen(property)) + 2;
   // The value ends at a semicolon followed by CR LF, so a semicolon inside a quoted font name
   // does not cut it short.
   return css.Mid(start, css.Find(L";\r\n", start) - start);
}

TEST(StyleSheet, ShadowOnlyWithPositiveAlpha)
{
   // The stored alpha decides, not the printed opacity: 1 still writes a shadow although its
   // opacity rounds to 0.00. Zero and negative values leave the declaration out.
   struct Case {
      int alpha;
      const wchar_t* shadow;
   } const cases[] = {{0, L"<no declaration>"},
                      {-3, L"<no declaration>"},
                      {1, L"0px 18px 36px rgba(25,24,22,0.00)"},
                      {255, L"0px 18px 36px rgba(25,24,22,1.00)"}};
   for (const Case& c : cases) {
      CPagelatheExtension p;
      p.m_ShadowAlpha = c.alpha;
      EXPECT_EQ(Declaration(p.GetCSS(), L"#$ID$", L"box-shadow"), c.shadow) << c.alpha;
   }
}

TEST(StyleSheet, LayoutChoosesCompactRulesOrTheMediaBlock)
{
   // Layout 1 alone gets the compact rules; 0 and 2 both get the media block with the breakpoint.
   for (int layout : {0, 1, 2}) {
      CPagelatheExtension p;
      p.m_Layout = layout;
      p.m_Breakpoint = 900;
      const CString css = p.GetCSS();
      const bool compact = layout == 1;
      // Comparing the search result with the flag checks both directions: each block must be there
      // for its layout and absent for the others.
      EXPECT_EQ(css.Find(L"@media (max-width: 900px)\r\n{\r\n") >= 0, !compact) << layout;
      EXPECT_EQ(css.Find(L"#$ID$.plura-compact\r\n{\r\n   flex-direction: column;\r\n}\r\n") >= 0, compact) << layout;
      EXPECT_EQ(css.Find(L"#$ID$.plura-compact .plura-main,\r\n#$ID$.plura-compact .plura-playlist\r\n{\r\n   width: "
                         L"100%;\r\n}\r\n") >= 0,
                compact)
          << layout;
      EXPECT_TRUE(css.Right(3) == L"}\r\n");
   }
}

TEST(StyleSheet, SizeFormulasClampWhereTheyMust)
{
   // The track is half the thumb in whole pixels, so 5 gives 2. The time margin is the spacing as
   // it is, while the volume margin never goes below 8: 7 gives 8 and 9 gives 9. The button font
   // is half the control size but at least 12: 25 / 2 = 12, 26 / 2 = 13, and 16 / 2 = 8 is raised
   // to 12.
   struct Case {
      int thumb, spacing, control;
      const wchar_t *trackHeight, *timeMargin, *volumeMargin, *buttonFont;
   } const cases[] = {
       {4, 0, 16, L"2px", L"0px 0", L"8px", L"12px"},
       {5, 7, 25, L"2px", L"7px 0", L"8px", L"12px"},
       {16, 9, 26, L"8px", L"9px 0", L"9px", L"13px"},
       {48, 18, 160, L"24px", L"18px 0", L"18px", L"80px"},
   };
   for (const Case& c : cases) {
      CPagelatheExtension p;
      p.m_ThumbSize = c.thumb;
      p.m_Spacing = c.spacing;
      p.m_ControlSize = c.control;
      const CString css = p.GetCSS();
      // The two slider engines have separate rules, so the same height is checked in both.
      EXPECT_EQ(Declaration(css, L"#$ID$ .plura-volume::-webkit-slider-runnable-track", L"height"), c.trackHeight);
      EXPECT_EQ(Declaration(css, L"#$ID$ .plura-volume::-moz-range-track", L"height"), c.trackHeight);
      EXPECT_EQ(Declaration(css, L"#$ID$ .plura-time", L"margin"), c.timeMargin);
      EXPECT_EQ(Declaration(css, L"#$ID$ .plura-volume-row", L"margin-top"), c.volumeMargin);
      EXPECT_EQ(Declaration(css, L"#$ID$ .plura-button", L"font-size"), c.buttonFont);
   }
}

TEST(StyleSheet, ValuesAreWrittenAsStored)
{
   CPagelatheExtension p;
   p.m_FontName = L"My \"Quoted\" Font";
   p.m_FontSize = 7;
   // A negative width is written as it stands; GetCSS does not bring it into range.
   p.m_BorderWidth = -2;
   p.m_PrimaryColor = 0xFF4E77F9;
   // Stored on the scale of 0 to 255, so 90 is written as 90 / 255 = 0.35.
   p.m_PlaylistOpacity = 90;
   const CString css = p.GetCSS();
   EXPECT_EQ(Declaration(css, L"#$ID$", L"font-family"), L"\"My \\\"Quoted\\\" Font\"");
   EXPECT_EQ(Declaration(css, L"#$ID$", L"font-size"), L"9.3px");
   EXPECT_EQ(Declaration(css, L"#$ID$", L"border"), L"-2px solid #3F3D34");
   EXPECT_EQ(Declaration(css, L"#$ID$", L"background"), L"#F9774E");
   EXPECT_EQ(Declaration(css, L"#$ID$ .plura-playlist", L"background"), L"rgba(74,71,60,0.35)");
}

// A font name is one CSS string whatever it holds: a quote or a backslash cannot end it, a line
// break cannot cut the declaration, and names without those come out as they are.
TEST(StyleSheet, FontNamesAreCssStrings)
{
   // Quotes and backslashes get a backslash before them, control characters become their
   // hexadecimal code and a space. The space ends the code: without it the line break in "a\nb"
   // would give \ab, which CSS reads as one character with code AB.
   struct Case {
      const wchar_t* name;
      const wchar_t* css;
   } const cases[] = {
       {L"Arial", L"\"Arial\""},
       {L"Noto Sans CJK \u65e5\u672c", L"\"Noto Sans CJK \u65e5\u672c\""},
       {L"It's", L"\"It's\""},
       {L"", L"\"\""},
       {L"Noto \"Sans\"", L"\"Noto \\\"Sans\\\"\""},
       {L"C:\\Fonts\\", L"\"C:\\\\Fonts\\\\\""},
       {L"a\nb\rc", L"\"a\\a b\\d c\""},
       {L"\x1f\x7f\x01", L"\"\\1f \\7f \\1 \""},
       {L"x\";} body{display:none", L"\"x\\\";} body{display:none\""},
   };
   for (const Case& c : cases)
      EXPECT_EQ(CssString(c.name), c.css) << CString(c.name).ToUtf8();
   // The length is given because a plain literal would end at the NUL. CSS has no way to hold that
   // character, so U+FFFD takes its place.
   EXPECT_EQ(CssString(CString(L"a\0b", 3)), L"\"a\ufffdb\"");

   CPagelatheExtension p;
   // Without escaping, the first quote would end the string and "color: red" would become a
   // declaration of its own.
   p.m_FontName = L"Evil\"; color: red; x: \"";
   EXPECT_EQ(Declaration(p.GetCSS(), L"#$ID$", L"font-family"), L"\"Evil\\\"; color: red; x: \\\"\"");
}

} // namespace
