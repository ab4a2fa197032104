// The design-time preview: a static picture of the published player, drawn into the host's
// design view at every repaint.
//
// Sections: colour and resolution helpers; the plan (geometry and operations, in drawing
// order); the replay through a device context; Draw.
#include "PreviewRenderer.h"
#include "rules/TrackRecord.h"

#include "platform/afx/StringFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

// Settings reach this unchecked, so alpha is clamped here; a value outside 0..255 would give one
// weight below zero and push a channel out of BYTE range.
COLORREF BlendColor(COLORREF fg, COLORREF bg, int alpha)
{
   alpha = std::clamp(alpha, 0, 255);
   // The two weights add up to 255, so the result stays between f and b: f = 200, b = 100, alpha =
   // 128 gives 38300 / 255 = 150. Alpha 255 returns f exactly and 0 returns b.
   auto mix = [alpha](int f, int b) { return static_cast<BYTE>((f * alpha + b * (255 - alpha)) / 255); };
   return RGB(mix(GetRValue(fg), GetRValue(bg)), mix(GetGValue(fg), GetGValue(bg)), mix(GetBValue(fg), GetBValue(bg)));
}

int UnscaleFromDpi(int value, int dpi)
{
   return dpi == 96 ? value : MulDiv(value, 96, dpi);
}

namespace {

// Puts the previous selection back when the scope ends, also on the way out of an exception.
template <class T> class ScopedSelect {
public:
   // Keeps what SelectObject returned; a null there means nothing was replaced, and the destructor
   // then leaves the context alone. Declare the guard after the object it selects, so that the
   // object is deselected before it is deleted.
   ScopedSelect(CDC& dc, T* object) : m_dc(dc), m_old(dc.SelectObject(object)) {}
   ~ScopedSelect()
   {
      if (m_old)
         m_dc.SelectObject(m_old);
   }
   // A copy would put the old object back a second time, so copying is ruled out.
   ScopedSelect(const ScopedSelect&) = delete;
   ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
   CDC& m_dc;
   T* m_old;
};

} // namespace

void DrawImageStretched(CDC* dc, int x, int y, int width, int height, CImageList& images, int index, int sourceWidth,
                        int sourceHeight, COLORREF fillColor)
{
   if (!dc || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
      return;
   // The bitmap outlives the memory context, so that it is never deleted while selected.
   CBitmap bitmap;
   CDC memory;
   if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, sourceWidth, sourceHeight))
      return;
   // Declared last, so it is destroyed first: the old bitmap goes back while the memory context
   // still exists.
   ScopedSelect<CBitmap> select(memory, &bitmap);
   // With CLR_NONE the target's present pixels become the image's backdrop, so whatever belongs
   // behind the image must be drawn before this call.
   if (fillColor == CLR_NONE)
      memory.BitBlt(0, 0, sourceWidth, sourceHeight, dc, x, y, SRCCOPY);
   else
      memory.FillSolidRect(0, 0, sourceWidth, sourceHeight, fillColor);
   ImageList_Draw(images, index, memory, 0, 0, ILD_TRANSPARENT);
   dc->StretchBlt(x, y, width, height, &memory, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
}

namespace preview {
namespace {

// Does not stop at zero: a width of 10 deflated by 6 on each side ends with right 2 below left.
// Callers that depend on room must test the result.
RECT Deflate(RECT r, int dx, int dy)
{
   InflateRect(&r, -dx, -dy);
   return r;
}

// Counts an inside-out rectangle, as Deflate can return, as empty too.
bool Empty(const RECT& r)
{
   return r.right <= r.left || r.bottom <= r.top;
}

// Callers pass a negative height, which GDI takes as the character height without internal
// leading. Fields not set here stay zero, which leaves the choice to the font mapper.
LOGFONTW MakeFont(const CString& face, LONG height, LONG weight)
{
   LOGFONTW lf{};
   lf.lfHeight = height;
   lf.lfWeight = weight;
   // Cut to 31 characters, as the face name field holds.
   std::wcsncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
   lf.lfFaceName[LF_FACESIZE - 1] = 0;
   return lf;
}

// Builds a TrackRecord from the stored string at each call, so reading title and artist of one
// track does that work twice.
CString Field(const CString& track, TrackRecord::Field field)
{
   return TrackRecord(track.str()).Text(field);
}

// Builds the operation list in drawing order.
class Builder {
public:
   // Holds a reference to the caller's list and appends to it, so the order of calls is the
   // drawing order and the list must outlive the builder.
   explicit Builder(std::vector<Op>& ops) : m_ops(ops) {}

