// Common controls: initialisation, toolbars, status bars, tooltips and
// trackbars. Their classes are registered for every module with the
// standard controls; InitCommonControlsEx only checks its request.
#pragma once

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "platform/resources.h"
#include "platform/types.h"
#include "platform/version.h"
#include "platform/window.h"

// Initialisation.
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

void InitCommonControls();
// FALSE for a wrong size or class bits outside the ICC_ set.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Styles all the bars share.
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD CCS_NODIVIDER = 0x00000040;

// Toolbars. Buttons are laid out in rows from the top left; a wrapable
// toolbar starts a new row where the next button would pass its right edge
// and marks the last button of each row TBSTATE_WRAP. Images come from the
// bitmap strips added to the toolbar, whose pixels of the classic face grey
// RGB(192, 192, 192) are transparent.
#define TOOLBARCLASSNAMEA "ToolbarWindow32"

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_WRAP = 0x20;

constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
// With TBSTYLE_CHECK: one of a run of such buttons of which checking one
// clears the others.
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;

// Window styles.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x00000100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x00000200;
constexpr DWORD TBSTYLE_FLAT = 0x00000800;

// A button row kept in memory only, in natural 64-bit layout.
struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
};
static_assert(sizeof(TBBUTTON) == 32 && offsetof(TBBUTTON, dwData) == 16);
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

// A null hInst makes nID a bitmap handle the caller keeps; otherwise nID is
// the id of a bitmap resource of that module.
struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};
static_assert(sizeof(TBADDBITMAP) == 16);

constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
// wParam is the button's index rather than its command id.
constexpr DWORD TBIF_BYINDEX = 0x80000000;

struct TBBUTTONINFOA {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPSTR pszText;
  int cchText;
};
static_assert(sizeof(TBBUTTONINFOA) == 48 && offsetof(TBBUTTONINFOA, lParam) == 24);
using LPTBBUTTONINFOA = TBBUTTONINFOA*;

// By command id (wParam), lParam the new setting; TRUE when the button exists.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
// lParam the state byte; GETSTATE answers it, or -1 for no such button.
constexpr UINT TB_SETSTATE = WM_USER + 17;
constexpr UINT TB_GETSTATE = WM_USER + 18;
// wParam the number of images in the strip, lParam a TBADDBITMAP; answers
// the index of the first image, or -1.
constexpr UINT TB_ADDBITMAP = WM_USER + 19;
// wParam the count, lParam the rows; FALSE before TB_BUTTONSTRUCTSIZE.
constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;
// wParam the index, lParam a TBBUTTON to fill.
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// wParam the index, lParam the RECT to fill; FALSE for a hidden button.
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
// wParam sizeof(TBBUTTON); other sizes are refused.
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
// lParam MAKELONG(width, height). A button is never smaller than its image
// and edges; the image size is refused once the toolbar has images.
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
// Answers the button size as MAKELONG(width, height).
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
// wParam a command id (or an index with TBIF_BYINDEX); GET answers the
// button's index, or -1.
constexpr UINT TB_GETBUTTONINFOA = WM_USER + 65;
constexpr UINT TB_SETBUTTONINFOA = WM_USER + 66;
constexpr UINT TB_GETBUTTONINFO = TB_GETBUTTONINFOA;
constexpr UINT TB_SETBUTTONINFO = TB_SETBUTTONINFOA;
// lParam a POINT in client coordinates; answers the index of the button
// under it, or -1 - the index of the separator or nearest button there.
constexpr UINT TB_HITTEST = WM_USER + 69;
// lParam a SIZE: the toolbar's size with all its visible buttons in one row
// (rows only where a button of a toolbar that does not wrap says so).
constexpr UINT TB_GETMAXSIZE = WM_USER + 83;

// Makes a toolbar child of the parent with its buttons and an image strip of
// `bitmaps` images from the bitmap (see TBADDBITMAP); sizes of 0 keep the
// defaults. structSize must be sizeof(TBBUTTON).
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE bitmapInstance, UINT_PTR bitmapId,
                     LPCTBBUTTON buttons, int buttonCount, int buttonWidth, int buttonHeight, int bitmapWidth,
                     int bitmapHeight, UINT structSize);

// Status bars. Parts run from the left to their right edges; an edge of -1
// runs to the right of the bar. Without CCS_NORESIZE the bar puts itself at
// the bottom (CCS_TOP: the top) of its parent, as wide as it, whenever it
// gets WM_SIZE.
#define STATUSCLASSNAMEA "msctls_statusbar32"

constexpr DWORD SBARS_SIZEGRIP = 0x00000100;

constexpr int SB_SIMPLEID = 0xFF;
constexpr WORD SBT_NOBORDERS = 0x0100;
constexpr WORD SBT_POPOUT = 0x0200;
// Owner-drawn parts are not offered: SB_SETTEXTA refuses the flag rather
// than take its item data for text.
constexpr WORD SBT_OWNERDRAW = 0x1000;

