// The common controls the module's dialogs use, as MFC wraps them.
//
// Stands in for USER's button, static, edit and combo box controls and the common controls'
// list view, up-down and tooltip, each backed by a Qt widget. Covered: push buttons (also
// owner-drawn, reported through DRAWITEMSTRUCT), group boxes, static texts, single-line edit
// boxes that scroll, drop-down lists (sorted with CBS_SORT, selection by text as
// CB_SELECTSTRING does, item data), a report list view with columns, full-row and multiple
// selection and double-click, up-down controls with a buddy edit box and a range that only
// the arrows respect, and tooltips made of rectangles. Left out: every other control and
// style, image lists in list views, editing labels in place, sorting by header clicks.
#pragma once

#include "Window.h"

// Button styles and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr UINT BN_CLICKED = 0;

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_CENTERIMAGE = 0x0200;

// Edit styles and notifications.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr UINT EN_CHANGE = 0x0300;

// Combo box styles, messages and notifications.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr UINT CB_ERR = UINT(-1);
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CBN_SELCHANGE = 1;

// List view styles and notifications.
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr int LVCFMT_LEFT = 0;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT NM_DBLCLK = UINT(-3);

struct NMITEMACTIVATE {
   NMHDR hdr;
   int iItem;
   int iSubItem;
};

// Up-down styles.
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Owner drawing.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
   UINT CtlType;
   UINT CtlID;
   UINT itemID;
   UINT itemAction;
   UINT itemState;
   HWND hwndItem;
   HDC hDC; // valid for the call only
   RECT rcItem;
   std::uintptr_t itemData;
};

struct MEASUREITEMSTRUCT {
   UINT CtlType;
   UINT CtlID;
   UINT itemID;
   UINT itemWidth;
   UINT itemHeight;
   std::uintptr_t itemData;
};

class PLURA_WND_API CButton : public CWnd {
public:
   // Called for an owner-drawn button whenever it must be painted.
   virtual void DrawItem(DRAWITEMSTRUCT* item);
   BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
   // A user's click, as if the mouse had pressed and released the button.
   void Click();
};

class PLURA_WND_API CStatic : public CWnd {};

class PLURA_WND_API CEdit : public CWnd {
public:
   void SetSel(int start, int end);
};

class PLURA_WND_API CComboBox : public CWnd {
public:
   int AddString(const wchar_t* text);
   int InsertString(int index, const wchar_t* text);
   int DeleteString(int index);
   void ResetContent();
   int GetCount() const;
   int GetCurSel() const;
   int SetCurSel(int index);
   int SelectString(int startAfter, const wchar_t* text);
   int FindString(int startAfter, const wchar_t* text) const;
   void GetLBText(int index, CString& text) const;
   int SetItemData(int index, std::uintptr_t data);
   std::uintptr_t GetItemData(int index) const;
   virtual void DrawItem(DRAWITEMSTRUCT* item);
   virtual void MeasureItem(MEASUREITEMSTRUCT* item);
};

class PLURA_WND_API CListCtrl : public CWnd {
public:
   int InsertColumn(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1);
   int GetColumnWidth(int column) const;
   int InsertItem(int index, const wchar_t* text);
   BOOL SetItemText(int index, int column, const wchar_t* text);
   CString GetItemText(int index, int column) const;
   int GetItemCount() const;
   BOOL DeleteItem(int index);
   BOOL DeleteAllItems();
   BOOL SetItemState(int index, UINT state, UINT mask);
   UINT GetItemState(int index, UINT mask) const;
   UINT GetSelectedCount() const;
   // The index of the next item after start (-1: from the top) with the given state, or -1.
   int GetNextItem(int start, UINT flags) const;
   DWORD GetExtendedStyle() const;
   DWORD SetExtendedStyle(DWORD style);
};

class PLURA_WND_API CSpinButtonCtrl : public CWnd {
public:
   void SetRange32(int low, int high);
   void GetRange32(int& low, int& high) const;
   int SetPos32(int pos);
   int GetPos32() const;
   CWnd* GetBuddy() const;
};

// A tooltip control over one window, whose tools are rectangles of that window.
class PLURA_WND_API CToolTipCtrl : public CWnd {
public:
   ~CToolTipCtrl() override;
   BOOL Create(CWnd* parent, DWORD style = 0);
   BOOL AddTool(CWnd* window, const wchar_t* text, const RECT* toolRect, UINT_PTR toolId);
   void RelayEvent(MSG* msg);
   // The text the tooltip shows at a point of the window's client area; empty when none.
   CString GetTextAt(POINT point) const;
   int GetToolCount() const;
};
