/*
 * Runs a dock window whose pages sit in a tab control, and keeps the control's styles, the dock
 * flags, the allowed sites and the window size in step as it switches between tabs and page-menu
 * mode. SetStyle changes the state and ToggleMode adds the sizes around it. A drag runs through
 * BeginDrag, BeforeMove and EndDrag, with m_dragKeys carrying the Shift state between them.
 * DialogProc offers some messages to the selected page, does the layout itself and leaves the rest
 * to PDockWin. The number counter and the icon list are shared by all holders.
 */
#include "framework/controls/docking/PageHld.h"

#include <algorithm>

#include "framework/controls/docking/DockFloatSite.h"
#include "framework/controls/docking/DockToolWin.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/commctrl_views.h"
#include "platform/gdi.h"
#include "platform/messages.h"

namespace {

constexpr uint32_t kFirstRefusedId = 0x7FFFFFFF;
constexpr uint32_t kHolderFlags = kDockGripperClose;
constexpr UINT kMsgPageEnterSize = 2109;
constexpr UINT kMsgPageExitSize = 2110;
constexpr int kTabGap = 4;
constexpr int kMenuModePadding = 10;
constexpr DWORD kMenuTabStyles = TCS_FOCUSNEVER | TCS_BUTTONS | TCS_FLATBUTTONS;
// SWP_NOMOVE makes the zero position in the calls ignored; SWP_FRAMECHANGED has the non-client
// area worked out again even when the size stays the same.
constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

uint32_t g_nextHolderId = 0;
HIMAGELIST g_pageImages{};
SIZE g_pageIconSize{0, 0};

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

RECT OwnFrame(HWND window) {
  return DockSite::NonClientOf(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
}

}  // namespace

PageHld::PageHld(uint32_t id) {
  m_flags = kHolderFlags;
  // Numbers from kFirstRefusedId up are replaced by a fresh one. With the counter at 2, a stored
  // id 5 moves it to 6; a later id 3 is kept too and leaves it at 6.
  if (id == kNewHolderId || id >= kFirstRefusedId) {
    m_holderId = g_nextHolderId++;
  } else {
    m_holderId = id;
    if (id >= g_nextHolderId) g_nextHolderId = id + 1;
  }
}

PageHld::~PageHld() {
  // Destroying a window takes its child windows along, so the pages are detached before the
  // holder's window goes.
  m_pageSite.DetachAll();
  if (GetHandle()) Destroy();
}

HIMAGELIST PageHld::CreatePageImageList(int cx, int cy) {
  // Once a list exists, its size stands until DestroyPageImageList, whatever later calls ask for.
  // After a failure the handle stays null, so the next call tries again.
  if (!g_pageImages) {
    g_pageImages = ImageList_Create(cx, cy, ILC_MASK, 8, 0);
    g_pageIconSize = g_pageImages ? SIZE{cx, cy} : SIZE{0, 0};
  }
  return g_pageImages;
}

HIMAGELIST PageHld::PageImages() { return g_pageImages; }

void PageHld::DestroyPageImageList() {
  if (g_pageImages) ImageList_Destroy(g_pageImages);
  g_pageImages = HIMAGELIST();
  g_pageIconSize = SIZE{0, 0};
}

SIZE PageHld::PageIconSize() { return g_pageIconSize; }

namespace {

// A station grows a holder's float rectangle by its frame and gripper; the
// client it had is the stored rectangle less those.
RECT StationClientOf(PageHld* holder, uint32_t kind, const RECT& stored) {
  MDIFrame* frame = MDIFrame::GetMain();
  const auto* station = dynamic_cast<DockSite*>(frame->GetSiteAt(frame->GetSiteIndex(kind)));
  if (!station) return stored;
  // With an empty float rectangle, FrameRectFor gives the added frame alone. A stored 300 by 200
  // less a frame of 10 by 24 yields 0, 0, 290, 176. The holder's float rectangle is lost here, so
  // the caller has to set it again.
  holder->SetFloatRect(RECT{});
  RECT grown{};
  station->FrameRectFor(holder, &grown);
  return RECT{0, 0, Width(stored) - Width(grown), Height(stored) - Height(grown)};
}

}  // namespace

// Returns null without a main frame, without record 0, or when the frame makes no holder. A new
// holder gets its own record with the page's sides, rectangles and row, so it opens where the page
// was stored.
PageHld* PageHld::FindOrCreateHolder(PDockWin* window) {
  MDIFrame* frame = MDIFrame::GetMain();
  const DockPlacement* record = window->GetPlacement(0);
  if (!frame || !record) return nullptr;
  if (auto* found = dynamic_cast<PageHld*>(frame->FindFloatFrame(record->pageHolderId))) return found;
  auto* holder = dynamic_cast<PageHld*>(frame->CreateFloatFrame(record->pageHolderId));
  if (!holder) return nullptr;
  String title;
  window->GetTitle(title);
  const uint32_t kind = record->dockFlags & (kAllSides | kSiteFloating);
  DockPlacement own = DockPlacement::Make(kind == kSiteFloating ? PlacementKind::Float : PlacementKind::Station);
  own.dockFlags = kind;
  own.allowedSites = record->allowedSites;
  own.winRect = record->winRect;
  own.floatRect = record->floatRect;
  own.rowId = record->rowId;
  own.row = record->row;
  // A stored window rectangle keeps its size through the creation.
  holder->SetWinRect(record->winRect);
  // SetWinRect has just made the whole stored rectangle the float rectangle. For a docked holder
  // that includes the station's frame, which would then be added a second time.
  if (kind & kAllSides) holder->SetFloatRect(StationClientOf(holder, kind, record->winRect));
  holder->SetShownFlag(window->IsShown());
  holder->CreateWithRecord(own, 0, kind, record->allowedSites ? record->allowedSites : 15, title, TRUE);
  return holder;
}

Status PageHld::CreateHolder(uint32_t flags, int x, int y, uint32_t dockFlags, uint32_t allowedSites,
                             const String& title, BOOL ignoreStored) {
  DockCreateRequest request;
  request.flags = flags;
  request.x = x;
  request.y = y;
  request.dockFlags = dockFlags;
  request.allowedSites = allowedSites;
  request.title = title;
  request.ignoreStored = ignoreStored;
  return Create(request);
}

void PageHld::SetWinRect(const RECT& rect) {
  m_defaultRect = rect;
  // The offsets point outwards, left and top being negative. With -4, -20, 4 and 4, a client of 0,
  // 0, 300, 200 gives a default rectangle of -4, -20, 304, 204, while the float rectangle stays
  // the client.
  const RECT frame = DockSite::NonClientOf(kFloatHostedStyle, kFloatHostedExStyle);
  m_defaultRect.left += frame.left;
  m_defaultRect.top += frame.top;
  m_defaultRect.right += frame.right;
  m_defaultRect.bottom += frame.bottom;
  SetFloatRect(rect);
}

void PageHld::FloatFrameRect(RECT* rect) {
  const RECT frame = DockSite::NonClientOf(kFloatHostedStyle, kFloatHostedExStyle);
  rect->left += frame.left;
  rect->top += frame.top - GetSystemMetrics(SM_CYSMCAPTION);
  rect->right += frame.right;
  rect->bottom += frame.bottom;
}

int PageHld::MenuModeExtraWidth() const {
  const RECT floating = DockSite::NonClientOf(kFloatHostedStyle, kFloatHostedExStyle);
  int extra = Width(floating);
  if (Site()) {
    RECT borders{};
    Site()->GetBorders(this, &borders);
    extra += -borders.left + borders.right;
  }
  if (GetSiteKind() != kSiteFloating) extra += Width(OwnFrame(GetHandle()));
  return extra;
}

void PageHld::MenuModeSize(RECT* rect) {
  const HDC dc = GetDC(GetHandle());
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const SIZE icon = PageIconSize();
  const PageTabCtl& tabs = m_pageSite.Tabs();
  int widest = 0;
  for (int i = 0; i < tabs.GetCount(); ++i) {
    String title;
    tabs.GetPage(i)->GetTitle(title);
    SIZE text{0, 0};
    GetTextExtentPoint32A(dc, title.c_str(), title.GetLength(), &text);
    widest = std::max(widest, static_cast<int>(text.cx) + static_cast<int>(icon.cx) + tabs.GetTabSpacing() + kTabGap);
  }
  SelectObject(dc, previous);
  ReleaseDC(GetHandle(), dc);
  const int height = std::max(static_cast<int>(metrics.tmHeight), static_cast<int>(icon.cy)) + kMenuModePadding;
  // Each tab counts with the width of the widest title. Three pages with a widest text of 60,
  // icons 16 wide and a spacing of 2 give 60 + 16 + 2 + 4 = 82 per tab and 3 * 82 + 16 = 262
  // before the extra width.
  const int width = tabs.GetCount() * widest + icon.cx + MenuModeExtraWidth();
  *rect = RECT{0, 0, width, height};
  const RECT frame = OwnFrame(GetHandle());
  rect->left += frame.left;
  rect->top += frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  if (GetSiteKind() == kSiteFloating) rect->top -= GetSystemMetrics(SM_CYSMCAPTION);
}

void PageHld::SetStyle(uint32_t style, BOOL resize) {
  const bool entering = (style & kPageMenuStyle) != 0;
  const bool changes = entering != IsPageMenuMode();
  const HWND tabs = m_pageSite.Tabs().GetHandle();
  const DWORD tabStyle = tabs ? static_cast<DWORD>(GetWindowLongPtrA(tabs, GWL_STYLE)) : 0;
  const DockingFactory* factory = DockingFactory::Get();
  if (entering) {
    // Saved on a real change only: a second call for page-menu mode would store kPageMenuSites
    // over the sites the tab mode had, and leaving could not bring them back.
    if (changes) {
      m_savedAllowedSites = GetAllowedSites();
      SetAllowedSites(kPageMenuSites);
    }
    m_flags = (m_flags | kDockStretchAlongRow) & ~kDockGripperClose;
    if (tabs) {
      SetWindowLongPtrA(tabs, GWL_STYLE, static_cast<LONG_PTR>(tabStyle | kMenuTabStyles));
      if (factory && factory->Settings().pageMenuSeparators) {
        SendMessageA(tabs, TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, TCS_EX_FLATSEPARATORS);
      }
    }
  } else {
    if (changes) SetAllowedSites(m_savedAllowedSites);
    m_flags = (m_flags & ~kDockStretchAlongRow) | kDockGripperClose;
    if (tabs) {
      SetWindowLongPtrA(tabs, GWL_STYLE, static_cast<LONG_PTR>(tabStyle & ~kMenuTabStyles));
      // The first argument is the mask of bits to change, so the zero clears the separators
      // whether or not the setting had turned them on.
      SendMessageA(tabs, TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, 0);
    }
  }
  // Set before the window is resized below, because the resulting WM_SIZE runs Layout, which asks
  // IsPageMenuMode.
  m_style = style & kPageMenuStyle;
  // Must follow the style change. On leaving, SetMode selects the remembered tab with
  // TCM_SETCURFOCUS, which moves the selection along only when TCS_BUTTONS is off.
  if (tabs) m_pageSite.Tabs().SetMode(entering ? PageTabCtl::kMenuMode : 0);
  if (entering && resize && GetHandle()) {
    RECT size{};
    MenuModeSize(&size);
    SetWindowPos(GetHandle(), HWND(), 0, 0, Width(size), Height(size), kResizeOnly);
  }
  if (GetHandle()) m_pageSite.SetHolderTitle();
  // Each page's record 0 carries the holder's mode, so a stored page knows which one it was in.
  for (int32_t i = 0; i < m_pageSite.HostedCount(); ++i) {
    if (DockPlacement* record = m_pageSite.HostedAt(i)->GetPlacement(0)) record->holderStyle = m_style;
  }
}

int PageHld::MinimumTabsWidth() const {
  return (PageIconSize().cx + m_pageSite.Tabs().GetTabSpacing() + kTabGap) * GetPageCount();
}

void PageHld::ToggleMode() {
  const HWND tabs = m_pageSite.Tabs().GetHandle();
  ShowWindow(tabs, SW_HIDE);
  const bool toMenu = !IsPageMenuMode();
  // No resize here: on the way to the menu the present width counts as well, and on the way back
  // only the height changes.
  SetStyle(toMenu ? kPageMenuStyle : 0, FALSE);
  ShowWindow(tabs, SW_SHOW);
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  if (toMenu) {
    // Kept for the way back, which restores this height but not the width. A 300 by 200 holder
    // widened to 420 as a strip returns as 420 by 200.
    m_tabsRect = window;
    RECT grown = OwnFrame(GetHandle());
    // TRUE turns a display area into the outer rectangle, so the own frame grows by the space the
    // tab control takes around its pages.
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&grown));
    const int wanted = MinimumTabsWidth() + MenuModeExtraWidth() + Width(grown);
    RECT size{};
    MenuModeSize(&size);
    SetWindowPos(GetHandle(), HWND(), 0, 0, std::max(Width(window), wanted), Height(size), kResizeOnly);
  } else {
    SetWindowPos(GetHandle(), HWND(), 0, 0, Width(window), Height(m_tabsRect), kResizeOnly);
  }
  m_pageSite.SetHolderTitle();
}