   // One number serves as both width and height of the corner ellipse. RoundRect wants the full
   // ellipse, not the radius, so callers pass twice the radius; for Op::Ellipse the number is not
   // used.
   void Shape(Op::Kind kind, const RECT& r, int ellipse, int penStyle, int penWidth, COLORREF pen, COLORREF brush)
   {
      Op op{kind};
      op.rect = r;
      op.ellipseWidth = op.ellipseHeight = ellipse;
      op.penStyle = penStyle;
      op.penWidth = penWidth;
      op.penColor = pen;
      op.brushColor = brush;
      m_ops.push_back(op);
   }
   void Fill(const RECT& r, COLORREF color)
   {
      Op op{Op::FillRect};
      op.rect = r;
      op.brushColor = color;
      m_ops.push_back(op);
   }
   void BkMode(int mode)
   {
      Op op{Op::SetBkMode};
      op.mode = mode;
      m_ops.push_back(op);
   }
   void TextColor(COLORREF color)
   {
      Op op{Op::SetTextColor};
      op.color = color;
      m_ops.push_back(op);
   }
   // Records only which font is meant; ReplayPreview makes the real one from the LOGFONTW kept in
   // the geometry.
   void Font(FontKind font)
   {
      Op op{Op::SelectFont};
      op.font = font;
      m_ops.push_back(op);
   }
   void Text(const CString& text, const RECT& r, UINT format)
   {
      Op op{Op::DrawText};
      op.text = text;
      op.rect = r;
      op.format = format;
      m_ops.push_back(op);
   }
   void Logo(const RECT& r)
   {
      Op op{Op::DrawLogo};
      op.rect = r;
      m_ops.push_back(op);
   }
   void Restore() { m_ops.push_back(Op{Op::Restore}); }

private:
   std::vector<Op>& m_ops;
};

// DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX keeps an ampersand in a title
// from turning into an underline.
constexpr UINT kTimeLeft = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;               // 0x824
constexpr UINT kTimeRight = kTimeLeft | DT_RIGHT;                                  // 0x826
constexpr UINT kGlyph = kTimeLeft | DT_CENTER;                                     // 0x825
// Has no DT_VCENTER on purpose of layout: the title and artist boxes both reach down to the
// content's bottom, and centring would pull the two lines towards each other.
constexpr UINT kTitle = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS; // 0x8821
constexpr UINT kRowText = kTimeLeft | DT_END_ELLIPSIS;                             // 0x8824
constexpr UINT kCounter = kTimeRight;                                              // 0x826
constexpr UINT kNoTracks = kGlyph | DT_END_ELLIPSIS;                               // 0x8825

} // namespace

namespace {

// The preview's drawing, one step per part in drawing order. Each step reads the rectangles the
// steps before it laid out; a step that finds no room ends the drawing there.
class PreviewSteps {
public:
   // Dereferences input.settings at once, so it must not be null. The input is held by reference
   // and has to live until Build returns.
   explicit PreviewSteps(const Input& input)
       : m_input(input), s(*input.settings), g(m_plan.geometry), draw(m_plan.ops), m_count(s.m_Tracks.GetSize())
   {
   }

