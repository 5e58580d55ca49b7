/*
 * Puts a tool window into a page holder and steps between that holder's pages. Create first lets
 * PDockWin restore a stored placement; only when there is none does it join another window's
 * holder or build a new one, and the page goes in before a new holder is sized around it. While
 * m_menuHolder is set the window shows as a popup: DialogProc then cuts a gripper strip out of the
 * client area, its hit test and painting share the rectangle from MenuGripper, and StepPage
 * imitates clicks on the tabs.
 */
#include "framework/controls/docking/DockToolWin.h"

#include "framework/controls/docking/PageHld.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_views.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace {

constexpr COLORREF kIconMask = 0xFF00FF;
constexpr int kMenuGripperWidth = 15;
constexpr int kGripBarFirst = 6;
constexpr int kGripBarSecond = 10;
constexpr int kGripBarWidth = 3;
constexpr int kGripBarInset = 2;

}  // namespace

// The holder set for menu mode comes first. Otherwise the holder is two levels up, window to site
// to holder, and the cast gives null when that window is of another kind.
PageHld* DockToolWin::GetHolder() const {
  if (m_menuHolder) return m_menuHolder;
  const HWND site = GetParent(GetHandle());
  return site ? dynamic_cast<PageHld*>(PDockWin::FromWindow(GetParent(site))) : nullptr;
}

void DockToolWin::DragHint() { ShowStatusText(kToolWinDragHint); }

Status DockToolWin::Create(uint32_t showFlags, int x, int y, UINT dialogId, uint32_t dockFlags, uint32_t allowedSites,
                           const String& title, DockToolWin* dockWith, uint32_t, BOOL* loaded) {
  DockPlacement page = DockPlacement::Make(PlacementKind::Page);
  if (m_bitmapId != -1 && PageHld::PageImages()) {
    const HBITMAP bitmap = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(WORD(m_bitmapId)));
    m_imageIndex = ImageList_AddMasked(PageHld::PageImages(), bitmap, kIconMask);
    // The image list keeps its own copy of the picture, so the bitmap can go at once.
    if (bitmap) DeleteObject(bitmap);
  }
  PageHld* holder = nullptr;
  // A hidden partner is ignored. With the flags cut down to kAllSides and no holder found, the
  // code below builds a holder of its own.
  if (dockWith && !dockWith->IsShown()) {
    dockWith = nullptr;
    dockFlags &= kAllSides;
  }
  if (dockWith) {
    holder = dockWith->GetHolder();
    if (holder) page.pageHolderId = holder->GetHolderId();
  }
  BOOL stored = FALSE;
  DockCreateRequest request;
  // A page shows once it is in its holder.
  request.flags = (dockFlags & kSitePage) ? 0 : (showFlags & 1);
  request.x = x;
  request.y = y;
  request.templateId = dialogId;
  request.dockFlags = dockFlags;
  request.allowedSites = allowedSites | kSitePage;
  request.title = title;
  request.usedStored = &stored;
  request.dockWith = &page;
  const Status status = PDockWin::Create(request);
  if (loaded) *loaded = stored;
  // A restored placement is complete as it stands; the steps below are only for a window without
  // one.
  if (status || stored) return status;
  MDIFrame* frame = MDIFrame::GetMain();
  bool madeHolder = false;
  if (!holder && frame) {
    holder = dynamic_cast<PageHld*>(frame->CreateFloatFrame(kNewHolderId));
    if (holder) {
      madeHolder = true;
      holder->CreateHolder(0, x, y, dockFlags & kAllSides, allowedSites, title, TRUE);
      // The new holder turns the request into a page request even when the caller named only a
      // side, so the two checks below let it through.
      dockFlags |= kSitePage;
    }
  }
  if ((dockFlags & kSitePage) && !holder) return kStatusFailed;
  if (!(dockFlags & kSitePage)) return status;
  holder->AddPage(this, -1, TRUE);
  SetShownFlag(showFlags & 1);
  if (madeHolder) {
    // The holder grows by its tabs around the page.
    RECT client = FloatRect();
    // With TRUE the tab control turns a page rectangle into the larger one around it, whose corner
    // can be negative. A 200 by 100 page may give {-4, -4, 204, 124}, which the offset makes {0,
    // 0, 208, 128}, a plain size.
    SendMessageA(holder->PageSite().Tabs().GetHandle(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&client));
    OffsetRect(&client, -client.left, -client.top);
    holder->SetFloatRect(client);
    if (holder->Site()) {
      RECT frameRect{};
      holder->Site()->FrameRectFor(holder, &frameRect);
      holder->Site()->ResizeWindow(holder, SIZE{frameRect.right - frameRect.left, frameRect.bottom - frameRect.top});
      // A new floating holder opens where it was asked for, not where its
      // window happened to be made.
      const DockPlacement* placed = holder->GetPlacement(0);
      if (placed && holder->GetSiteKind() == kSiteFloating) {
        SetWindowPos(holder->GetHandle(), HWND(), placed->winRect.left, placed->winRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      holder->Site()->UpdatePlacement(holder, 0);
    }
    holder->ShowInSite(showFlags & 1);
  }
  holder->PageSite().UpdatePlacement(this, 0);
  if (showFlags & 1) {
    holder->PageSite().Tabs().Select(holder->PageSite().Tabs().FindPage(this));
    ResizeToClient(holder->GetHandle());
  }
  return status;
}

// Cancels any mouse capture first, so that a drag or tracking under way ends before the page
// changes.
void DockToolWin::StepPage(BOOL forward) {
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
  PageHld* holder = GetHolder();
  if (!holder) return;
  PageTabCtl& tabs = holder->PageSite().Tabs();
  if (IsInMenuMode()) {
    // The popup moves on as if the next tab were clicked.
    const int count = tabs.GetCount();
    if (count < 2) return;
    const int current = static_cast<int>(SendMessageA(tabs.GetHandle(), TCM_GETCURSEL, 0, 0));
    // Wraps at both ends: with three tabs, forward from 2 gives 0, and back from 0 gives (0 + 3 -
    // 1) % 3 = 2.
    const int next = forward ? (current + 1) % count : (current + count - 1) % count;
    RECT tab{};
    SendMessageA(tabs.GetHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&tab));
    const LPARAM at = MAKELPARAM(tab.left, tab.top);
    // Posted rather than sent, so the tab control acts on the click after this handler has
    // returned.
    PostMessageA(tabs.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tabs.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, at);
    PostMessageA(tabs.GetHandle(), WM_LBUTTONUP, 0, at);
    return;
  }
  if (forward) {
    tabs.SelectNext(TRUE);
  } else {
    tabs.SelectPrevious(TRUE);
  }
  if (PDockWin* page = tabs.GetPage(tabs.GetCurSel())) page->Activate();
}