BOOL PageHld::ConstrainSize(int32_t, SIZE* size) {
  const HWND tabs = m_pageSite.Tabs().GetHandle();
  if (!tabs || !PageImages() || GetPageCount() == 0) return 0;
  RECT rect{0, 0, size->cx, size->cy};
  // FALSE turns the proposed size into the display area, where the minimum applies; the TRUE call
  // below turns it back. With a minimum of 92, an area 70 wide becomes 92 before it is converted
  // back.
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  int minimum = MinimumTabsWidth();
  if (IsPageMenuMode()) {
    minimum += MenuModeExtraWidth() - Width(DockSite::NonClientOf(kFloatHostedStyle, kFloatHostedExStyle));
  }
  if (Width(rect) < minimum) rect.right = rect.left + minimum;
  SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
  size->cx = Width(rect);
  if (IsPageMenuMode()) {
    RECT menu{};
    MenuModeSize(&menu);
    const RECT frame = OwnFrame(GetHandle());
    // The strip's height follows from font and icons, so the proposed height is dropped. A
    // floating holder is measured without its own frame, any other with it.
    size->cy = Height(menu) - Height(frame) + (GetSiteKind() == kSiteFloating ? 0 : Height(frame));
  }
  return 0;
}

PDockWin* PageHld::SelectedPage() const {
  const PageTabCtl& tabs = m_pageSite.Tabs();
  // Null in page-menu mode, although the control still remembers an index. Callers then fall back
  // to the holder itself or to no window.
  return tabs.IsMenuMode() ? nullptr : tabs.GetPage(tabs.GetCurSel());
}