   // Call once: the finished plan is moved out of the object. An empty rectangle gives a plan
   // without operations, and a frame that leaves no room gives one that ends after the body.
   Plan Build()
   {
      if (Normalise()) {
         Shadow();
         Body();
         // Text state is first changed in TextSetup, so a plan that stops here needs no Restore
         // operation.
         if (Panels()) {
            PlaylistHeader();
            TextSetup();
            MainPanel();
            Playlist();
            draw.Restore();
         }
      }
      return std::move(m_plan);
   }

private:
   // The rectangle, normalised; false when it is empty.
   bool Normalise()
   {
      RECT r = m_input.rect;
      if (r.left > r.right)
         std::swap(r.left, r.right);
      if (r.top > r.bottom)
         std::swap(r.top, r.bottom);
      // Stored before the emptiness test, so the geometry tells the normalised rectangle even when
      // nothing is drawn. The body takes this whole area unless Shadow reduces m_work.
      g.rect = r;
      m_work = r;
      return !Empty(r);
   }

   // Drop shadow: a solid rounded rectangle of the shadow colour over the window colour.
   void Shadow()
   {
      const RECT r = g.rect;
      // The spread can take up to 12 pixels from each side, so small previews go without a shadow
      // and keep their full area for the body.
      if (s.m_ShadowAlpha <= 0 || RectWidth(r) <= 32 || RectHeight(r) <= 32)
         return;
      const int spread = std::clamp(
          s.m_ShadowBlur / 4 + std::max(std::abs(s.m_ShadowOffsetX), std::abs(s.m_ShadowOffsetY)) / 4, 3, 12);
      // Example, a 300-pixel square with blur 24 and offset (0, 4): spread is 6 + 1 = 7, so the
      // body covers 7..293 both ways. The shadow moves down 4 and grows by 3, to 4..296 across and
      // 8..300 down.
      RECT shadow = Deflate(r, spread, spread);
      OffsetRect(&shadow, std::clamp(s.m_ShadowOffsetX, -spread, spread),
                 std::clamp(s.m_ShadowOffsetY, -spread, spread));
      const int grow = std::min(spread / 2, s.m_ShadowBlur / 8);
      InflateRect(&shadow, grow, grow);
      // Plain GDI pens and brushes have no alpha, so the translucent shadow is worked out
      // beforehand against the window colour.
      const COLORREF color = BlendColor(s.m_ShadowColor, m_input.windowColor, s.m_ShadowAlpha);
      draw.Shape(Op::RoundRect, shadow, 2 * s.m_BorderRadius, PS_SOLID, 1, color, color);
      g.shadow = true;
      g.shadowRect = shadow;
      g.spread = spread;
      m_work = Deflate(r, spread, spread);
   }

   // Body, with at least a 1-pixel frame.
   void Body()
   {
      // PS_INSIDEFRAME keeps a wide pen within the rectangle, which is why Panels can find the
      // inner area by deflating by m_border.
      m_border = std::max(s.m_BorderWidth, 1);
      draw.Shape(Op::RoundRect, m_work, 2 * s.m_BorderRadius, PS_INSIDEFRAME, m_border, s.m_ControlsColor,
                 s.m_PrimaryColor);
      g.body = m_work;
   }

   // Inner area and the two panels; false when the frame leaves no room.
   bool Panels()
   {
      const RECT inner = Deflate(m_work, m_border, m_border);
      g.inner = inner;
      const int W = RectWidth(inner);
      const int H = RectHeight(inner);
      if (W <= 0 || H <= 0)
         return false;
      // The breakpoint is compared with the width inside the frame, not with the width of the
      // whole preview.
      g.stacked = s.m_Layout == 1 || W <= s.m_Breakpoint;
      RECT mainPanel = inner;
      RECT playlist = inner;
      if (g.stacked) {
         // The playlist starts where the main panel ends, so the truncated division leaves no gap:
         // H = 301 gives 174 rows of pixels to the main panel and 127 to the playlist.
         mainPanel.bottom = inner.top + H * 58 / 100;
         playlist.top = mainPanel.bottom;
      } else {
         mainPanel.right = inner.left + W * 44 / 100;
         playlist.left = mainPanel.right;
      }
      g.main = mainPanel;
      g.playlist = playlist;
      draw.Fill(mainPanel, s.m_BackgroundColor);
      // The opacity is applied in advance against the main background, so the fill itself is
      // solid.
      draw.Fill(playlist, BlendColor(s.m_PlaylistBackgroundColor, s.m_BackgroundColor, s.m_PlaylistOpacity));
      return true;
   }

