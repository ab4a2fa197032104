// The Labels page: twelve texts, exchanged exactly as typed.
#include "Pages.h"
#include "Resource.h"

CLabelsPage::CLabelsPage() : CPropertyPage(IDD_LABELS) {}

void CLabelsPage::DoDataExchange(CDataExchange* dx)
{
   CString* labels[] = {&m_LabelPlaylist, &m_LabelNoTracks, &m_LabelUnknownTitle, &m_LabelUnknownArtist,
                        &m_LabelRepeat,   &m_LabelPrevious, &m_LabelPlay,         &m_LabelPause,
                        &m_LabelNext,     &m_LabelShuffle,  &m_LabelSeek,         &m_LabelVolume};
   for (int i = 0; i < 12; ++i)
      DDX_Text(dx, IDC_LABEL_FIRST + i, *labels[i]);
}

// Help opens the manual here too: a Help button that does nothing on one page of three would
// look broken.
BOOL CLabelsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
   if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == ID_HELP) {
      ShowManual();
      return TRUE;
   }
   return CPropertyPage::OnCommand(wParam, lParam);
}
