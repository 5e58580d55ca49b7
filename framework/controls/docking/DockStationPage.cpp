/*
 * Hosts dock windows as the tabs of a page holder and, in menu mode, opens a page as a popup
 * beside its tab. The hosted list and the tabs are separate: a hidden page keeps its place in the
 * list but loses its tab. Page changes are followed by Relayout, which sizes the tabs before the
 * pages, and by SetHolderTitle. In menu mode a tab click is posted to OnPageMenuNotice,
 * ShowPageMenu runs a nested message loop, and FilterPopup decides when the popup closes and which
 * message is replayed. One popup can be open at a time, held in g_popupSite.
 */
#include "framework/controls/docking/DockStationPage.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "framework/controls/docking/DockToolWin.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/docking/KeepOnScreen.h"
#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/menus/DrawHelpers.h"
#include "platform/commctrl_bars.h"
#include "platform/commctrl_views.h"
#include "platform/gdi.h"
#include "platform/messages.h"

namespace {

constexpr DWORD kTabStyles = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TCS_TOOLTIPS | TCS_FIXEDWIDTH |
                             TCS_HOTTRACK | TCS_FORCELABELLEFT;
constexpr int kDropInflate = 2;
constexpr int kTabPaddingX = 2;
constexpr int kTabPaddingY = 3;
constexpr int kTextGap = 6;
constexpr int kTabGap = 4;
constexpr int kTipLength = 80;
constexpr int kMenuModeBand = 2;
constexpr UINT kMsgPageMenu = 2108;
// Posted by a press on a one-page popup's frame: lParam the point in the
// page site's client coordinates.
constexpr UINT kMsgDragHolderAway = 2115;
constexpr DWORD kPopupStyle = WS_POPUP | WS_DLGFRAME;
constexpr int kPopupGripper = 15;

// The one page popup of the process.
DockStationPage* g_popupSite = nullptr;

bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN ||
         message == WM_MBUTTONDBLCLK;
}

bool IsNcPress(UINT message) {
  return message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

// IsChild is false for the root itself, hence the comparison. A null window lies within nothing.
bool IsWithin(HWND window, HWND root) { return window && (window == root || IsChild(root, window)); }

bool HasClass(HWND window, const char* name) {
  // Stays empty if GetClassNameA fails, so the comparison with a real class name is then false.
  char text[64] = {};
  GetClassNameA(window, text, sizeof(text));
  return std::string_view(text) == name;
}
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW;
constexpr UINT kHideInPlace = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

String TitleOf(const PDockWin* window) {
  String title;
  window->GetTitle(title);
  return title;
}

// Windows other than tool windows have no image, which -1 stands for.
int ImageOf(PDockWin* window) {
  auto* tool = dynamic_cast<DockToolWin*>(window);
  return tool ? tool->ImageIndex() : -1;
}

SIZE TextSize(HDC dc, const String& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), text.GetLength(), &size);
  return size;
}

// The title cut with an ellipsis to the width; false when it already fits.
bool ShortenToWidth(HDC dc, const String& title, int width, String* shown) {
  *shown = title;
  if (TextSize(dc, title).cx <= width) return false;
  // Drops one character at a time from the end: "Output" is tried as "Outpu...", then "Outp...".
  // If not even the bare ellipsis fits, it is what remains.
  for (int length = title.GetLength() - 1; length >= 0; --length) {
    *shown = title.Left(length) + "...";
    if (TextSize(dc, *shown).cx <= width) break;
  }
  return true;
}

}  // namespace

LRESULT DockStationPage::OnCreate(HWND window, CREATESTRUCTA*) {
  // A nonzero status means failure, and -1 from the create handler makes window creation fail, so
  // no page site exists without its tab control.
  if (m_tabs.Create(window, kTabStyles)) return -1;
  const HWND tabs = m_tabs.GetHandle();
  // LayoutTabs measures the titles with this same stock font. If the two differ, titles are cut at
  // the wrong width.
  SendMessageA(tabs, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), 0);
  SendMessageA(tabs, TCM_SETPADDING, 0, MAKELPARAM(kTabPaddingX, kTabPaddingY));
  SendMessageA(tabs, TCM_SETMINTABWIDTH, 0, 1);
  return 0;
}

Status DockStationPage::Create(HWND holder) {
  return Window::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, 0, 0, 0,
                        holder, nullptr, 0);
}

void DockStationPage::Remove(PDockWin* window) {
  m_tabs.RemovePage(window, TRUE);
  RemoveHosted(window);
}