   void PlaylistHeader()
   {
      // Vertical padding 10 gives 38 pixels; padding 3 would give 24 and is raised to 26. The cap
      // at the panel's bottom keeps the header from spilling out of a short playlist.
      const int headerHeight = std::max(2 * s.m_PlaylistPaddingV + 18, 26);
      RECT header = g.playlist;
      header.bottom = std::min(g.playlist.top + headerHeight, g.playlist.bottom);
      g.header = header;
      draw.Fill(header, s.m_SecondaryColor);
   }

   // The first track's texts, the fonts, and the text colour of the main panel.
   void TextSetup()
   {
      // With no tracks, or with a field left blank, the labels from the settings stand in.
      // Playlist reads the fields again, because its rows fall back to a numbered text instead.
      m_title = m_count > 0 ? Field(s.m_Tracks[0], TrackRecord::kTitle) : CString();
      m_artist = m_count > 0 ? Field(s.m_Tracks[0], TrackRecord::kArtist) : CString();
      if (m_title.IsEmpty())
         m_title = s.m_LabelUnknownTitle;
      if (m_artist.IsEmpty())
         m_artist = s.m_LabelUnknownArtist;
      const int D = m_input.dpi;
      // Without this, DrawText would paint a box of the background colour behind each text.
      draw.BkMode(TRANSPARENT);
      draw.TextColor(s.m_ControlsColor);
      // Points become pixels at the device's resolution and are then brought back to 96 per inch,
      // in step with the fixed pixel offsets used in the layout. 12 points at 144 dpi: -24, then
      // -16, the same as at 96 dpi.
      g.textFont = MakeFont(s.m_FontName, UnscaleFromDpi(-MulDiv(s.m_FontSize, D, 72), D), FW_NORMAL);
      g.titleFont = g.textFont;
      g.titleFont.lfHeight = UnscaleFromDpi(-MulDiv(std::max(s.m_FontSize + 4, 8), D, 72), D);
      g.titleFont.lfWeight = FW_BOLD;
      // Sized from the button, not in points: a control size of 40 gives a height of 18, and 9 is
      // the least.
      g.iconFont = MakeFont(m_input.iconFamily, -std::max(s.m_ControlSize * 45 / 100, 9), FW_NORMAL);
      draw.Font(FontKind::Text);
   }

   // The main panel's content, top to bottom, when its padding leaves room.
   void MainPanel()
   {
      // When the padding uses up the panel, content stays false and the later rectangles stay
      // zero; Build still goes on to the playlist.
      const RECT content = Deflate(g.main, s.m_Padding, s.m_Padding);
      g.contentRect = content;
      if (RectWidth(content) <= 0 || RectHeight(content) <= 0)
         return;
      g.content = true;
      m_gap = std::max(s.m_Spacing, 8);
      Cover();
      TimeRow();
      Buttons();
      VolumeRow();
      TitleAndArtist();
   }

   // Cover placeholder with the logo inside.
   void Cover()
   {
      const RECT& content = g.contentRect;
      const COLORREF background = s.m_BackgroundColor;
      // At most half the content height, though that half counts as 36 or more. Content of 200 ×
      // 300 with a cover size of 240 gives min(240, min(200, 150)) = 150.
      const int side = std::min(s.m_CoverSize, std::min(RectWidth(content), std::max(RectHeight(content) / 2, 36)));
      RECT cover;
      cover.left = (content.left + content.right) / 2 - side / 2;
      cover.top = content.top;
      cover.right = cover.left + side;
      cover.bottom = cover.top + side;
      g.cover = cover;
      draw.Shape(Op::RoundRect, cover, 2 * s.m_CoverRadius, PS_SOLID, 1, BlendColor(s.m_ControlsColor, background, 55),
                 BlendColor(s.m_PrimaryColor, background, 50));
      // The middle third: a 150-pixel cover leaves a 50-pixel box. The logo must follow the cover
      // in the list, because replay takes the pixels already drawn there as its backdrop.
      const RECT logo = Deflate(cover, RectWidth(cover) / 3, RectHeight(cover) / 3);
      g.logoBox = logo;
      if (!Empty(logo))
         draw.Logo(logo);
   }

