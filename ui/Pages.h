// The three pages of the properties sheet and the track editor.
//
// The pages edit one working copy of the player's settings, which the sheet fills before it is
// shown and reads back after OK (PropertiesDialog.cpp).
#pragma once

#include "ColorPicker.h"
#include "FontNameCombo.h"

#include "PagelatheExtension.h"

#include "platform/afx/Collections.h"
#include "platform/wnd/PropertySheet.h"

#include <array>
#include <vector>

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
   explicit CPluraMusicPlayerDlg(CStringArray& tracks);
   CStringArray& m_Tracks;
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
   explicit CSettingsPage(CPagelatheExtension& settings);
   CPagelatheExtension& m_Settings;

   BOOL OnInitDialog() override;
   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
   LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   CColorPicker m_BackgroundPicker, m_ControlsPicker, m_PlaylistBackgroundPicker, m_PlaylistTextPicker, m_PrimaryPicker,
       m_SecondaryPicker, m_TrackPicker, m_ShadowPicker;
   CFontNameCombo m_FontNameBox;
   CComboBox m_FontSizeList, m_LayoutList, m_PresetList;
   std::vector<CSpinButtonCtrl> m_Spins; // one per number box, in the page's order

private:
   void OnPresetChanged();
};

class CLabelsPage : public CPropertyPage {
public:
   explicit CLabelsPage(CPagelatheExtension& settings);
   CPagelatheExtension& m_Settings;

   void DoDataExchange(CDataExchange* dx) override;
   BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