// TCM_ADJUSTRECT with FALSE turns the rectangle of the tab control into the area it leaves for a
// page.
RECT DockStationPage::PageRect() const {
  RECT rect{};
  ::GetClientRect(GetHandle(), &rect);
  SendMessageA(m_tabs.GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

void DockStationPage::GetRect(RECT* rect) const {
  ::GetClientRect(GetHandle(), rect);
  MapWindowPoints(GetHandle(), HWND(), reinterpret_cast<POINT*>(rect), 2);
}

void DockStationPage::GetDropRect(RECT* rect) const {
  GetRect(rect);
  InflateRect(rect, kDropInflate, kDropInflate);
  const DockingFactory* factory = DockingFactory::Get();
  if (!factory || m_holder->GetSiteKind() == kSiteFloating) return;
  // A docked holder reaches as far out as the stations' drop margins.
  const DockingSettings& settings = factory->Settings();
  rect->left -= settings.left.margin;
  rect->right += settings.right.margin;
  rect->top -= settings.top.margin;
  rect->bottom += settings.bottom.margin;
}

// A page has neither border nor gripper here, as GetHostedStyles shows, so nothing is added to the
// float rectangle.
void DockStationPage::FrameRectFor(PDockWin* window, RECT* rect) const { window->GetFloatRect(rect, kSitePage); }

void DockStationPage::GetHostedStyles(const PDockWin*, DWORD* style, DWORD* exStyle) const {
  *style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  *exStyle = WS_EX_CONTROLPARENT;
}

DockPlacement DockStationPage::MakePlacement(PDockWin* window, int, int) {
  DockPlacement placement = DockPlacement::Make(PlacementKind::Page);
  FrameRectFor(window, &placement.winRect);
  placement.holderWinRect = placement.winRect;
  return placement;
}

void DockStationPage::AddTab(PDockWin* window, int index) {
  m_tabs.InsertPage(window, TitleOf(window), ImageOf(window), index);
}

// Stores both the page's place among the tabs and the holder's own place, so that either can be
// rebuilt from the page's record. A page without a tab leaves its record as it was.
void DockStationPage::UpdatePlacement(PDockWin* window, int32_t index) {
  const int page = m_tabs.FindPage(window);
  if (page < 0) return;
  DockPlacement placement = DockPlacement::Make(PlacementKind::Page);
  placement.pageHolderId = m_holder->GetHolderId();
  placement.page = static_cast<uint32_t>(page);
  placement.selected = page == m_tabs.GetCurSel() ? 1 : 0;
  FillFromWindow(window, placement);
  placement.holderStyle = m_holder->GetStyle();
  placement.holderWinRect = m_holder->TabsRect();
  if (DockSite* holderSite = m_holder->Site()) {
    // The holder's own record has to be brought up to date first, since the lines below copy from
    // it.
    holderSite->UpdatePlacement(m_holder, index);
    if (const DockPlacement* own = m_holder->GetPlacement(index)) {
      placement.winRect = own->winRect;
      placement.dockFlags = own->dockFlags;
      // Row values mean something just for a holder in one of the stations, so a floating holder
      // leaves them at their defaults.
      if (own->dockFlags & kAllSides) {
        placement.rowId = own->rowId;
        placement.row = own->row;
      }
    }
  }
  window->SetPlacement(index, placement);
}

Status DockStationPage::Show(PDockWin* window, BOOL show) {
  if (!show) {
    // Has to come before RemovePage: UpdatePlacement reads the tab index and stores nothing once
    // the tab is gone.
    UpdatePlacement(window, 0);
    if (!Hosts(window)) return kStatusFailed;
    const int selected = m_tabs.GetCurSel();
    const int removed = m_tabs.FindPage(window);
    m_tabs.RemovePage(window, FALSE);
    const int count = m_tabs.GetCount();
    if (count > 0) {
      // Removing a tab before the selected one moves the selection down by one. With three tabs
      // and the last selected, removing tab 0 gives 1, which is the same page. Removing the
      // selected last tab gives 2, which the clamp turns into 1.
      int next = removed >= 0 && removed < selected ? selected - 1 : selected;
      m_tabs.Select(std::clamp(next, 0, count - 1));
    }
    SetWindowPos(window->GetHandle(), HWND(), 0, 0, 0, 0, kHideInPlace);
    // A holder without tabs has nothing to show and is hidden too. The page stays hosted, so a
    // later Show finds it here and brings the holder back.
    if (count == 0) m_holder->ShowInSite(FALSE);
    window->SetShownFlag(FALSE);
    Relayout();
    SetHolderTitle();
    return 0;
  }
  const DockPlacement* record = window->GetPlacement(0);
  const DockPlacement placement = record ? *record : DockPlacement::Make(PlacementKind::Page);
  // The first page to return to an empty holder brings back the holder's style and tab rectangle
  // from its own record. Later pages leave them alone.
  if (m_tabs.GetCount() == 0) {
    m_holder->SetStyle(placement.holderStyle, FALSE);
    m_holder->SetTabsRect(placement.holderWinRect);
  }
  int index = static_cast<int>(placement.page);
  bool passed = false;
  // A window that is not hosted yet goes before the first hosted one with a higher stored page
  // number. If it was stored as page 1 and the hosted ones as 0 and 3, it gets index 1.
  for (int32_t i = 0; i < HostedCount(); ++i) {
    PDockWin* other = HostedAt(i);
    if (other == window) {
      passed = true;
      continue;
    }
    const DockPlacement* otherRecord = other->GetPlacement(0);
    if (otherRecord && otherRecord->isPage && otherRecord->page > placement.page) {
      index = passed ? i - 1 : i;
      break;
    }
  }
  if (Hosts(window)) {
    window->SetShownFlag(TRUE);
  } else {
    // The stored page number may exceed the number of windows hosted now, and inserting beyond the
    // end of the list is not allowed.
    index = std::clamp(index, 0, HostedCount());
    InsertHosted(window, index);
    SetParent(window->GetHandle(), GetHandle());
  }
  if (!m_holder->IsShown() || !IsWindowVisible(m_holder->GetHandle())) {
    SetHolderTitle();
    m_holder->ShowInSite(TRUE);
  }
  if (m_tabs.FindPage(window) < 0) {
    // The tabs keep the order of the hosted windows that have one.
    int tab = 0;
    // Counts the windows before this one that have a tab. With A, B and C hosted and B hidden, C
    // gets tab 1.
    for (int32_t i = 0; i < HostedCount() && HostedAt(i) != window; ++i) {
      if (m_tabs.FindPage(HostedAt(i)) >= 0) ++tab;
    }
    AddTab(window, tab);
    Relayout();
  }
  m_tabs.Select(m_tabs.FindPage(window));
  Relayout();
  SetHolderTitle();
  return 0;
}

// A whole holder is merged by lending its pages: they get tabs, site and parent here, but stay in
// the hosted list of their own holder. Detach relies on that list to tell which pages to give
// back. A single window simply becomes the last tab and is selected.
void DockStationPage::Attach(PDockWin* window) {
  if (auto* other = dynamic_cast<PageHld*>(window)) {
    // Kept so that Detach can select the earlier tab again when the merged holder leaves.
    m_mergeSelection = m_tabs.GetCurSel();
    DockStationPage& from = other->PageSite();
    const int selected = from.Tabs().GetCurSel();
    // Read before the tabs are added. With three tabs here and the second page selected in the
    // other holder, the selection becomes 3 + 1 = 4.
    int firstLent = m_tabs.GetCount();
    for (int32_t i = 0; i < from.HostedCount(); ++i) {
      PDockWin* page = from.HostedAt(i);
      if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetLent(true);
      AddHosted(page);
      page->SetSite(this);
      SetParent(page->GetHandle(), GetHandle());
      AddTab(page, -1);
    }
    Relayout();
    m_tabs.Select(firstLent + (selected >= 0 ? selected : 0));
  } else {
    AddHosted(window);
    AddTab(window, -1);
    SetParent(window->GetHandle(), GetHandle());
    Relayout();
    m_tabs.Select(m_tabs.GetCount() - 1);
  }
  NotifySiteChanged(window, TRUE);
  SetHolderTitle();
}

// Taking out a holder sends its lent pages home. Taking out a single tool window gives it a new
// floating holder, sized and placed so that it appears under the pointer.
Status DockStationPage::Detach(PDockWin* window, const POINT* point, const DockAnchor* anchor) {
  if (auto* other = dynamic_cast<PageHld*>(window)) {
    DockStationPage& home = other->PageSite();
    // Runs from the end because RemoveHosted shortens the list during the loop.
    for (int32_t i = HostedCount() - 1; i >= 0; --i) {
      auto* tool = dynamic_cast<DockToolWin*>(HostedAt(i));
      // A page goes back if it is marked as lent and its home site still lists it, so pages that
      // belong here are left alone.
      if (!tool || !tool->IsLent() || !home.Hosts(tool)) continue;
      m_tabs.RemovePage(tool, FALSE);
      RemoveHosted(tool);
      tool->SetLent(false);
      tool->SetSite(&home);
      SetParent(tool->GetHandle(), home.GetHandle());
    }
    Relayout();
    m_tabs.Select(m_mergeSelection);
    home.Relayout();
    home.SetHolderTitle();
    SetHolderTitle();
    NotifySiteChanged(window, FALSE);
    return 0;
  }
  if (!Hosts(window)) return 0;
  // Taken before the tab is removed, since the count tells afterwards no longer whether this was
  // the last page.
  const bool lastPage = m_tabs.GetCount() <= 1;
  RemoveHosted(window);
  m_tabs.RemovePage(window, TRUE);
  MDIFrame* frame = MDIFrame::GetMain();
  if (window->DockKind() == kDockKindTool && frame) {
    auto* holder = dynamic_cast<PageHld*>(frame->CreateFloatFrame(kNewHolderId));
    if (holder) {
      RECT client = window->FloatRect();
      // With TRUE the message works the other way: the page size grows to the tab control size
      // that would hold it. The result is moved to the origin, as its size is what counts.
      SendMessageA(m_tabs.GetHandle(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&client));
      OffsetRect(&client, -client.left, -client.top);
      holder->SetWinRect(client);
      RECT frameRect = client;
      PageHld::FloatFrameRect(&frameRect);
      const int width = frameRect.right - frameRect.left;
      const int height = frameRect.bottom - frameRect.top;
      holder->SetFloatRect(RECT{0, 0, width, height});
      RECT site{};
      ::GetWindowRect(GetHandle(), &site);
      const POINT at = point ? *point : POINT{site.left, site.top};
      const DockAnchor grab = anchor ? *anchor : DockAnchor{};
      // Keeps the pointer at the same fraction of the width. With the pointer at 500, a site 200
      // wide and a fraction of 0.25, the left edge is 500 - 50 = 450. Without an anchor the corner
      // goes to the point itself.
      const int left = at.x - static_cast<int>((site.right - site.left) * grab.x);
      const int top = at.y - static_cast<int>((site.bottom - site.top) * grab.y);
      DockPlacement placement = DockPlacement::Make(PlacementKind::Float);
      placement.winRect = RECT{left, top, left + width, top + height};
      placement.allowedSites = window->GetAllowedSites();
      holder->CreateWithRecord(placement, 0, kSiteFloating, window->GetAllowedSites(), TitleOf(window), TRUE);
          holder->AddPage(window, -1, TRUE);
          frame->SetDragWindow(holder);
      holder->PageSite().SetHolderTitle();
    }
    Relayout();
    NotifySiteChanged(window, FALSE);
    // The emptied holder goes last, and no member of this site is touched after the call.
    if (lastPage) frame->DestroyFloatFrame(m_holder);
    return kStatusFailed;
  }
  NotifySiteChanged(window, FALSE);
  return 0;
}

// The coordinates are not used, because a page has one possible place. A merged holder covers the
// whole client area, and a page gets what the tabs leave free.
Status DockStationPage::PlaceAt(PDockWin* window, int, int, int, int) {
  RECT rect{};
  if (window->DockKind() == kDockKindPageHolder) {
    if (!window->IsShown()) return 0;
    ::GetClientRect(GetHandle(), &rect);
  } else {
    rect = PageRect();
  }
  SetWindowPos(window->GetHandle(), HWND(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// A drop is accepted if the strip can hold the tabs, the new ones included, at icon width. With
// icons of 16, a spacing of 3 and the gap of 4, a tab needs 23 pixels, so three tabs and a holder
// of two pages need 115, plus that holder's extra width. Without an image list there is no limit,
// and the holder cannot be dropped into itself.
BOOL DockStationPage::AcceptsDrop(PDockWin* window, int, int) {
  if (window == m_holder) return FALSE;
  const HIMAGELIST images = PageHld::PageImages();
  if (!images) return TRUE;
  RECT rect{};
  m_holder->PDockWin::GetClientRect(&rect);
  SendMessageA(m_tabs.GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  auto* other = dynamic_cast<PageHld*>(window);
  const int adding = other ? other->GetPageCount() : 1;
  const int perTab = PageHld::PageIconSize().cx + m_tabs.GetTabSpacing() + kTabGap;
  const int extra = other ? other->MenuModeExtraWidth() : 0;
  return (rect.right - rect.left) >= perTab * (m_tabs.GetCount() + adding) + extra ? TRUE : FALSE;
}

// Gives the tabs one common width and cuts the titles to it. For 300 pixels, icons of 16, a
// spacing of 3 and four tabs, the width is (300 - 32 - 12) / 4 = 64, which leaves 64 - 16 - 6 = 42
// for text. The titles are read afresh from the windows, so a wider strip brings the full text
// back.
void DockStationPage::LayoutTabs(const RECT& rect) {
  const int count = m_tabs.GetCount();
  // Also protects the division by the tab count below.
  if (count == 0) return;
  const HWND tabs = m_tabs.GetHandle();
  const HDC dc = GetDC(tabs);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const SIZE icon = PageHld::PageIconSize();
  const int spacing = m_tabs.GetTabSpacing();
  int width = ((rect.right - rect.left) - 2 * icon.cx - spacing * count) / count;
  // However many tabs there are, the icon keeps its room; the text is then cut down to the
  // ellipsis.
  if (width < icon.cx) width = icon.cx;
  bool shortened = false;
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    String shown;
    const String title = TitleOf(m_tabs.GetPage(i));
    if (ShortenToWidth(dc, title, width - icon.cx - kTextGap, &shown)) shortened = true;
    widest = std::max(widest, static_cast<int>(TextSize(dc, shown).cx));
    m_tabs.SetText(i, shown, FALSE);
  }
  // When no title was cut, the tabs shrink to the widest one instead of filling the strip: a
  // widest text of 20 gives 20 + 32 + 8 = 60 in place of 64.
  if (!shortened && widest >= 1) width = std::min(width, widest + 2 * icon.cx + 8);
  SelectObject(dc, previous);
  ReleaseDC(tabs, dc);
  const int height = std::max(static_cast<int>(metrics.tmHeight), static_cast<int>(icon.cy)) + 7;
  SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(width, height));
}

// Places the tab control first and then gives the pages the area it leaves, in one deferred batch
// that shows the selected page and hides the others.
void DockStationPage::LayoutPages(const RECT& rect) {
  RECT strip = rect;
  // Leaves a band free at the top, which the erase handler in WindowProc fills.
  if (m_tabs.IsMenuMode()) strip.top += kMenuModeBand;
  SetWindowPos(m_tabs.GetHandle(), HWND(), strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  RECT display = strip;
  SendMessageA(m_tabs.GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  // In menu mode no index matches -1, so no page is shown inside the holder; pages appear as
  // popups instead.
  const int selected = m_tabs.IsMenuMode() ? -1 : m_tabs.GetCurSel();
  const int count = m_tabs.GetCount();
  HDWP positions = BeginDeferWindowPos(count > 0 ? count : 1);
  for (int i = 0; i < count && positions; ++i) {
    PDockWin* page = m_tabs.GetPage(i);
    // Windows of the page holder kind are left out, because PlaceAt gives them the whole client
    // area.
    if (page->DockKind() == kDockKindPageHolder) continue;
    positions = DeferWindowPos(positions, page->GetHandle(), HWND(), display.left, display.top,
                               display.right - display.left, display.bottom - display.top,
                               SWP_NOZORDER | SWP_NOACTIVATE | (i == selected ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if (positions) EndDeferWindowPos(positions);
  RedrawWindow(GetHandle(), nullptr, HRGN(), kRedrawNow);
}

void DockStationPage::Relayout() {
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  // The tabs come first because their height decides how much room TCM_ADJUSTRECT leaves for the
  // pages.
  LayoutTabs(client);
  LayoutPages(client);
}

// In menu mode no single page stands for the holder, so the titles are joined, as in "A/B".
// Otherwise the selected page gives its title, and without a selection the title becomes empty.
void DockStationPage::SetHolderTitle() {
  String title;
  if (m_holder->IsPageMenuMode()) {
    for (int i = 0; i < m_tabs.GetCount(); ++i) {
      if (i) title += "/";
      title += TitleOf(m_tabs.GetPage(i));
    }
    if (m_tabs.GetCount() == 0) title.LoadString(kNoPagesTitle);
  } else if (PDockWin* page = m_tabs.GetPage(m_tabs.GetCurSel())) {
    title = TitleOf(page);
  }
  SetWindowTextA(m_holder->GetHandle(), title.c_str());
}

void DockStationPage::OnSelChange() {
  SetHolderTitle();
  RECT client{};
  ::GetClientRect(GetHandle(), &client);
  LayoutPages(client);
  if (PDockWin* page = m_tabs.GetPage(m_tabs.GetCurSel())) {
    SetWindowPos(page->GetHandle(), HWND(), 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Shows the full title, which the tab itself may have cut. The tab is found from the cursor
// position, and a point off the tabs gives an empty tip.
BOOL DockStationPage::OnToolTipText(NMHDR* header) {
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
  POINT cursor{};
  GetCursorPos(&cursor);
  TCHITTESTINFO hit{};
  hit.pt = cursor;
  ScreenToClient(m_tabs.GetHandle(), &hit.pt);
  const int index = static_cast<int>(SendMessageA(m_tabs.GetHandle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  const PDockWin* page = m_tabs.GetPage(index);
  std::snprintf(info->szText, kTipLength, "%s", page ? TitleOf(page).c_str() : "");
  info->lpszText = info->szText;
  SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

LRESULT DockStationPage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TCN_SELCHANGING) {
        // The outgoing page is hidden while it is still the current selection; after the change
        // its index could no longer be asked for. Returning 0 lets the change go ahead.
        if (PDockWin* page = m_tabs.GetPage(m_tabs.GetCurSel())) {
          SetWindowPos(page->GetHandle(), HWND(), 0, 0, 0, 0, kHideInPlace);
        }
        return 0;
      }
      if (header->code == TCN_SELCHANGE) {
        if (m_tabs.IsMenuMode()) {
          // Posted rather than called, so the tab control can finish its notification before
          // ShowPageMenu starts a nested loop. The 1 matters, as OnPageMenuNotice ignores a zero
          // wParam.
          PostMessageA(window, kMsgPageMenu, 1, 0);
        } else {
          OnSelChange();
        }
        return 0;
      }
      if (header->code == TTN_NEEDTEXTA) return OnToolTipText(header);
      break;
    }
    case WM_SIZE:
      Relayout();
      return 0;
    case kMsgPageMenu:
      OnPageMenuNotice(wParam);
      return 0;
    case kMsgDragHolderAway:
      DragHolderAway(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_ERASEBKGND:
      if (m_tabs.IsMenuMode()) {
        RECT band{};
        ::GetClientRect(window, &band);
        band.bottom = band.top + kMenuModeBand;
        FillRect(HDC(static_cast<uint32_t>(wParam)), &band, GetSysColorBrush(COLOR_3DFACE));
      }
      return 1;
    default:
      break;
  }
  return DockSite::WindowProc(window, message, wParam, lParam);
}

void DockStationPage::OnPageMenuNotice(WPARAM wParam) {
  if (!wParam) return;
  // A press on the tab of the open popup clears m_armed in FilterPopup. The notice that follows
  // then merely arms the site again, so a click on the open tab closes the popup instead of
  // opening it anew.
  if (!m_armed) {
    m_armed = 1;
    m_tabs.Select(-1);
    SetHolderTitle();
    return;
  }
  int index = static_cast<int>(SendMessageA(m_tabs.GetHandle(), TCM_GETCURFOCUS, 0, 0));
  if (index < 0) index = static_cast<int>(SendMessageA(m_tabs.GetHandle(), TCM_GETCURSEL, 0, 0));
  PDockWin* page = m_tabs.GetPage(index);
  if (!page) return;
  RECT tab{};
  SendMessageA(m_tabs.GetHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
  MapWindowPoints(m_tabs.GetHandle(), HWND(), reinterpret_cast<POINT*>(&tab), 2);
  ShowPageMenu(page, tab);
}

// Turns the page into a top-level popup, runs a nested message loop until the filter ends it, and
// then makes the page a child of this site again. The call returns after the popup has closed, and
// a second one returns at once while a popup is open.
void DockStationPage::ShowPageMenu(PDockWin* page, const RECT& tab) {
  Application* application = Application::Get();
  if (!application || g_popupSite) return;
  // The window is sized from the page's float size, with room for the gripper on the right and the
  // popup's frame around both.
  RECT size = page->FloatRect();
  size.right += kPopupGripper;
  AdjustWindowRectEx(&size, kPopupStyle, FALSE, 0);
  const int w = size.right - size.left;
  const int h = size.bottom - size.top;
  const HWND window = page->GetHandle();
  SetWindowPos(window, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetMenuMode(m_holder);
  // The parent is cleared before WS_POPUP is set. On the way back the child style is set before
  // SetParent, which is the order Windows asks for in both directions.
  SetParent(window, HWND());
  SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(kPopupStyle));
  SetWindowLongPtrA(window, GWL_EXSTYLE, 0);
  RECT work{};
  WorkAreaFor(tab, &work);
  int x = tab.left;
  int y = tab.bottom;
  // The popup opens below the tab, above it if there is no room, and otherwise to its right at the
  // bottom of the work area. With a tab from 700 to 720, a height of 200 and a work area ending at
  // 768, 920 is too low, so y becomes 700 - 200 = 500.
  if (y + h > work.bottom) {
    y = tab.top - h;
    if (y < work.top) {
      y = work.bottom - h;
      x = tab.right;
    }
  }
  // With the tab's left edge at 900, a width of 200 and a work area from 0 to 1024, the popup
  // would end at 1100, so x becomes 1024 - 200 = 824.
  if (tab.left + w > work.right) x = x - w < work.left ? work.left : work.right - w;
  if (tab.left < work.left) x = work.left;
  // The rules can leave it past the right edge; it stays on the work area.
  if (x + w > work.right) x = work.right - w;
  if (x < work.left) x = work.left;
  // Floating holders are on top, so their popup must be as well.
  const HWND order = m_holder->GetSiteKind() == kSiteFloating ? HWND_TOPMOST : HWND_NOTOPMOST;
  SetWindowPos(window, order, x, y, w, h, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  // The popup state has to be complete before the loop starts, because FilterPopup reads m_popup
  // from the first message on.
  g_popupSite = this;
  m_popup = page;
  m_hasStoredMessage = false;
  m_inactiveSinceOpen = false;
  m_tornOff = false;
  application->MessageLoop(&DockStationPage::PopupFilter, this);
  // A page torn off the popup lives in a holder of its own now.
  if (IsWindow(window) && !m_tornOff) {
    SetWindowPos(window, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD style = 0;
    DWORD exStyle = 0;
    GetHostedStyles(page, &style, &exStyle);
    // SetWindowLongPtrA alone does not refresh the frame; the SWP_FRAMECHANGED call below makes
    // the restored styles take effect.
    SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    SetParent(window, GetHandle());
    SetWindowPos(window, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // With no tab selected, a click on the same tab counts as a change again. The tab control sends
  // no TCN_SELCHANGE for a tab that is already selected.
  m_tabs.Select(-1);
  if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetMenuMode(nullptr);
  g_popupSite = nullptr;
  m_popup = nullptr;
  SetHolderTitle();
  // The message that closed the popup is delivered now that the page is back in place and
  // g_popupSite is free, so the same click can open another popup. The flag is cleared first,
  // because the dispatch may lead back into this method.
  if (m_hasStoredMessage) {
    m_hasStoredMessage = false;
    TranslateMessage(&m_storedMessage);
    DispatchMessageA(&m_storedMessage);
  }
}

void DockStationPage::TearOffPopup(POINT screen) {
  PDockWin* page = m_popup;
  const HWND window = page->GetHandle();
  // Set before the drag starts, so that ShowPageMenu does not pull the page back into this site
  // when its loop ends.
  m_tornOff = true;
  POINT inPage = screen;
  ScreenToClient(window, &inPage);
  page->BeginDrag(inPage, GetModifierFlags(), TRUE);
  // Two pixels on is past the drag's threshold, so the page leaves at once.
  if (MDIFrame* frame = MDIFrame::GetMain()) {
    POINT inFrame{screen.x + 2, screen.y};
    ScreenToClient(frame->GetHandle(), &inFrame);
    SendMessageA(frame->GetHandle(), WM_MOUSEMOVE, GetModifierFlags(), MAKELPARAM(inFrame.x, inFrame.y));
  }
  if (auto* tool = dynamic_cast<DockToolWin*>(page)) tool->SetMenuMode(nullptr);
  SetWindowPos(window, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs from a posted message, and returns while m_popup is still set. The holder leaves menu mode,
// gets the height of its tab rectangle back, and is then dragged as a whole.
void DockStationPage::DragHolderAway(POINT point) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame || !m_holder->IsPageMenuMode() || m_popup) return;
  const HWND holder = m_holder->GetHandle();
  m_holder->SetStyle(0, FALSE);
  RECT window{};
  GetWindowRect(holder, &window);
  const RECT& tabs = m_holder->TabsRect();
  SetWindowPos(holder, HWND(), 0, 0, window.right - window.left, tabs.bottom - tabs.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  SetHolderTitle();
  POINT inHolder = point;
  // Converted after the resize, so the grab point fits the holder's new frame.
  MapWindowPoints(GetHandle(), holder, &inHolder, 1);
  m_holder->BeginDrag(inHolder, 0, TRUE);
  POINT inFrame = point;
  MapWindowPoints(GetHandle(), frame->GetHandle(), &inFrame, 1);
  frame->DockDragged(inFrame.x, inFrame.y, 0);
}

// Hides the popup of whichever site has one open. It does not end the loop itself: when the queue
// runs empty, FilterPopup finds the window hidden and closes.
void DockStationPage::EndPageMenuMode() {
  DockStationPage* site = g_popupSite;
  if (!site || !site->m_popup) return;
  site->m_tabs.Select(-1);
  SetWindowPos(site->m_popup->GetHandle(), HWND(), 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  site->SetHolderTitle();
}

// True for points over the popup, over no window, or over a window that belongs neither to the
// main frame nor to a dock window or tab control. The popup is tested first, because it is a dock
// window itself and would otherwise be caught by the later test.
bool DockStationPage::IsOffTabs(POINT screen) const {
  const HWND under = WindowFromPoint(screen);
  if (!under || IsWithin(under, m_popup->GetHandle())) return true;
  if (IsWithin(under, m_tabs.GetHandle())) return false;
  MDIFrame* frame = MDIFrame::GetMain();
  if (frame && IsWithin(under, frame->GetHandle())) return false;
  if (PDockWin::FromWindow(under) || HasClass(under, kClassName) || HasClass(under, "SysTabControl32")) return false;
  return true;
}

bool DockStationPage::IsOverOpenTab(POINT screen) const {
  const int index = m_tabs.FindPage(m_popup);
  RECT tab{};
  SendMessageA(m_tabs.GetHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
  MapWindowPoints(m_tabs.GetHandle(), HWND(), reinterpret_cast<POINT*>(&tab), 2);
  // If the page has no tab, the index is -1 and the answer is false, whatever the rectangle holds.
  return index >= 0 && PtInRect(&tab, screen);
}

// Hides the popup and returns FALSE, so the filter can pass the result straight on. With store
// set, the message is copied for ShowPageMenu to replay; callers ask for that at the dispatch
// stage.
BOOL DockStationPage::ClosePopup(const MSG* message, bool store) {
  if (store) {
    m_storedMessage = *message;
    m_hasStoredMessage = true;
  }
  SetWindowPos(m_popup->GetHandle(), HWND(), 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return FALSE;
}

BOOL DockStationPage::PopupFilter(MSG* message, uint32_t stage, void* parameter) {
  return static_cast<DockStationPage*>(parameter)->FilterPopup(message, stage);
}

// Called for the stages of the nested loop. TRUE lets the popup live on, while FALSE comes with a
// closed popup, a torn-off page or a disabled frame.
BOOL DockStationPage::FilterPopup(MSG* message, uint32_t stage) {
  MDIFrame* frame = MDIFrame::GetMain();
  // Once a drag is under way the popup has no further use, whatever the message is.
  if (frame && frame->GetDragState()) return ClosePopup(message, false);
  const HWND popup = m_popup->GetHandle();
  switch (stage) {
    case kStageAccelerator:
    case kStageMdiSysKeys:
      return ClosePopup(message, false);
    case kStageShortcut:
      return TRUE;
    case kStageQueueEmpty:
      return IsWindowVisible(popup) ? TRUE : ClosePopup(message, false);
    default:
      break;
  }
  const bool dispatching = stage == kStageDispatch;
  if (dispatching && m_inactiveSinceOpen) return ClosePopup(message, true);
  const UINT kind = message->message;
  if (kind == WM_MOUSEMOVE) return TRUE;
  // Client points come in client coordinates, non-client points on the screen.
  POINT screen{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
  if (IsButtonPress(kind)) {
    ClientToScreen(message->hwnd, &screen);
    if (!dispatching && frame && !IsWindowEnabled(frame->GetHandle())) return FALSE;
    if (IsOffTabs(screen)) return TRUE;
    if (kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_MBUTTONDOWN) {
      // Remembers whether the press hit the tab of the open popup, which OnPageMenuNotice needs to
      // know when the tab control reports the click.
      m_armed = IsOverOpenTab(screen) ? 0 : 1;
    }
    return ClosePopup(message, dispatching);
  }
  if (kind == WM_ENTERSIZEMOVE) return ClosePopup(message, dispatching);
  if (IsNcPress(kind)) {
    if (!dispatching && frame && !IsWindowEnabled(frame->GetHandle())) return FALSE;
    if (!IsOffTabs(screen)) return ClosePopup(message, dispatching);
    // HTCAPTION is 2, so hits on nothing, the client area or the caption pass. Higher codes, such
    // as the sizing borders or the close button, close the popup and are replayed.
    if (dispatching) return message->wParam <= HTCAPTION ? TRUE : ClosePopup(message, true);
    if (message->hwnd != popup) return TRUE;
    if (kind != WM_NCLBUTTONDOWN) return ClosePopup(message, false);
    // A left press on a one-page popup's frame drags the whole holder away.
    if (m_tabs.GetCount() < 2) {
      POINT client = screen;
      ScreenToClient(GetHandle(), &client);
      // Posted so that the popup can close first; DragHolderAway does nothing while m_popup is
      // set.
      PostMessageA(GetHandle(), kMsgDragHolderAway, 0, MAKELPARAM(client.x, client.y));
      return ClosePopup(message, false);
    }
    // With several pages the pressed one leaves alone, and the holder keeps the rest.
    TearOffPopup(screen);
    return FALSE;
  }
  if (dispatching) {
    // Losing activation closes the popup, as a menu would, and the message is kept for replay.
    // Loss of focus counts when the window losing it lies outside the popup.
    if (kind == WM_ACTIVATE) return LOWORD(message->wParam) == WA_INACTIVE ? ClosePopup(message, true) : TRUE;
    if (kind == WM_KILLFOCUS) return IsWithin(message->hwnd, popup) ? TRUE : ClosePopup(message, true);
    return TRUE;
  }
  // Before the dispatch stage, any other message for a window outside the popup closes it without
  // being kept.
  return IsWithin(message->hwnd, popup) ? TRUE : ClosePopup(message, false);
}