   // Time row and seek bar.
   void TimeRow()
   {
      const RECT& content = g.contentRect;
      const RECT timeRow{content.left, g.cover.bottom + m_gap, content.right, g.cover.bottom + m_gap + 18};
      g.timeRow = timeRow;
      draw.Text(L"00:00", timeRow, kTimeLeft);
      draw.Text(L"03:45", timeRow, kTimeRight);
      // A quarter of the thumb size above the row's middle and half of it in height centres the
      // bar: size 16 gives 4 pixels above and 4 below. The 48 pixels at each end are for the two
      // times.
      const int k = std::max(s.m_ThumbSize / 4, 1);
      RECT seek{timeRow.left + 48, (timeRow.top + timeRow.bottom) / 2 - k, timeRow.right - 48, 0};
      seek.bottom = seek.top + std::max(s.m_ThumbSize / 2, 2);
      g.seekBar = seek;
      draw.Fill(seek, s.m_TrackColor);
      RECT progress = seek;
      progress.right = seek.left + RectWidth(seek) / 3;
      g.progress = progress;
      draw.Fill(progress, s.m_PrimaryColor);
   }

   // The five buttons, circles whatever the control radius, the play glyph in the middle.
   void Buttons()
   {
      const RECT& content = g.contentRect;
      const COLORREF background = s.m_BackgroundColor;
      const int G = s.m_ControlSize;
      const int b = std::max(G / 6, 4);
      const int rowTop = g.timeRow.bottom + m_gap;
      // Width 300 with G = 40: b is 6, the row takes 200 + 24 = 224, and x0 lies 38 from the left.
      // When the row is wider than the content it starts at the left edge instead of before it.
      const int x0 = content.left + std::max((RectWidth(content) - 5 * G - 4 * b) / 2, 0);
      for (int i = 0; i < 5; ++i) {
         const RECT button{x0 + i * (G + b), rowTop, x0 + i * (G + b) + G, rowTop + G};
         g.buttons[static_cast<size_t>(i)] = button;
         // Index 2 is the play button, as in the glyph order set by MakeInput. Its circle is
         // filled with the primary colour and its glyph drawn in the background colour.
         if (i == 2)
            draw.Shape(Op::Ellipse, button, 0, PS_SOLID, 1, s.m_PrimaryColor, s.m_PrimaryColor);
         else
            draw.Shape(Op::Ellipse, button, 0, PS_SOLID, 1, BlendColor(s.m_ControlsColor, background, 110), background);
         draw.Font(FontKind::Icon);
         draw.TextColor(i == 2 ? background : s.m_ControlsColor);
         // With no glyph found the circle is still drawn, just without a sign in it.
         if (!m_input.glyphs[static_cast<size_t>(i)].IsEmpty())
            draw.Text(m_input.glyphs[static_cast<size_t>(i)], button, kGlyph);
         draw.Font(FontKind::Text);
      }
      draw.TextColor(s.m_ControlsColor);
      m_belowButtons = rowTop + G + m_gap;
   }

