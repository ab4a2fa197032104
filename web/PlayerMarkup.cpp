// The player's markup: a main panel and a playlist panel whose attributes carry every track
// and every label for the browser runtime. The text is built by appending to one buffer, so
// its cost grows with the track list and nothing else.
#include "PagelatheExtension.h"
#include "platform/afx/LargeBuffer.h"
#include "platform/afx/StringFunctions.h"
#include "rules/HtmlEscape.h"
#include "rules/PathRules.h"
#include "rules/SiteUrls.h"
#include "rules/SubFolderTable.h"
#include "rules/TrackRecord.h"
#include "web/Formatting.h"

#include <string>

using namespace web;

namespace {

// Appends markup pieces to one buffer; Attr writes ` name="value"` with the value as given.
class MarkupWriter {
public:
   explicit MarkupWriter(std::wstring& out) : m_out(out) {}
   MarkupWriter& Text(std::wstring_view text)
   {
      m_out.append(text);
      return *this;
   }
   // Starts a line but does not finish it; the line break comes from End.
   MarkupWriter& Line(int indent, std::wstring_view text)
   {
      m_out.append(static_cast<std::size_t>(indent), L' ');
      return Text(text);
   }
   // For literals, numbers and labels that are already escaped. A raw quotation mark in the value
   // would end the attribute early.
   MarkupWriter& Attr(std::wstring_view name, std::wstring_view value)
   {
      m_out += L' ';
      m_out.append(name);
      m_out.append(L"=\"");
      m_out.append(value);
      m_out += L'"';
      return *this;
   }
   // For text straight from a track record. A label from Labels must not come through here, or its
   // "&amp;" would turn into "&amp;amp;".
   MarkupWriter& EscapedAttr(std::wstring_view name, std::wstring_view value)
   {
      m_out += L' ';
      m_out.append(name);
      m_out.append(L"=\"");
      AppendEscapedHtml(m_out, value);
      m_out += L'"';
      return *this;
   }
   MarkupWriter& Escaped(std::wstring_view text)
   {
      AppendEscapedHtml(m_out, text);
      return *this;
   }
   // A control button's start: its class, and its label as what screen readers say and as its
   // tooltip.
   MarkupWriter& Button(std::wstring_view buttonClass, std::wstring_view label)
   {
      // The tag is left open so that the caller can add more attributes; the caller must then
      // write the ">", the content and the closing tag.
      Line(9, L"<button type=\"button\" class=\"plura-button ").Text(buttonClass).Text(L"\"");
      return Attr(L"aria-label", label).Attr(L"title", label);
   }
   // Returns nothing, so it can only be the last call of a chain.
   void End() { m_out.append(L"\r\n"); }

private:
   // The caller's string, which must outlive the writer.
   std::wstring& m_out;
};

// Filled by position in GetHtml: a field added or moved here must be added or moved in that list
// too, or labels silently change places.
struct Labels {
   CString playlist, noTracks, unknownTitle, unknownArtist, repeat, previous, play, pause, next, shuffle, seek, volume;
};

} // namespace

