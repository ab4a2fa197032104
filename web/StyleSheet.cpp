// The per-player CSS: every rule is scoped to the player's "$ID$" so that it outweighs the
// base stylesheet's class rules.
#include "PagelatheExtension.h"
#include "rules/CssString.h"
#include "web/CssWriter.h"
#include "web/Formatting.h"

#include <algorithm>

using namespace web;

// Builds one player's style text from its settings by appending to a single string through a
// writer that refers to it. Each rule is opened with its selectors, filled with declarations and
// closed with End before the next one starts. Fixed rules come first, and the layout setting then
// picks the ending: stacking at every width or only on narrow screens. The result still contains
// the literal $ID$, which has to be replaced by the player's id before the selectors can match.
CString CPagelatheExtension::GetCSS()
{
   CString css;
   CssWriter w(css);
   // Integer half of the thumb size, but at least 2: a thumb of 16 gives 8, a thumb of 3 gives 1
   // and is raised to 2. Both browser-specific track rules use it, so they stay equal.
   const CString thumbTrackHeight = Px(std::max(m_ThumbSize / 2, 2));

   // The !important lets this height win even over an inline height that lacks it.
   w.Rule({L"#qz_$ID$"}).Decl(L"height", L"auto !important").End();

   w.Rule({L"#$ID$"})
       .Decl(L"position", L"relative")
       .Decl(L"width", L"100%")
       .Decl(L"height", L"100%")
       .Decl(L"background", ColorToHex(m_PrimaryColor))
       .Decl(L"border", Px(m_BorderWidth) + L" solid " + ColorToHex(m_ControlsColor))
       .Decl(L"border-radius", Px(m_BorderRadius))
       .Decl(L"color", ColorToHex(m_ControlsColor))
       .Decl(L"font-family", CssString(m_FontName))
       .Decl(L"font-size", FontSizeToPixels(m_FontSize) + L"px");
   // The root rule is still open here so that the shadow can join it; with an alpha of 0 or less
   // no box-shadow is written.
   if (m_ShadowAlpha > 0)
      w.Decl(L"box-shadow", Px(m_ShadowOffsetX) + L" " + Px(m_ShadowOffsetY) + L" " + Px(m_ShadowBlur) + L" " +
                                ColorToRgba(m_ShadowColor, m_ShadowAlpha));
   // Stays outside the condition, since the rule must be closed with or without a shadow.
   w.End();

   w.Rule({L"#$ID$ .plura-main"})
       .Decl(L"padding", Px(m_Padding))
       .Decl(L"background", ColorToHex(m_BackgroundColor))
       .Decl(L"color", ColorToHex(m_ControlsColor))
       .End();
   w.Rule({L"#$ID$ .plura-cover"}).Decl(L"max-width", Px(m_CoverSize)).Decl(L"border-radius", Px(m_CoverRadius)).End();
   w.Rule({L"#$ID$ .plura-playlist"})
       .Decl(L"background", ColorToRgba(m_PlaylistBackgroundColor, m_PlaylistOpacity))
       .Decl(L"color", ColorToHex(m_PlaylistTextColor))
       .End();
   w.Rule({L"#$ID$ .plura-playlist-header"})
       .Decl(L"padding", Px(m_PlaylistPaddingV) + L" " + Px(m_PlaylistPaddingH))
       .Decl(L"background", ColorToHex(m_SecondaryColor))
       .End();
   w.Rule({L"#$ID$ .plura-track"}).Decl(L"padding", Px(m_PlaylistPaddingV) + L" " + Px(m_PlaylistPaddingH)).End();
   w.Rule({L"#$ID$ .plura-track:hover", L"#$ID$ .plura-track.active"})
       .Decl(L"background", ColorToRgba(m_PrimaryColor, 90))
       .End();
   w.Rule({L"#$ID$ .plura-progress::-webkit-slider-runnable-track",
           L"#$ID$ .plura-volume::-webkit-slider-runnable-track"})
       .Decl(L"height", thumbTrackHeight)
       .Decl(L"background", ColorToHex(m_TrackColor))
       .End();
   // Kept apart from the -webkit- rule because a browser drops a whole rule when it rejects one
   // selector in the list.
   w.Rule({L"#$ID$ .plura-progress::-moz-range-track", L"#$ID$ .plura-volume::-moz-range-track"})
       .Decl(L"height", thumbTrackHeight)
       .Decl(L"background", ColorToHex(m_TrackColor))
       .End();
   w.Rule({L"#$ID$ .plura-progress::-webkit-slider-thumb", L"#$ID$ .plura-volume::-webkit-slider-thumb"})
       .Decl(L"width", Px(m_ThumbSize))
       .Decl(L"height", Px(m_ThumbSize))
       .Decl(L"background", ColorToHex(m_PrimaryColor))
       .End();
   w.Rule({L"#$ID$ .plura-progress::-moz-range-thumb", L"#$ID$ .plura-volume::-moz-range-thumb"})
       .Decl(L"width", Px(m_ThumbSize))
       .Decl(L"height", Px(m_ThumbSize))
       .Decl(L"background", ColorToHex(m_PrimaryColor))
       .End();
   w.Rule({L"#$ID$ .plura-time"}).Decl(L"margin", Px(m_Spacing) + L" 0").End();
   // The gap never falls below 8: a spacing of 5 gives 8, a spacing of 20 stays 20.
   w.Rule({L"#$ID$ .plura-volume-row"}).Decl(L"margin-top", Px(std::max(m_Spacing, 8))).End();
   w.Rule({L"#$ID$ .plura-button"})
       .Decl(L"width", Px(m_ControlSize))
       .Decl(L"height", Px(m_ControlSize))
       .Decl(L"border-radius", Px(m_ControlRadius))
       .Decl(L"font-size", Px(std::max(m_ControlSize / 2, 12)))
       .Decl(L"color", ColorToHex(m_ControlsColor))
       .End();
   w.Rule({L"#$ID$ .plura-button:hover", L"#$ID$ .plura-button.active"})
       .Decl(L"color", ColorToHex(m_PrimaryColor))
       .End();
   // Has the same specificity as the plain .plura-button rule, so it must follow that rule for its
   // color to win on an element with both classes.
   w.Rule({L"#$ID$ .plura-play-pause"})
       .Decl(L"background", ColorToHex(m_PrimaryColor))
       .Decl(L"color", ColorToHex(m_BackgroundColor))
       .End();
   w.Rule({L"#$ID$ .plura-play-pause:hover", L"#$ID$ .plura-play-pause.active"})
       .Decl(L"background", ColorToHex(m_SecondaryColor))
       .End();

   if (m_Layout == 1) {
      // No space before .plura-compact: the class must sit on the player element itself, not on a
      // child.
      w.Rule({L"#$ID$.plura-compact"}).Decl(L"flex-direction", L"column").End();
      w.Rule({L"#$ID$.plura-compact .plura-main", L"#$ID$.plura-compact .plura-playlist"})
          .Decl(L"width", L"100%")
          .End();
   } else {
      // The limit is inclusive: with a breakpoint of 600, a 600px viewport stacks and a 601px one
      // does not. A media query adds no specificity, so these rules must come after the root rules
      // they override.
      w.Line(L"@media (max-width: " + IntToString(m_Breakpoint) + L"px)").Line(L"{").Nest();
      w.Rule({L"#$ID$"}).Decl(L"flex-direction", L"column").End();
      w.Rule({L"#$ID$ .plura-main", L"#$ID$ .plura-playlist"}).Decl(L"width", L"100%").End();
      // Undoes the Nest above before the closing brace of the media block.
      w.Unnest().Line(L"}");
   }
   return css;
}