   // Volume row, when there is room under the buttons.
   void VolumeRow()
   {
      const RECT& content = g.contentRect;
      const int vy = m_belowButtons;
      // Set before the test for room, so that TitleAndArtist has a starting point also when the
      // volume row is left out.
      m_textTop = vy + 22;
      if (vy + 62 >= content.bottom)
         return;
      g.volumeRow = true;
      g.volumeGlyph = {content.left, vy, content.left + 20, vy + 16};
      draw.Font(FontKind::Icon);
      if (!m_input.glyphs[5].IsEmpty())
         draw.Text(m_input.glyphs[5], g.volumeGlyph, kGlyph);
      draw.Font(FontKind::Text);
      // The bar is 4 pixels high and the glyph box 16, both centred on vy + 8.
      g.volumeTrack = {content.left + 26, vy + 6, content.right - 8, vy + 10};
      draw.Fill(g.volumeTrack, s.m_TrackColor);
      g.volumeLevel = g.volumeTrack;
      g.volumeLevel.right = g.volumeTrack.left + RectWidth(g.volumeTrack) * 7 / 10;
      draw.Fill(g.volumeLevel, s.m_PrimaryColor);
      m_textTop = vy + 24;
   }

   // Title and artist of the first track.
   void TitleAndArtist()
   {
      const RECT& content = g.contentRect;
      // Keeps at least 52 pixels for the two lines by moving them up when needed: with the bottom
      // at 400 and m_textTop at 370, the title starts at 348 and the artist at 372.
      const int top = std::min(content.bottom - 52, m_textTop);
      g.titleBox = {content.left, top, content.right, content.bottom};
      g.artistBox = {content.left, top + 24, content.right, content.bottom};
      draw.Font(FontKind::Title);
      draw.Text(m_title, g.titleBox, kTitle);
      // Playlist selects no font of its own, so the text font has to be current again when this
      // step ends.
      draw.Font(FontKind::Text);
      draw.Text(m_artist, g.artistBox, kTitle);
   }

   // Playlist: header texts, then the rows or the empty-list text.
   void Playlist()
   {
      const RECT& playlist = g.playlist;
      const RECT& header = g.header;
      // The text font is current here in both cases: from TitleAndArtist, or from TextSetup when
      // the main panel had no room.
      draw.TextColor(s.m_PlaylistTextColor);
      const RECT headerBox = Deflate(header, s.m_PlaylistPaddingH, 0);
      // Label and counter share one box, the first aligned left and the second right.
      draw.Text(s.m_LabelPlaylist, headerBox, kRowText);
      CString counter = L"0 / 0";
      if (m_count > 0)
         counter.Format(L"1 / %d", m_count);
      draw.Text(counter, headerBox, kCounter);
      // Returns before any row is laid out, so rowHeight stays 0 and the list of rows stays empty.
      if (m_count == 0) {
         const RECT below{playlist.left + s.m_PlaylistPaddingH, header.bottom + s.m_PlaylistPaddingV,
                          playlist.right - s.m_PlaylistPaddingH, playlist.bottom - s.m_PlaylistPaddingV};
         draw.Text(s.m_LabelNoTracks, below, kNoTracks);
         return;
      }
      // The floor of 30 also keeps the division below away from zero. Padding 8 gives 40, so 170
      // pixels under the header hold 4 rows, while 20 pixels give 0, raised to 1.
      const int rh = std::max(2 * s.m_PlaylistPaddingV + 24, 30);
      g.rowHeight = rh;
      // Rows past the last track are placeholders; one row shows even in a panel too short.
      const int rows = std::clamp((playlist.bottom - header.bottom) / rh, 1, 5);
      const COLORREF thumbColor = BlendColor(s.m_PlaylistTextColor, s.m_PlaylistBackgroundColor, 45);
      for (int i = 0; i < rows; ++i) {
         const RECT row{playlist.left, header.bottom + i * rh, playlist.right, header.bottom + (i + 1) * rh};
         g.rows.push_back(row);
         // The first track is shown as the current one, in agreement with the counter's "1 / n".
         if (i == 0)
            draw.Fill(row, BlendColor(s.m_PrimaryColor, s.m_PlaylistBackgroundColor, 90));
         const RECT in = Deflate(row, s.m_PlaylistPaddingH, 4);
         // Square up to 36 pixels, after that taller than wide: a 40-pixel row gives 32 × 32, a
         // 60-pixel row 36 × 52.
         const RECT thumb{in.left, in.top, in.left + std::min(RectHeight(in), 36), in.bottom};
         draw.Fill(thumb, thumbColor);
         CString rowTitle = i < m_count ? Field(s.m_Tracks[i], TrackRecord::kTitle) : CString();
         const CString rowArtist = i < m_count ? Field(s.m_Tracks[i], TrackRecord::kArtist) : CString();
         // Serves both placeholders and real tracks without a title; the third row then reads
         // "Track 3".
         if (rowTitle.IsEmpty())
            rowTitle.Format(L"Track %d", i + 1);
         RECT titleBox{thumb.right + 10, in.top, in.right, in.top + 16};
         draw.Text(rowTitle, titleBox, kRowText);
         // Reuses the 16-pixel title box one line lower, leaving a pixel between title and artist.
         OffsetRect(&titleBox, 0, 17);
         draw.Text(rowArtist, titleBox, kRowText);
      }
   }