void PageHld::Activate() {
  if (PDockWin* page = SelectedPage()) {
    page->Activate();
  } else {
    PDockWin::Activate();
  }
}

void PageHld::BeginDrag(POINT point, uint32_t keyFlags, BOOL) {
  // Counts as Shift up, so a drag begun with Shift held switches the mode at the first BeforeMove
  // while floating.
  m_dragKeys = 0;
  PDockWin::BeginDrag(point, keyFlags, TRUE);
}

void PageHld::DragHint() { ShowStatusText(kHolderDragHint); }

void PageHld::BeforeMove(int, int, DockAnchor, uint32_t keyFlags) {
  if (!Site() || GetSiteKind() != kSiteFloating) return;
  // Compared with the last state seen, so the mode switches once per press or release and not on
  // each move: 0 to 4 toggles, 4 to 4 does nothing, 4 to 0 toggles back.
  if ((keyFlags & MK_SHIFT) != (m_dragKeys & MK_SHIFT)) {
    m_dragKeys = keyFlags;
    ToggleMode();
  }
}

Status PageHld::EndDrag() {
  // A page site here means the holder was dropped onto another holder. Anywhere else it keeps its
  // pages and only their lent marks and records are brought up to date.
  auto* target = dynamic_cast<DockStationPage*>(Site());
  if (!target) {
    for (int32_t i = 0; i < m_pageSite.HostedCount(); ++i) {
      PDockWin* page = m_pageSite.HostedAt(i);
      if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetLent(false);
      m_pageSite.UpdatePlacement(page, 0);
    }
    return 0;
  }
  m_pageSite.DetachAll();
  // Walks all the target's pages, those it had before the drop included, and names the target as
  // their site before updating the records.
  for (int32_t i = 0; i < target->HostedCount(); ++i) {
    PDockWin* page = target->HostedAt(i);
    if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetLent(false);
    page->SetSite(target);
    target->UpdatePlacement(page, 0);
  }
  // The merged holder leaves its target and goes.
  target->Remove(this);
  SetSite(nullptr);
  // No member is touched after this call, so nothing here relies on the holder outliving it.
  if (MDIFrame* frame = MDIFrame::GetMain()) frame->DestroyFloatFrame(this);
  return 0;
}

