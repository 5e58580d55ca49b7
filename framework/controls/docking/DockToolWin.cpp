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

}  // namespace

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
    if (bitmap) DeleteObject(bitmap);
  }
  PageHld* holder = nullptr;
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
  if (status || stored) return status;
  MDIFrame* frame = MDIFrame::GetMain();
  bool madeHolder = false;
  if (!holder && frame) {
    holder = dynamic_cast<PageHld*>(frame->CreateFloatFrame(kNewHolderId));
    if (holder) {
      madeHolder = true;
      holder->CreateHolder(0, x, y, dockFlags & kAllSides, allowedSites, title, TRUE);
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
    SendMessageA(holder->PageSite().Tabs().GetHandle(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&client));
    OffsetRect(&client, -client.left, -client.top);
    holder->SetFloatRect(client);
    if (holder->Site()) {
      RECT frameRect{};
      holder->Site()->FrameRectFor(holder, &frameRect);
      holder->Site()->ResizeWindow(holder, SIZE{frameRect.right - frameRect.left, frameRect.bottom - frameRect.top});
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

void DockToolWin::StepPage(BOOL forward) {
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
  PageHld* holder = GetHolder();
  if (!holder) return;
  PageTabCtl& tabs = holder->PageSite().Tabs();
  if (forward) {
    tabs.SelectNext(TRUE);
  } else {
    tabs.SelectPrevious(TRUE);
  }
  if (PDockWin* page = tabs.GetPage(tabs.GetCurSel())) page->Activate();
}

INT_PTR DockToolWin::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MsgNextPage) {
    StepPage(lParam != 0);
    return 1;
  }
  return PDockWin::DialogProc(window, message, wParam, lParam);
}
