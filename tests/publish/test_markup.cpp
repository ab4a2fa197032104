// The player's markup, compared line by line with the icons the object itself gives.
#include "PagelatheExtension.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the lines without their CR LF pairs. "a\r\nb\r\n" gives "a" and "b", and an empty text
// gives no lines. Text after the last CR LF is left out of the result but fails the check at the
// end, so a missing final line break cannot pass unseen.
std::vector<CString> SplitLines(const CString& text)
{
   std::vector<CString> lines;
   int start = 0;
   for (int at = text.Find(L"\r\n"); at >= 0; at = text.Find(L"\r\n", start)) {
      lines.push_back(text.Mid(start, at - start));
      // Steps over both characters of the pair. After the last pair, start therefore equals the
      // length of the text exactly when nothing follows.
      start = at + 2;
   }
   EXPECT_EQ(start, text.GetLength()) << "text after the last CR LF";
   return lines;
}

// Compares line by line so a failure names the first line that differs.
void ExpectLines(const CString& actual, const std::vector<CString>& expected)
{
   const std::vector<CString> lines = SplitLines(actual);
   // The loop stops at the shorter list so neither index runs past its end; the size check after
   // it reports lines that are missing or extra. One line missing in the middle shifts all later
   // ones, so the first failure is the one to read.
   for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
      EXPECT_EQ(lines[i].ToUtf8(), expected[i].ToUtf8()) << "line " << i + 1;
   EXPECT_EQ(lines.size(), expected.size());
}

// The 18 lines before the track lines, for an object's labels and icons.
std::vector<CString> Head(CPagelatheExtension& o, const CString& rootClass = L"plura-music-player")
{
   auto icon = [&](const wchar_t* name, const wchar_t* cls) { return o.GetIconSVGElement(name, cls); };
   // Adjacent literals without a comma between them join into one line of markup. A comma lost or
   // added here changes the number of expected lines.
   return {
       L"<div id=\"$ID$\" class=\"" + rootClass +
           L"\" data-unknown-title=\"Unknown Title\" data-unknown-artist=\"Unknown Artist\">",
       L"   <section class=\"plura-main\">",
       L"      <div class=\"plura-cover\"></div>",
       L"      <div class=\"plura-time\"><span class=\"plura-current-time\">00:00</span><input type=\"range\" "
       L"class=\"plura-progress\" min=\"0\" max=\"100\" step=\"0.1\" value=\"0\" aria-label=\"Seek\"><span "
       L"class=\"plura-total-time\">00:00</span></div>",
       L"      <div class=\"plura-controls\">",
       L"         <button type=\"button\" class=\"plura-button plura-repeat\" aria-label=\"Repeat\" title=\"Repeat\" "
       L"aria-pressed=\"false\">" +
           icon(L"repeat", L"") + L"</button>",
       L"         <button type=\"button\" class=\"plura-button plura-prev\" aria-label=\"Previous\" "
       L"title=\"Previous\">" +
           icon(L"step-backward", L"") + L"</button>",
       L"         <button type=\"button\" class=\"plura-button plura-play-pause\" aria-label=\"Play\" title=\"Play\" "
       L"data-label-play=\"Play\" data-label-pause=\"Pause\">" +
           icon(L"play", L"plura-play-icon") + icon(L"pause", L"plura-pause-icon") + L"</button>",
       L"         <button type=\"button\" class=\"plura-button plura-next\" aria-label=\"Next\" title=\"Next\">" +
           icon(L"step-forward", L"") + L"</button>",
       L"         <button type=\"button\" class=\"plura-button plura-shuffle\" aria-label=\"Shuffle\" "
       L"title=\"Shuffle\" aria-pressed=\"false\">" +
           icon(L"random", L"") + L"</button>",
       L"      </div>",
       L"      <div class=\"plura-volume-row\">" + icon(L"volume-up", L"") +
           L"<input type=\"range\" class=\"plura-volume\" min=\"0\" max=\"1\" step=\"0.1\" value=\"0.7\" "
           L"aria-label=\"Volume\"></div>",
       L"      <div class=\"plura-now-playing\"><h3 class=\"plura-title\"></h3><div class=\"plura-artist\"></div><div "
       L"class=\"plura-album\"></div></div>",
       L"      <div class=\"plura-audio\"></div>",
       L"   </section>",
       L"   <aside class=\"plura-playlist\">",
       L"      <div class=\"plura-playlist-header\"><div class=\"plura-playlist-title\">Playlist</div><div "
       L"class=\"plura-track-count\"></div></div>",
       L"      <div class=\"plura-playlist-items\">",
   };
}

// Closes the three elements that Head leaves open, innermost first: the item list, the aside and
// the root div.
const std::vector<CString> kTail = {L"      </div>", L"   </aside>", L"</div>"};

