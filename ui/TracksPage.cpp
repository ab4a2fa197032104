// The Tracks page and the track editor.
#include "Pages.h"
#include "Resource.h"
#include "rules/TrackRecord.h"

#include "platform/afx/StringFunctions.h"
#include "platform/wnd/CommonDialogs.h"

// ---- track editor ----

namespace {

// A track is one string with "|" between its fields and no escape for it: a "|" typed into a
// field would shift every field after it on OK, so the box is refused as a DDV check refuses.
void DDV_NoFieldSeparator(CDataExchange* dx, const CString& value)
{
   // Checked only while saving, so a text that already holds a "|" can still be shown in its box.
   if (dx->m_bSaveAndValidate && value.Find(L'|') >= 0) {
      AfxMessageBox(L"A track's fields cannot contain \"|\".", MB_ICONEXCLAMATION);
      dx->Fail();
   }
}

} // namespace

CTrackDlg::CTrackDlg(CWnd* parent) : CDialog(IDD_TRACK, parent) {}

// Each check directly follows the exchange of its own box, so that a refusal concerns the box
// exchanged last.
void CTrackDlg::DoDataExchange(CDataExchange* dx)
{
   DDX_Text(dx, IDC_FILENAME, m_FileName);
   DDV_NoFieldSeparator(dx, m_FileName);
   DDX_Text(dx, IDC_IMAGE, m_Image);
   DDV_NoFieldSeparator(dx, m_Image);
   DDX_Text(dx, IDC_TITLE, m_Title);
   DDV_NoFieldSeparator(dx, m_Title);
   DDX_Text(dx, IDC_ARTIST, m_Artist);
   DDV_NoFieldSeparator(dx, m_Artist);
   DDX_Text(dx, IDC_ALBUM, m_Album);
   DDV_NoFieldSeparator(dx, m_Album);
}

// The member must be one that DoDataExchange handles, because the final UpdateData(FALSE) is what
// shows the picked path. That call rewrites all five boxes from the members, which is why they are
// read first. If that reading is refused, for instance over a "|", the file dialog does not open.
void CTrackDlg::Browse(CString& member, const wchar_t* filter)
{
   // The other boxes keep what was typed in them while the file is picked.
   if (!UpdateData(TRUE))
      return;
   // OFN_NOVALIDATE lets the dialog return names with invalid characters. The separator check runs
   // on the picked path when the boxes are next read.
   CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOVALIDATE, filter, this);
   if (dialog.DoModal() != IDOK)
      return;
   member = dialog.GetPathName();
   UpdateData(FALSE);
}

BOOL CTrackDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
   if (HIWORD(wParam) == BN_CLICKED) {
      switch (LOWORD(wParam)) {
      case IDC_BROWSE_FILENAME:
         Browse(m_FileName, L"Audio Files (*.mp3, *.m4a)|*.mp3;*.m4a|All Files (*.*)|*.*||");
         return TRUE;
      case IDC_BROWSE_IMAGE:
         Browse(m_Image, L"Images (*.jpg, *.gif, *.png)|*.jpg;*.gif;*.png|All Files (*.*)|*.*||");
         return TRUE;
      default:
         break;
      }
   }
   return CDialog::OnCommand(wParam, lParam);
}

// ---- Tracks page ----

CPluraMusicPlayerDlg::CPluraMusicPlayerDlg(CStringArray& tracks) : CPropertyPage(IDD_TRACKS), m_Tracks(tracks) {}

// Only the list control is bound. The rows are filled by OnInitDialog and go back to m_Tracks in
// OnOK.
void CPluraMusicPlayerDlg::DoDataExchange(CDataExchange* dx)
{
   DDX_Control(dx, IDC_TRACK_LIST, m_List);
}

BOOL CPluraMusicPlayerDlg::OnInitDialog()
{
   CPropertyPage::OnInitDialog();
   RECT client;
   m_List.GetClientRect(&client);
   // Four columns share the width left after four border widths: a client width of 404 with
   // 1-pixel borders gives 100 each.
   const int quarter = (RectWidth(client) - 4 * GetSystemMetrics(SM_CXBORDER)) / 4;
   m_List.InsertColumn(kFileName, L"Filename", LVCFMT_LEFT, quarter);
   m_List.InsertColumn(kTitle, L"Title", LVCFMT_LEFT, quarter);
   m_List.InsertColumn(kArtist, L"Artist", LVCFMT_LEFT, quarter);
   m_List.InsertColumn(kAlbum, L"Album", LVCFMT_LEFT, quarter);
   // Zero width keeps the image out of sight while its text still travels with the row, so
   // editing, moving and saving can read it back.
   m_List.InsertColumn(kImage, L"Image", LVCFMT_LEFT, 0);
   m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

   // A track string holds the image before the album; the list shows the album first.
   for (int i = 0; i < m_Tracks.GetSize(); ++i) {
      std::array<CString, kColumns> texts;
      const TrackRecord track(m_Tracks[i].str());
      texts[kFileName] = track.Text(TrackRecord::kFile);
      texts[kTitle] = track.Text(TrackRecord::kTitle);
      texts[kArtist] = track.Text(TrackRecord::kArtist);
      texts[kImage] = track.Text(TrackRecord::kImage);
      texts[kAlbum] = track.Text(TrackRecord::kAlbum);
      AddRow(m_List.GetItemCount(), texts);
   }
   return TRUE;
}