// Answers with the default rectangle, not with the present client area as the Win32 function of
// that name does.
Status PageHld::GetClientRect(RECT* rect) {
  *rect = m_defaultRect;
  return 0;
}

Status PageHld::AddPage(PDockWin* window, int index, BOOL select) {
  const Status status = window->MoveToSite(&m_pageSite, 0, 30, DockAnchor{}, FALSE, 0);
  if (select) {
    const int count = m_pageSite.Tabs().GetCount();
    // The index only picks the tab to select; it is not passed to the move. Negative or too large
    // means the last tab: with three tabs, 7 selects 2.
    m_pageSite.Tabs().Select(index < 0 || index >= count ? count - 1 : index);
  }
  return status;
}

HWND PageHld::GetPageAt(int32_t index) const {
  const PDockWin* page = m_pageSite.Tabs().GetPage(index);
  return page ? page->GetHandle() : HWND();
}

int32_t PageHld::FindPage(HWND window) const {
  const PageTabCtl& tabs = m_pageSite.Tabs();
  for (int i = 0; i < tabs.GetCount(); ++i) {
    if (tabs.GetPage(i)->GetHandle() == window) return i;
  }
  return -1;
}

HWND PageHld::GetCurrentPage() const {
  const PDockWin* page = SelectedPage();
  return page ? page->GetHandle() : HWND();
}

