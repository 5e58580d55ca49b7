// WM_NOTIFY: what a common control tells its parent, and the custom-draw
// stages through which the parent may paint parts of a control itself.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"

// wParam of WM_NOTIFY is idFrom, lParam points at the header, which starts
// every notification record.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
static_assert(sizeof(NMHDR) == 24 && offsetof(NMHDR, idFrom) == 8 && offsetof(NMHDR, code) == 16);
using LPNMHDR = NMHDR*;

// Codes every control may send; each control's own codes lie in its range.
// A double click on the control (on an item of a list view).
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
// The control let go of the mouse capture at the end of a press or drag.
constexpr UINT NM_RELEASEDCAPTURE = static_cast<UINT>(-16);

// Custom drawing (NM_CUSTOMDRAW). The control asks at CDDS_PREPAINT; an
// answer with CDRF_NOTIFYITEMDRAW makes it ask again for each part at
// CDDS_ITEMPREPAINT, and CDRF_SKIPDEFAULT there leaves that part to the
// parent.
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;

constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;

constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_DEFAULT = 0x0020;

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;  // which part, in the control's own numbering
  UINT uItemState;       // CDIS_ bits
  LPARAM lItemlParam;
};
static_assert(sizeof(NMCUSTOMDRAW) == 72 && offsetof(NMCUSTOMDRAW, dwItemSpec) == 48);
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