// Builds the whole text in one pass: the main panel with its controls, then the playlist with one
// button per track. Labels are escaped up front and written with Attr and Text, while track fields
// stay raw until EscapedAttr or Escaped writes them. Keep the two kinds apart, so that nothing is
// escaped twice or not at all.
CString CPagelatheExtension::GetHtml(const wchar_t*)
{
   // Escaped once here because a label can be written several times: the play label goes into
   // aria-label, title and data-label-play.
   const Labels l{EscapeHtml(m_LabelPlaylist),      EscapeHtml(m_LabelNoTracks), EscapeHtml(m_LabelUnknownTitle),
                  EscapeHtml(m_LabelUnknownArtist), EscapeHtml(m_LabelRepeat),   EscapeHtml(m_LabelPrevious),
                  EscapeHtml(m_LabelPlay),          EscapeHtml(m_LabelPause),    EscapeHtml(m_LabelNext),
                  EscapeHtml(m_LabelShuffle),       EscapeHtml(m_LabelSeek),     EscapeHtml(m_LabelVolume)};

   std::wstring out;
   std::size_t trackChars = 0;
   for (const CString& track : m_Tracks)
      trackChars += track.str().size();
   // An estimate that spares repeated regrowth, not a limit: a longer text still fits, at the cost
   // of a reallocation. Track text counts twice because title, artist, album and cover each appear
   // in two places. For 100 tracks of 150 characters it reserves 8192 + 30000 + 40000 = 78192
   // characters.
   out.reserve(8192 + 2 * trackChars + 400 * static_cast<std::size_t>(m_Tracks.GetSize()));
   // Has to follow the reserve, since it describes the storage just obtained, in bytes rather than
   // characters. A later regrowth would move the text to storage this call did not cover.
   AdviseLargeBuffer(out.data(), out.capacity() * sizeof(wchar_t));
   MarkupWriter w(out);

   // $ID$ is written as it stands; the start-up script in the page head selects the element by the
   // same token. Any layout value other than 1 gives the plain class.
   w.Line(0, L"<div")
       .Attr(L"id", L"$ID$")
       .Attr(L"class", m_Layout == 1 ? L"plura-music-player plura-compact" : L"plura-music-player")
       .Attr(L"data-unknown-title", l.unknownTitle.str())
       .Attr(L"data-unknown-artist", l.unknownArtist.str())
       .Text(L">")
       .End();
   w.Line(3, L"<section class=\"plura-main\">").End();
   w.Line(6, L"<div class=\"plura-cover\"></div>").End();
   w.Line(6, L"<div class=\"plura-time\"><span class=\"plura-current-time\">00:00</span><input type=\"range\" "
             L"class=\"plura-progress\" min=\"0\" max=\"100\" step=\"0.1\" value=\"0\"")
       .Attr(L"aria-label", l.seek.str())
       .Text(L"><span class=\"plura-total-time\">00:00</span></div>")
       .End();
   w.Line(6, L"<div class=\"plura-controls\">").End();
   // The repeat, shuffle and volume icons are fixed names, while the previous, play, pause and
   // next icons come from the settings.
   w.Button(L"plura-repeat", l.repeat.str())
       .Attr(L"aria-pressed", L"false")
       .Text(L">")
       .Text(GetIconSVGElement(L"repeat", L"").str())
       .Text(L"</button>")
       .End();
   w.Button(L"plura-prev", l.previous.str())
       .Text(L">")
       .Text(GetIconSVGElement(m_IconPrevious, L"").str())
       .Text(L"</button>")
       .End();
   // Both icons and both labels are in the page from the start, so switching between play and
   // pause needs no further markup. The button itself starts with the play label.
   w.Button(L"plura-play-pause", l.play.str())
       .Attr(L"data-label-play", l.play.str())
       .Attr(L"data-label-pause", l.pause.str())
       .Text(L">")
       .Text(GetIconSVGElement(m_IconPlay, L"plura-play-icon").str())
       .Text(GetIconSVGElement(m_IconPause, L"plura-pause-icon").str())
       .Text(L"</button>")
       .End();
   w.Button(L"plura-next", l.next.str())
       .Text(L">")
       .Text(GetIconSVGElement(m_IconNext, L"").str())
       .Text(L"</button>")
       .End();
   w.Button(L"plura-shuffle", l.shuffle.str())
       .Attr(L"aria-pressed", L"false")
       .Text(L">")
       .Text(GetIconSVGElement(L"random", L"").str())
       .Text(L"</button>")
       .End();
   w.Line(6, L"</div>").End();
   w.Line(6, L"<div class=\"plura-volume-row\">")
       .Text(GetIconSVGElement(L"volume-up", L"").str())
       .Text(L"<input type=\"range\" class=\"plura-volume\" min=\"0\" max=\"1\" step=\"0.1\" value=\"0.7\"")
       .Attr(L"aria-label", l.volume.str())
       .Text(L"></div>")
       .End();
   // Title, artist and album are left empty here; the tracks' own values are written only on the
   // playlist buttons below.
   w.Line(6, L"<div class=\"plura-now-playing\"><h3 class=\"plura-title\"></h3><div class=\"plura-artist\"></div>"
             L"<div class=\"plura-album\"></div></div>")
       .End();
   w.Line(6, L"<div class=\"plura-audio\"></div>").End();
   w.Line(3, L"</section>").End();
   w.Line(3, L"<aside class=\"plura-playlist\">").End();
   w.Line(6, L"<div class=\"plura-playlist-header\"><div class=\"plura-playlist-title\">")
       .Text(l.playlist.str())
       .Text(L"</div><div class=\"plura-track-count\"></div></div>")
       .End();
   w.Line(6, L"<div class=\"plura-playlist-items\">").End();
   if (m_Tracks.IsEmpty())
      w.Line(9, L"<div class=\"plura-empty\">").Text(l.noTracks.str()).Text(L"</div>").End();

   // The shared folder and the folder table are fetched once for the whole list. Making the table
   // lower-cases m_PublishFolders in place, and both must stay alive while fileUrl, which refers
   // to them, is in use.
   const CString shared = GetSharedFolder();
   const SubFolderTable folders(m_PublishFolders);
   // A field that is already a URL is passed on unchanged; any other is turned into a URL below
   // the shared folder. The result is not HTML-escaped, so it has to be written with EscapedAttr.
   auto fileUrl = [&](std::wstring_view field) {
      if (IsUrl(field))
         return CString(std::wstring(field));
      std::wstring url;
      AppendLocalFileUrl(url, shared.str(), folders, field);
      return CString(std::move(url));
   };

   for (int i = 0; i < m_Tracks.GetSize(); ++i) {
      const TrackRecord track(m_Tracks[i].str());
      // These are views, not copies: the text behind them must stay unchanged until the end of
      // this pass, so the loop must not modify m_Tracks.
      const std::wstring_view audio = track[TrackRecord::kFile];
      const std::wstring_view title = track[TrackRecord::kTitle];
      const std::wstring_view artist = track[TrackRecord::kArtist];
      const std::wstring_view cover = track[TrackRecord::kImage];
      const std::wstring_view album = track[TrackRecord::kAlbum];
      const CString audioUrl = fileUrl(audio);
      // No cover gives an empty URL, which below means an empty data-cover and no image.
      const CString coverUrl = cover.empty() ? CString() : fileUrl(cover);

      // data-id counts from 1, so m_Tracks[0] gets "1". The attributes are written even when their
      // values are empty.
      w.Line(9, L"<button type=\"button\" class=\"plura-track\"")
          .Attr(L"data-id", IntToString(i + 1).str())
          .EscapedAttr(L"data-album", album)
          .EscapedAttr(L"data-artist", artist)
          .EscapedAttr(L"data-title", title)
          .EscapedAttr(L"data-cover", coverUrl.str())
          .EscapedAttr(L"data-url", audioUrl.str())
          .Text(L">")
          .End();
      w.Line(12, L"<span class=\"plura-track-cover\">");
      // The image is left out without a cover, but its span stays, so every track button has the
      // same structure. The empty alt marks the picture as decoration; the title follows as text.
      if (!coverUrl.IsEmpty())
         w.Text(L"<img").EscapedAttr(L"src", coverUrl.str()).Attr(L"alt", L"").Text(L">");
      w.Text(L"</span>").End();
      w.Line(12, L"<span class=\"plura-track-info\"><span class=\"plura-track-title\">")
          .Escaped(title)
          .Text(L"</span><span class=\"plura-track-meta\">")
          .Escaped(artist);
      // The separator belongs to the album: artist "A" with album "B" reads "A - B", and without
      // an album just "A".
      if (!album.empty())
         w.Text(L" - ").Escaped(album);
      w.Text(L"</span></span>").End();
      w.Line(9, L"</button>").End();
   }

   w.Line(6, L"</div>").End();
   w.Line(3, L"</aside>").End();
   w.Line(0, L"</div>").End();
   // Hands the buffer over instead of copying a text that may be large; out must not be used after
   // this.
   return CString(std::move(out));
}