void PageHld::Layout() {
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  // Until it shows, the holder keeps the float rectangle it was given.
  if (IsShown() && !(GetSiteKind() & kSitePage)) {
    // A holder lying on another page site is skipped, so the size it has there does not replace
    // its float rectangle.
    SetFloatRect(client);
    if (!IsPageMenuMode() && GetPageCount() == 1) {
      RECT display = client;
      SendMessageA(m_pageSite.Tabs().GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
      // Only the size matters for the page: a display area of 4, 24, 296, 196 becomes 0, 0, 292,
      // 172.
      OffsetRect(&display, -display.left, -display.top);
      m_pageSite.Tabs().GetPage(0)->SetFloatRect(display);
    }
  }
  SetWindowPos(m_pageSite.GetHandle(), HWND(), 0, 0, client.right, client.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

INT_PTR PageHld::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case kMsgPageEnterSize:
    case kMsgPageExitSize:
      if (PDockWin* page = SelectedPage()) {
        // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the return
        // value only says that the message was handled.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, SendMessageA(page->GetHandle(), message, wParam, lParam));
        return 1;
      }
      break;
    case WM_CLOSE: {
      for (int32_t i = 0; i < m_pageSite.HostedCount(); ++i) {
        PDockWin* page = m_pageSite.HostedAt(i);
        // The record is updated while the page still has its tab and its shown flag; both go in
        // the steps after it.
        m_pageSite.UpdatePlacement(page, 0);
        page->SetShownFlag(FALSE);
        SetWindowPos(page->GetHandle(), HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // Frees the tabs and their records only. The page windows live on, hidden.
      m_pageSite.Tabs().DeleteAll();
      const INT_PTR answer = PDockWin::DialogProc(window, message, wParam, lParam);
      if (MDIFrame* frame = MDIFrame::GetMain()) SetFocus(frame->GetHandle());
      return answer;
    }
    case WM_SIZE:
      Layout();
      return 1;
    case WM_ERASEBKGND:
      // Nonzero says the background is erased. Layout stretches the page site over the whole
      // client, so erasing here would only add flicker.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
      return 1;
    case WM_INITDIALOG: {
      // Created ahead of the base handling, so that a WM_SIZE arising there finds a page site to
      // stretch.
      m_pageSite.Create(window);
      if (PageImages()) m_pageSite.Tabs().SetImageList(PageImages());
      PDockWin::DialogProc(window, message, wParam, lParam);
      return 1;
    }
    case WM_SIZING: {
      auto* proposed = reinterpret_cast<RECT*>(lParam);
      for (int32_t i = 0; i < m_pageSite.HostedCount(); ++i) {
        // The pages get the same rectangle by pointer, so a change made by one is seen by the next
        // and by the holder's own handling last.
        SendMessageA(m_pageSite.HostedAt(i)->GetHandle(), WM_SIZING, wParam, lParam);
      }
      return PDockWin::DialogProc(window, message, wParam, reinterpret_cast<LPARAM>(proposed));
    }
    default:
      break;
  }
  return PDockWin::DialogProc(window, message, wParam, lParam);
}