   const Input& m_input;
   const CPagelatheExtension& s;
   // Must stay declared before g and draw: members are initialised in declaration order, and both
   // of those refer into the plan.
   Plan m_plan;
   Geometry& g;
   Builder draw;
   const int m_count;
   RECT m_work{};          // the body's rectangle: inside the shadow when there is one
   int m_border = 1;       // the body's frame
   int m_gap = 8;          // between the main panel's rows
   int m_belowButtons = 0; // where the volume row would start
   int m_textTop = 0;      // where the title may start
   CString m_title, m_artist;
};

} // namespace

// The plan holds copies of texts, colours and rectangles and nothing that points back to the
// input, so it may outlive it.
Plan BuildPreview(const Input& input)
{
   return PreviewSteps(input).Build();
}

namespace {

// The context's font, background mode and text colour as they were before the first change;
// put back by Restore, or on the way out of an exception.
class TextState {
public:
   explicit TextState(CDC& dc) : m_dc(dc) {}
   ~TextState() { Restore(); }
   TextState(const TextState&) = delete;
   TextState& operator=(const TextState&) = delete;

   void SetBkMode(int mode)
   {
      const int old = m_dc.SetBkMode(mode);
      // Only the first old value belongs to the caller; later ones are values this class set
      // itself. The colour and font setters follow the same rule.
      if (!m_haveMode)
         m_mode = old, m_haveMode = true;
   }
   void SetTextColor(COLORREF color)
   {
      const COLORREF old = m_dc.SetTextColor(color);
      if (!m_haveColor)
         m_color = old, m_haveColor = true;
   }
   void SelectFont(CFont* font)
   {
      CFont* old = m_dc.SelectObject(font);
      // Stores the bare handle, so Restore does not depend on the CFont object still existing. A
      // null is remembered too, and Restore then leaves the font as it is.
      if (!m_haveFont)
         m_font = old ? HFONT(*old) : nullptr, m_haveFont = true;
   }
   void Restore()
   {
      if (m_haveFont && m_font)
         SelectObject(m_dc.GetSafeHdc(), m_font);
      if (m_haveMode)
         m_dc.SetBkMode(m_mode);
      if (m_haveColor)
         m_dc.SetTextColor(m_color);
      // Clearing the flags makes a second Restore do nothing, so the destructor is harmless after
      // the plan's own Restore operation. A change made later is recorded afresh.
      m_haveFont = m_haveMode = m_haveColor = false;
   }

private:
   CDC& m_dc;
   bool m_haveMode = false, m_haveColor = false, m_haveFont = false;
   int m_mode = 0;
   COLORREF m_color = 0;
   HFONT m_font = nullptr;
};

} // namespace

void ReplayPreview(const Plan& plan, CDC& dc, CPagelatheExtension& settings)
{
   const Geometry& g = plan.geometry;
   // Declared before the state, so that they are deleted only after it has been put back.
   CFont fonts[3];
   // In the order of FontKind, whose value is the index into both arrays; a new kind needs an
   // entry in each.
   const LOGFONTW* logFonts[3] = {&g.textFont, &g.titleFont, &g.iconFont};
   TextState state(dc);
   for (const Op& op : plan.ops) {
      switch (op.kind) {
      case Op::RoundRect:
      case Op::Ellipse: {
         // Pen and brush come before their selectors, so that at the closing brace they are
         // deselected first and deleted afterwards.
         CPen pen(op.penStyle, op.penWidth, op.penColor);
         CBrush brush(op.brushColor);
         ScopedSelect<CPen> selectPen(dc, &pen);
         ScopedSelect<CBrush> selectBrush(dc, &brush);
         if (op.kind == Op::RoundRect)
            dc.RoundRect(op.rect.left, op.rect.top, op.rect.right, op.rect.bottom, op.ellipseWidth, op.ellipseHeight);
         else
            dc.Ellipse(&op.rect);
         break;
      }
      // FillRect takes the brush as an argument, so nothing is selected, and it draws no outline.
      case Op::FillRect: {
         CBrush brush(op.brushColor);
         dc.FillRect(&op.rect, &brush);
         break;
      }
      case Op::SetBkMode:
         state.SetBkMode(op.mode);
         break;
      case Op::SetTextColor:
         state.SetTextColor(op.color);
         break;
      case Op::SelectFont: {
         CFont& font = fonts[static_cast<int>(op.font)];
         // Made at first use and then kept, since the plan switches between fonts many times.
         if (!font.GetSafeHandle())
            font.CreateFontIndirect(logFonts[static_cast<int>(op.font)]);
         state.SelectFont(&font);
         break;
      }
      case Op::DrawText: {
         // DrawText takes a rectangle it may change, and the plan is const, so it gets a copy.
         RECT box = op.rect;
         dc.DrawText(op.text, &box, op.format);
         break;
      }
      case Op::DrawLogo:
         DrawImageStretched(&dc, op.rect.left, op.rect.top, RectWidth(op.rect), RectHeight(op.rect),
                            settings.m_LogoImage, 0, settings.m_LogoWidth, settings.m_LogoHeight, CLR_NONE);
         break;
      case Op::Restore:
         state.Restore();
         break;
      }
   }
}

// The input keeps a pointer to the settings, which must outlive it.
Input MakeInput(CPagelatheExtension& settings, CDC& dc, const RECT& rect)
{
   Input input;
   input.rect = rect;
   input.settings = &settings;
   // A context that reports no usable resolution counts as 96, so that UnscaleFromDpi does not
   // divide by zero.
   input.dpi = dc.GetDeviceCaps(LOGPIXELSY);
   if (input.dpi <= 0)
      input.dpi = 96;
   input.windowColor = GetSysColor(COLOR_WINDOW);
   input.iconFamily = settings.GetFamilyName(settings.m_IconFont.GetString());
   // The order is fixed by the readers: Buttons uses 0 to 4 from left to right, VolumeRow uses 5.
   const CString names[6] = {L"repeat",   settings.m_IconPrevious, settings.m_IconPlay, settings.m_IconNext, L"random",
                             L"volume-up"};
   for (int i = 0; i < 6; ++i)
      input.glyphs[static_cast<size_t>(i)] =
          settings.GetIconFontGlyph(settings.m_IconFont.GetString(), names[i].GetString());
   return input;
}

} // namespace preview

void CPagelatheExtension::Draw(HDC dc, const RECT* rect)
{
   CDC* target = CDC::FromHandle(dc);
   if (!target || !rect)
      return;
   RECT r = *rect;
   if (r.left > r.right)
      std::swap(r.left, r.right);
   if (r.top > r.bottom)
      std::swap(r.top, r.bottom);
   // Tested before MakeInput, so that an empty area costs no font or glyph lookup.
   if (r.right <= r.left || r.bottom <= r.top)
      return;
   // The temporary input lives to the end of this statement, long enough for BuildPreview, which
   // holds it by reference.
   const preview::Plan plan = preview::BuildPreview(preview::MakeInput(*this, *target, r));
   preview::ReplayPreview(plan, *target, *this);
}