// Builds the four lines of one track. Values go in exactly as given, so callers must pass them
// already escaped and with their final URLs. The title and cover each appear twice, as a data
// attribute and in the visible part. An empty cover leaves an empty span instead of an img with an
// empty src.
std::vector<CString> Track(int id, const CString& album, const CString& artist, const CString& title,
                           const CString& cover, const CString& url, const CString& meta)
{
   return {
       L"         <button type=\"button\" class=\"plura-track\" data-id=\"" + CString(std::to_wstring(id)) +
           L"\" data-album=\"" + album + L"\" data-artist=\"" + artist + L"\" data-title=\"" + title +
           L"\" data-cover=\"" + cover + L"\" data-url=\"" + url + L"\">",
       L"            <span class=\"plura-track-cover\">" +
           (cover.IsEmpty() ? CString() : L"<img src=\"" + cover + L"\" alt=\"\">") + L"</span>",
       L"            <span class=\"plura-track-info\"><span class=\"plura-track-title\">" + title +
           L"</span><span class=\"plura-track-meta\">" + meta + L"</span></span>",
       L"         </button>",
   };
}

// Joins the blocks in the order given, which must be the order on the page: head, tracks or empty
// text, tail.
std::vector<CString> Concat(std::initializer_list<std::vector<CString>> parts)
{
   std::vector<CString> all;
   for (const auto& p : parts)
      all.insert(all.end(), p.begin(), p.end());
   return all;
}

TEST(Markup, DefaultsLineByLine)
{
   CPagelatheExtension o;
   const CString base = L"https://www.pluramusicplayer.com/support/audio/";
   struct {
      const wchar_t *title, *artist, *audio, *cover;
   } const tracks[] = {
       {L"Many Voices", L"Zez Udevidavezo", L"audio-demo-01.mp3", L"cover-art-06.jpg"},
       {L"Parallel Lines", L"Polyphonic Pulse", L"audio-demo-02.mp3", L"cover-art-07.jpg"},
       {L"Layered Light", L"Layered Ensemble", L"audio-demo-03.mp3", L"cover-art-08.jpg"},
       {L"Mixed Signals", L"Crossfade Collective", L"audio-demo-04.mp3", L"cover-art-09.jpg"},
       {L"Infinite Channels", L"Plural Motion", L"audio-demo-05.mp3", L"cover-art-10.jpg"},
   };
   // Nothing has been set on the object, so this pins its built-in labels and its five built-in
   // tracks.
   std::vector<CString> expected = Head(o);
   int id = 1;
   for (const auto& t : tracks) {
      // These tracks have no album, so the meta text is the artist alone, without a separator.
      const auto lines = Track(id++, L"", t.artist, t.title, base + t.cover, base + t.audio, t.artist);
      expected.insert(expected.end(), lines.begin(), lines.end());
   }
   expected.insert(expected.end(), kTail.begin(), kTail.end());
   ExpectLines(o.GetHtml(L"ignored"), expected);
   // The argument has no effect on the markup, and a repeated call gives the same text again.
   EXPECT_EQ(o.GetHtml(L""), o.GetHtml(L"anything"));
}

TEST(Markup, EmptyTrackListShowsTheEmptyText)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   // The empty text takes the place of the track buttons, so the page is 18 + 1 + 3 = 22 lines
   // long.
   ExpectLines(o.GetHtml(L""), Concat({Head(o), {L"         <div class=\"plura-empty\">No tracks</div>"}, kTail}));
}

// A track is one string with the fields audio, title, artist, cover and album, separated by "|";
// missing ones count as empty. With the folders set below, C:\Music\Song One.mp3 loses its path,
// its mp3 entry gives "media/", the shared prefix goes in front and the space is encoded:
// shared/media/Song%20One.mp3. An extension without an entry, such as ogg, or a name without an
// extension lands directly under shared/. An empty audio field still yields the bare prefix, while
// an empty cover stays empty.
TEST(Markup, TrackFieldCases)
{
   struct Case {
      const char* name;
      const wchar_t* track;
      std::vector<CString> lines;
   } const cases[] = {
       {"URL only", L"HTTPS://Example.com/a.mp3", Track(1, L"", L"", L"", L"", L"HTTPS://Example.com/a.mp3", L"")},
       {"album without artist", L"https://e/a.mp3|T||https://e/c.jpg|Best Of",
        Track(1, L"Best Of", L"", L"T", L"https://e/c.jpg", L"https://e/a.mp3", L" - Best Of")},
       {"artist and album", L"https://e/a.mp3|T|A||Album",
        Track(1, L"Album", L"A", L"T", L"", L"https://e/a.mp3", L"A - Album")},
       {"escaping", L"https://e/a.mp3?x=1&y=2|Rock & Roll|\"Q\" <b>|https://e/it's.jpg|R&B",
        Track(1, L"R&amp;B", L"&quot;Q&quot; &lt;b&gt;", L"Rock &amp; Roll", L"https://e/it&#39;s.jpg",
              L"https://e/a.mp3?x=1&amp;y=2", L"&quot;Q&quot; &lt;b&gt; - R&amp;B")},
       {"local Windows path", L"C:\\Music\\Song One.mp3|T|A|D:\\Art\\Cover.JPG",
        Track(1, L"", L"A", L"T", L"shared/images/Cover.JPG", L"shared/media/Song%20One.mp3", L"A")},
       {"local POSIX path", L"/home/me/Song.ogg|T|A|/home/me/cover",
        Track(1, L"", L"A", L"T", L"shared/cover", L"shared/Song.ogg", L"A")},
       {"empty audio field", L"|T|A", Track(1, L"", L"A", L"T", L"", L"shared/", L"A")},
       // What would cut or change the URL, or what a checker refuses in it, is encoded; "&" is
       // only escaped as markup.
       {"local name with #, % and ?", L"C:\\Music\\#1 100% Why?.mp3|T|A|/art/a&b #2.jpg",
        Track(1, L"", L"A", L"T", L"shared/images/a&amp;b%20%232.jpg", L"shared/media/%231%20100%25%20Why%3F.mp3",
              L"A")},
       {"URL with # and ? untouched", L"https://e/a.mp3?x#y",
        Track(1, L"", L"", L"", L"", L"https://e/a.mp3?x#y", L"")},
       {"extra fields ignored", L"https://e/a.mp3|T|A|https://e/c.jpg|Al|more|fields",
        Track(1, L"Al", L"A", L"T", L"https://e/c.jpg", L"https://e/a.mp3", L"A - Al")},
   };
   for (const Case& c : cases) {
      // Each case gets a fresh object, because GetHtml rewrites the folder list and tracks would
      // otherwise carry over.
      CPagelatheExtension o;
      CStringArray folders;
      // The mixed case is deliberate input: these entries must match .mp3 and .JPG alike and come
      // out as lower-case folder names.
      folders.Add(L"MP3|Media");
      folders.Add(L"jpg|images");
      o.SetPublishFolders(folders);
      o.SetSharedFolder(L"shared/");
      o.m_Tracks.RemoveAll();
      o.m_Tracks.Add(c.track);
      // Names the case in every failure reported from the helpers until the end of this loop pass.
      SCOPED_TRACE(c.name);
      ExpectLines(o.GetHtml(L""), Concat({Head(o), c.lines, kTail}));
   }
}