// wParam the part (SB_SIMPLEID: the simple part, which is part 0 of a bar
// of one part) ORed with SBT_ flags, lParam the text.
constexpr UINT SB_SETTEXTA = WM_USER + 1;
// Answers MAKELONG(length, SBT_ flags).
constexpr UINT SB_GETTEXTA = WM_USER + 2;
constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;
// wParam the count (at most 256), lParam the right edges.
constexpr UINT SB_SETPARTS = WM_USER + 4;
// Fills up to wParam edges; answers the number of parts.
constexpr UINT SB_GETPARTS = WM_USER + 6;
// lParam three ints: the horizontal and vertical border and the gap between
// parts.
constexpr UINT SB_GETBORDERS = WM_USER + 7;
// wParam TRUE shows only the simple part.
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
// wParam the part, lParam the icon (null removes it); the caller keeps it.
constexpr UINT SB_SETICON = WM_USER + 15;
#define SB_SETTEXT SB_SETTEXTA

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id);

// Tooltips: a popup owned by the window given as parent at creation that
// shows a tool's text once the mouse has rested on the tool for the double
// click time, and hides it when the mouse leaves the tool, is pressed, or
// after ten times that delay. Its notifications go to the tool's window.
#define TOOLTIPS_CLASSA "tooltips_class32"

// Without it, tips show only while the tool's top-level window is active.
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

// uId is the tool's window and the tool covers all of it.
constexpr UINT TTF_IDISHWND = 0x0001;
// The tooltip takes the tool window's mouse messages itself instead of
// waiting for TTM_RELAYEVENT.
constexpr UINT TTF_SUBCLASS = 0x0010;

// lpszText: asks the tool's window with TTN_GETDISPINFOA each time.
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1)))

// lpszText may also be MAKEINTRESOURCEA of a string id in hinst.
struct TTTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
};
static_assert(sizeof(TTTOOLINFOA) == 72 && offsetof(TTTOOLINFOA, lpszText) == 48);
using LPTTTOOLINFOA = TTTOOLINFOA*;

// wParam TRUE lets tips show; FALSE hides one and keeps them off.
constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
// lParam the MSG of a mouse message the tool's window got.
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
// wParam the index; fills the TTTOOLINFOA and answers FALSE past the last.
// lpszText becomes LPSTR_TEXTCALLBACKA for a callback tool; otherwise the
// text is copied into it when it points at a buffer (of 80 characters).
constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_ENUMTOOLS TTM_ENUMTOOLSA

constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
#define TTN_NEEDTEXT TTN_NEEDTEXTA
// Sent once the tip is sized and placed; an answer of TRUE means the
// receiver moved it where it wants it.
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// The answer to TTN_GETDISPINFOA: lpszText pointing at the text (szText, or
// MAKEINTRESOURCEA of a string id in hinst). idFrom is the tool's uId.
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
static_assert(sizeof(NMTTDISPINFOA) == 128 && offsetof(NMTTDISPINFOA, hinst) == 112);
using LPNMTTDISPINFOA = NMTTDISPINFOA*;

// A tooltip's NM_CUSTOMDRAW. Before showing, the tooltip asks at
// CDDS_PREPAINT with DT_CALCRECT in uDrawFlags and rc the size it measured,
// and takes rc back as the tip's client size; when painting it asks again
// without DT_CALCRECT, then for the text at CDDS_ITEMPREPAINT.
struct NMTTCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  UINT uDrawFlags;
};
static_assert(sizeof(NMTTCUSTOMDRAW) == 80);
using LPNMTTCUSTOMDRAW = NMTTCUSTOMDRAW*;

// Trackbars: a thumb moved along a channel over positions from the range
// minimum to its maximum. Moves are told to the parent as WM_HSCROLL
// (TBS_VERT: WM_VSCROLL) with the TB_ code in the low word of wParam, the
// position in the high word for TB_THUMBTRACK and TB_THUMBPOSITION, and the
// trackbar as lParam; TB_ENDTRACK follows every key, click or drag.
#define TRACKBAR_CLASSA "msctls_trackbar32"

constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_NOTICKS = 0x0010;

constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// Parts of a trackbar's NM_CUSTOMDRAW, in dwItemSpec; the thumb's item state
// has CDIS_SELECTED while it is dragged.
constexpr DWORD_PTR TBCD_TICS = 0x0001;
constexpr DWORD_PTR TBCD_THUMB = 0x0002;
constexpr DWORD_PTR TBCD_CHANNEL = 0x0003;

constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
// wParam TRUE to redraw, lParam the position (clamped to the range).
constexpr UINT TBM_SETPOS = WM_USER + 5;
// wParam TRUE to redraw, lParam MAKELONG(minimum, maximum).
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
// lParam the new size; answers the old one.
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;
constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;
