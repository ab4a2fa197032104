// The Labels page: twelve texts, exchanged exactly as typed.
#include "Pages.h"
#include "Resource.h"

CLabelsPage::CLabelsPage(CPagelatheExtension& settings) : CPropertyPage(IDD_LABELS), m_Settings(settings) {}

void CLabelsPage::DoDataExchange(CDataExchange* dx)
{
   using P = CPagelatheExtension;
   // In the page's order, from IDC_LABEL_FIRST on.
   static constexpr CString P::*kLabels[] = {&P::m_LabelPlaylist,      &P::m_LabelNoTracks, &P::m_LabelUnknownTitle,
                                             &P::m_LabelUnknownArtist, &P::m_LabelRepeat,   &P::m_LabelPrevious,
                                             &P::m_LabelPlay,          &P::m_LabelPause,    &P::m_LabelNext,
                                             &P::m_LabelShuffle,       &P::m_LabelSeek,     &P::m_LabelVolume};
   for (std::size_t i = 0; i < std::size(kLabels); ++i)
      DDX_Text(dx, IDC_LABEL_FIRST + int(i), m_Settings.*kLabels[i]);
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