// Gives the topmost selected row, or -1 when nothing is selected; callers test for a negative
// result.
int CPluraMusicPlayerDlg::FirstSelected() const
{
   return m_List.GetNextItem(-1, LVNI_SELECTED);
}

// The file name is the item itself and the other texts are its subitems, so the loop starts at
// kTitle. They go to the row InsertItem returned, not to the one asked for.
void CPluraMusicPlayerDlg::AddRow(int index, const std::array<CString, kColumns>& texts)
{
   const int row = m_List.InsertItem(index, texts[kFileName]);
   for (int c = kTitle; c < kColumns; ++c)
      m_List.SetItemText(row, c, texts[std::size_t(c)]);
}

std::array<CString, CPluraMusicPlayerDlg::kColumns> CPluraMusicPlayerDlg::RowTexts(int index) const
{
   std::array<CString, kColumns> texts;
   for (int c = 0; c < kColumns; ++c)
      texts[std::size_t(c)] = m_List.GetItemText(index, c);
   return texts;
}

// A new track exists only as a list row until OnOK rebuilds m_Tracks.
void CPluraMusicPlayerDlg::OnAdd()
{
   CTrackDlg editor(this);
   if (editor.DoModal() != IDOK)
      return;
   std::array<CString, kColumns> texts;
   texts[kFileName] = editor.m_FileName;
   texts[kTitle] = editor.m_Title;
   texts[kArtist] = editor.m_Artist;
   texts[kAlbum] = editor.m_Album;
   texts[kImage] = editor.m_Image;
   AddRow(m_List.GetItemCount(), texts);
}

// Changes the row in place, so it keeps its position. With several rows selected only the topmost
// is edited, and with none nothing happens, which also covers a double click on an empty part of
// the list.
void CPluraMusicPlayerDlg::OnEdit()
{
   const int row = FirstSelected();
   if (row < 0)
      return;
   CTrackDlg editor(this);
   editor.m_FileName = m_List.GetItemText(row, kFileName);
   editor.m_Title = m_List.GetItemText(row, kTitle);
   editor.m_Artist = m_List.GetItemText(row, kArtist);
   editor.m_Album = m_List.GetItemText(row, kAlbum);
   editor.m_Image = m_List.GetItemText(row, kImage);
   if (editor.DoModal() != IDOK)
      return;
   m_List.SetItemText(row, kFileName, editor.m_FileName);
   m_List.SetItemText(row, kTitle, editor.m_Title);
   m_List.SetItemText(row, kArtist, editor.m_Artist);
   m_List.SetItemText(row, kAlbum, editor.m_Album);
   m_List.SetItemText(row, kImage, editor.m_Image);
}

void CPluraMusicPlayerDlg::OnRemove()
{
   // Deleting a row shifts those below it, so the search restarts each time. With rows 2 and 5
   // selected, row 2 goes first, the old row 5 is then found as row 4, and the next search returns
   // -1.
   for (int row = FirstSelected(); row >= 0; row = FirstSelected())
      m_List.DeleteItem(row);
}

void CPluraMusicPlayerDlg::OnRemoveAll()
{
   m_List.DeleteAllItems();
}

void CPluraMusicPlayerDlg::OnMove(int delta)
{
   const int row = FirstSelected();
   const int target = row + delta;
   // The test of row is needed besides that of target: with no selection, moving down gives -1 + 1
   // = 0, which looks like a valid target.
   if (row < 0 || target < 0 || target >= m_List.GetItemCount())
      return;
   // The texts are copied before the row is deleted. The target needs no correction after the
   // deletion: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
   const auto texts = RowTexts(row);
   m_List.DeleteItem(row);
   AddRow(target, texts);
   // The inserted row is a new item without the old one's selection. Selecting it lets repeated
   // presses carry the same track further.
   m_List.SetItemState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CPluraMusicPlayerDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
   if (HIWORD(wParam) == BN_CLICKED) {
      switch (LOWORD(wParam)) {
      case IDC_ADD:
         OnAdd();
         return TRUE;
      case IDC_EDIT:
         OnEdit();
         return TRUE;
      case IDC_REMOVE:
         OnRemove();
         return TRUE;
      case IDC_REMOVE_ALL:
         OnRemoveAll();
         return TRUE;
      case IDC_MOVE_UP:
         OnMove(-1);
         return TRUE;
      case IDC_MOVE_DOWN:
         OnMove(+1);
         return TRUE;
      case ID_HELP:
         ShowManual();
         return TRUE;
      default:
         break;
      }
   }
   return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CPluraMusicPlayerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
   const auto* header = reinterpret_cast<const NMHDR*>(lParam);
   if (header && header->idFrom == UINT_PTR(IDC_TRACK_LIST) && header->code == NM_DBLCLK) {
      OnEdit();
      *result = 0;
      return TRUE;
   }
   return CPropertyPage::OnNotify(wParam, lParam, result);
}

// Rebuilds the whole array from the rows, so their order on screen becomes the playlist's order.
void CPluraMusicPlayerDlg::OnOK()
{
   m_Tracks.RemoveAll();
   for (int row = 0; row < m_List.GetItemCount(); ++row) {
      const auto t = RowTexts(row);
      // Join takes the fields in the record's order, with the image before the album, the reverse
      // of the last two columns. This must match how OnInitDialog reads them, or the two would
      // swap places on each save.
      m_Tracks.Add(
          TrackRecord::Join({t[kFileName].str(), t[kTitle].str(), t[kArtist].str(), t[kImage].str(), t[kAlbum].str()}));
   }
   CPropertyPage::OnOK();
}
