// Common controls: up-down, animation, tab control and list view. Each is a
// global class registered with the standard controls, so every module and
// every dialog template finds it by name.
#pragma once

#include "platform/controls.h"
#include "platform/notify.h"
#include "platform/window.h"

// Up-down control: two arrows that step a position within a range and can
// sit at the edge of a buddy window.
#define UPDOWN_CLASSA "msctls_updown32"

// Placed inside the right edge of the buddy, which narrows to make room.
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
// The buddy's Up and Down keys step the control.
constexpr DWORD UDS_ARROWKEYS = 0x0020;

// lParam MAKELONG(maximum, minimum) as 16-bit signed values; the position
// is clamped into the new range.
constexpr UINT UDM_SETRANGE = WM_USER + 101;
// lParam the position (clamped); answers the old one.
constexpr UINT UDM_SETPOS = WM_USER + 103;
// Answers the position in the low word.
constexpr UINT UDM_GETPOS = WM_USER + 104;
// wParam the buddy; answers the old buddy.
constexpr UINT UDM_SETBUDDY = WM_USER + 105;

// Before every step; a nonzero answer keeps the position. It is sent at the
// ends of the range too, so a parent can count steps past them.
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
static_assert(sizeof(NMUPDOWN) == 32);

// Animation control: plays the frames of an AVI resource (type "AVI") whose
// video is stored uncompressed.
#define ANIMATE_CLASSA "SysAnimate32"

// wParam the module (null: the control's), lParam the resource name or id;
// a null lParam closes the clip. Answers FALSE for a missing, damaged or
// compressed clip, leaving the control closed.
constexpr UINT ACM_OPENA = WM_USER + 100;
// wParam the repeat count (-1 without end), lParam MAKELONG(from, to) with
// to -1 for the last frame. FALSE when no clip is open or the range is bad.
constexpr UINT ACM_PLAY = WM_USER + 101;

// Tab control: a row of tabs (or buttons) over a display area.
#define WC_TABCONTROLA "SysTabControl32"

constexpr DWORD TCS_FLATBUTTONS = 0x0008;
// With a fixed width the label sits at the left, after the icon, instead of
// centred.
constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
constexpr DWORD TCS_HOTTRACK = 0x0040;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
// At creation: a tooltip with one callback tool per tab, known by the tab's
// index. Its TTN_GETDISPINFOA, TTN_SHOW and TTN_POP go on to the parent with
// hwndFrom the tooltip; a tip pops when its tab moves to another index.
constexpr DWORD TCS_TOOLTIPS = 0x4000;
// Clicks select without taking the focus.
constexpr DWORD TCS_FOCUSNEVER = 0x8000;
// Extended style: separators between flat buttons.
constexpr DWORD TCS_EX_FLATSEPARATORS = 0x0001;

constexpr UINT TCM_FIRST = 0x1300;
// lParam the image list (not owned); answers the old one.
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
// wParam the index (past the end appends); answers the new index or -1.
constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
// lParam a RECT for the tab's rectangle in client coordinates.
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
// wParam the index, -1 for none; answers the old selection, or -1 for a bad
// index. Sends no notification.
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
// wParam TRUE: lParam's display rectangle becomes the window rectangle that
// holds it; FALSE: the window rectangle becomes its display rectangle.
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
// lParam MAKELPARAM(width, height); the width counts with TCS_FIXEDWIDTH.
// Answers the old size the same way.
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
// lParam MAKELPARAM(horizontal, vertical) room around icon and label.
constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
// Answers the tooltip TCS_TOOLTIPS made, null without the style.
constexpr UINT TCM_GETTOOLTIPS = TCM_FIRST + 45;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
// Without TCS_BUTTONS the focused tab is the selected one, so this selects
// it with both notifications; buttons keep focus and selection apart.
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
// lParam the least width of a tab; answers the old one.
constexpr UINT TCM_SETMINTABWIDTH = TCM_FIRST + 49;
// wParam the bits to change (0: all), lParam the new bits; answers the old.
constexpr UINT TCM_SETEXTENDEDSTYLE = TCM_FIRST + 52;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;  // -1 for none
  LPARAM lParam;
};
static_assert(sizeof(TCITEMA) == 40 && offsetof(TCITEMA, lParam) == 32);

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};
static_assert(sizeof(TCHITTESTINFO) == 12);

// A nonzero answer to TCN_SELCHANGING keeps the old selection.
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// List view: items with icons, states and sub-item texts, shown as large
// icons or as a report with columns.
#define WC_LISTVIEWA "SysListView32"

constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;

// A check box before every item: state image 1 unchecked, 2 checked.
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;

constexpr UINT LVM_FIRST = 0x1000;
// wParam LVSIL_*, lParam the image list (not owned); answers the old one.
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
// Answers the new index or -1; a sub-item of 0 only.
constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// wParam the item to search after (-1: from the start), lParam LVNI_*
// flags all of which the item must have.
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
// wParam the item, lParam a RECT whose left is LVIR_*.
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
// wParam the column index; answers the new index or -1.
constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
// wParam the item, -1 for all; the LVITEMA's state under stateMask.
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
// wParam the item, lParam the mask; answers the state bits under it.
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
// Answers the characters copied.
constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
// wParam how many items are coming; room is kept for them.
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
// wParam the bits to change (0: all), lParam the new bits; answers the old.
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;

constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
// Replaces the check boxes' own images.
constexpr WPARAM LVSIL_STATE = 2;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

constexpr LPARAM LVNI_ALL = 0x0000;
constexpr LPARAM LVNI_FOCUSED = 0x0001;
constexpr LPARAM LVNI_SELECTED = 0x0002;

constexpr LONG LVIR_BOUNDS = 0;
constexpr LONG LVIR_ICON = 1;
constexpr LONG LVIR_LABEL = 2;

struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
static_assert(sizeof(LVITEMA) == 56 && offsetof(LVITEMA, lParam) == 40);

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

struct LVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
};
static_assert(sizeof(LVCOLUMNA) == 32 && offsetof(LVCOLUMNA, pszText) == 16);

// Sent after an item's state changed, whoever changed it.
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
static_assert(sizeof(NMLISTVIEW) == 64 && offsetof(NMLISTVIEW, lParam) == 56);
// Every key pressed in the control, before the control acts on it.
constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
static_assert(sizeof(NMLVKEYDOWN) == 32);
