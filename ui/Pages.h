// The three pages of the properties sheet and the track editor.
//
// Each page holds its own copy of the values it edits; the sheet fills the copies before it
// is shown and reads them back after OK (PropertiesDialog.cpp).
#pragma once

#include "ColorPicker.h"
#include "FontNameCombo.h"

#include "platform/afx/Collections.h"
#include "platform/wnd/PropertySheet.h"

#include <array>

// Opens the PDF manual that sits beside the module file.
void ShowManual();
// The manual's path for a module path: ".qzx64", ".qzx", ".uqzx" become ".pdf", in that order.
CString ManualPathFor(const CString& modulePath);

class CTrackDlg : public CDialog {
public:
   explicit CTrackDlg(CWnd* parent = nullptr);
   CString m_FileName;
   CString m_Image;
   CString m_Title;
   CString m_Artist;
   CString m_Album;

   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
   void Browse(CString& member, const wchar_t* filter);
};

// The Tracks page.
class CPluraMusicPlayerDlg : public CPropertyPage {
public:
   CPluraMusicPlayerDlg();
   CStringArray m_Tracks;
   CListCtrl m_List;

   BOOL OnInitDialog() override;
   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
   BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
   void OnOK() override;

private:
   enum Column { kFileName, kTitle, kArtist, kAlbum, kImage, kColumns };
   int FirstSelected() const;
   void AddRow(int index, const std::array<CString, kColumns>& texts);
   std::array<CString, kColumns> RowTexts(int index) const;
   void OnAdd();
   void OnEdit();
   void OnRemove();
   void OnRemoveAll();
   void OnMove(int delta);
};

class CSettingsPage : public CPropertyPage {
public:
   CSettingsPage();
   CString m_FontName;
   int m_FontSize = 0;
   COLORREF m_BackgroundColor = 0;
   COLORREF m_ControlsColor = 0;
   COLORREF m_PlaylistBackgroundColor = 0;
   COLORREF m_PlaylistTextColor = 0;
   COLORREF m_PrimaryColor = 0;
   COLORREF m_SecondaryColor = 0;
   COLORREF m_TrackColor = 0;
   COLORREF m_ShadowColor = 0;
   int m_BorderRadius = 0;
   int m_Padding = 0;
   int m_PlaylistPaddingH = 0;
   int m_PlaylistPaddingV = 0;
   int m_Spacing = 0;
   int m_CoverSize = 0;
   int m_CoverRadius = 0;
   int m_ControlRadius = 0;
   int m_ControlSize = 0;
   int m_ShadowOffsetX = 0;
   int m_ShadowOffsetY = 0;
   int m_ShadowBlur = 0;
   int m_ShadowAlpha = 0;
   int m_BorderWidth = 0;
   int m_Layout = 0;
   int m_Preset = 0;
   int m_Breakpoint = 0;
   int m_PlaylistOpacity = 0;
   int m_ThumbSize = 0;

   BOOL OnInitDialog() override;
   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   CColorPicker m_BackgroundPicker, m_ControlsPicker, m_PlaylistBackgroundPicker, m_PlaylistTextPicker, m_PrimaryPicker,
       m_SecondaryPicker, m_TrackPicker, m_ShadowPicker;
   CFontNameCombo m_FontNameBox;
   CComboBox m_FontSizeList, m_LayoutList, m_PresetList;
   std::array<CSpinButtonCtrl, 17> m_Spins;

private:
   void OnPresetChanged();
};

class CLabelsPage : public CPropertyPage {
public:
   CLabelsPage();
   CString m_LabelPlaylist;
   CString m_LabelNoTracks;
   CString m_LabelUnknownTitle;
   CString m_LabelUnknownArtist;
   CString m_LabelRepeat;
   CString m_LabelPrevious;
   CString m_LabelPlay;
   CString m_LabelPause;
   CString m_LabelNext;
   CString m_LabelShuffle;
   CString m_LabelSeek;
   CString m_LabelVolume;

   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