TEST(Markup, TracksAreNumberedFromOne)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   // All twelve entries are the same address, so id 12 appears only if duplicates are kept and
   // numbered by position.
   for (int i = 0; i < 12; ++i)
      o.m_Tracks.Add(L"https://e/a.mp3");
   const CString html = o.GetHtml(L"");
   // Find returns -1 when the text is absent, so at least 0 means present and below 0 means
   // absent.
   EXPECT_GE(html.Find(L"data-id=\"12\""), 0);
   EXPECT_LT(html.Find(L"data-id=\"0\""), 0);
   EXPECT_LT(html.Find(L"plura-empty"), 0);
}

TEST(Markup, LabelsEscapedAndCompactClass)
{
   CPagelatheExtension o;
   o.m_Tracks.RemoveAll();
   o.m_LabelPlay = L"Say \"go\"";
   o.m_LabelUnknownArtist = L"Nobody's";
   o.m_LabelPlaylist = L"<Songs & more>";
   o.m_Layout = 1;
   const CString html = o.GetHtml(L"");
   // Position 0 means that the root div opens the markup, with nothing before it. Layout 1 adds
   // the second class.
   EXPECT_EQ(
       html.Find(L"<div id=\"$ID$\" class=\"plura-music-player plura-compact\" data-unknown-title=\"Unknown Title\" "
                 L"data-unknown-artist=\"Nobody&#39;s\">"),
       0);
   // The play label is written into three attributes of one button, and the quotes must be escaped
   // in each or the attribute would end early.
   EXPECT_GE(
       html.Find(
           L"aria-label=\"Say &quot;go&quot;\" title=\"Say &quot;go&quot;\" data-label-play=\"Say &quot;go&quot;\""),
       0);
   EXPECT_GE(html.Find(L"<div class=\"plura-playlist-title\">&lt;Songs &amp; more&gt;</div>"), 0);
   // Only 1 selects the compact class; 0 and values outside the known ones, here 2 and -1, give
   // the plain player.
   for (int layout : {0, 2, -1}) {
      o.m_Layout = layout;
      EXPECT_LT(o.GetHtml(L"").Find(L"plura-compact"), 0) << layout;
   }
}

TEST(Markup, LeavesTheSettingsAloneButLowerCasesTheFolderList)
{
   CPagelatheExtension o;
   CStringArray folders;
   folders.Add(L"MP3|Media");
   o.SetPublishFolders(folders);
   // Takes the copy before GetHtml runs, so that a change to the object's own list would show in
   // the comparison.
   const CStringArray before = [&] {
      CStringArray copy;
      copy.Copy(o.m_Tracks);
      return copy;
   }();
   o.GetHtml(L"");
   // The change stays in the object after the call, and it covers the whole entry, extension and
   // folder alike.
   EXPECT_EQ(o.m_PublishFolders[0], L"mp3|media");
   // Stops the test on a size mismatch, since the loop below indexes both lists by the old size.
   ASSERT_EQ(o.m_Tracks.GetSize(), before.GetSize());
   for (int i = 0; i < before.GetSize(); ++i)
      EXPECT_EQ(o.m_Tracks[i], before[i]);
}

} // namespace