// The frame rectangle holds margins around an empty client area, so left and top are negative.
// With {-3, -3, 3, 3} and a height of 100 the strip is {3, 3, 18, 97}.
RECT DockToolWin::MenuGripper() const {
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  const RECT frame = DockSite::NonClientOf(static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_STYLE)),
                                           static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_EXSTYLE)));
  const int height = window.bottom - window.top;
  return RECT{-frame.left, -frame.top, -frame.left + kMenuGripperWidth, height - frame.bottom};
}

void DockToolWin::PaintMenuGripper() {
  const HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  const RECT strip = MenuGripper();
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  // An opaque empty text only fills the strip with the background colour set above.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &strip, "", 0, nullptr);
  for (const int left : {kGripBarFirst, kGripBarSecond}) {
    RECT bar{left, strip.top + kGripBarInset, left + kGripBarWidth, strip.bottom - kGripBarInset};
    DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
  }
  ReleaseDC(GetHandle(), dc);
}

INT_PTR DockToolWin::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MsgNextPage) {
    StepPage(lParam != 0);
    return 1;
  }
  if (message == WM_NCLBUTTONDOWN || message == WM_LBUTTONDOWN) return Dialog::DialogProc(window, message, wParam, lParam);
  if (!IsInMenuMode()) return PDockWin::DialogProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCALCSIZE:
      // Only with wParam set does lParam hold this structure. Moving the left edge by 15 leaves
      // the strip outside the client area; answering 0 lets default processing take the borders
      // off as well.
      if (wParam) reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].left += kMenuGripperWidth;
      return 0;
    case WM_NCHITTEST: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT rect{};
      GetWindowRect(window, &rect);
      point.x -= rect.left;
      point.y -= rect.top;
      const RECT strip = MenuGripper();
      if (PtInRect(&strip, point)) {
        // A dialog procedure hands over its result through DWLP_MSGRESULT and returns nonzero to
        // say it is valid. HTBORDER makes a press on the strip a non-client one that starts no
        // sizing.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, HTBORDER);
        return 1;
      }
      return PDockWin::DialogProc(window, message, wParam, lParam);
    }
    case WM_NCPAINT:
      // The default frame goes first, as the gripper is drawn on top of it.
      DefWindowProcA(window, message, wParam, lParam);
      PaintMenuGripper();
      return 0;
    default:
      return PDockWin::DialogProc(window, message, wParam, lParam);
  }
}
