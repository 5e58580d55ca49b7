// The frame's side of docking: its stations and floating site, the lists of
// dock windows and floating frames, the dock-window menus and the drag that
// moves a dock window between sites.
#include "framework/core/app/Application.h"
#include "framework/core/menus/MenuWalker.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"
#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace {

constexpr const char* kSiteClasses[] = {"Pavix.DockStationFrame", "PDOCKSTATIONPAGE"};
constexpr UINT kCursorArrowId = 32512;
// The band is half-open: with the press at x = 100, moves from 98 to 101 still count as a click,
// and 97 or 102 starts the drag.
constexpr int32_t kDragSlop = 2;
constexpr uint32_t kDragKeys = MK_SHIFT | MK_CONTROL;
// m_dragState runs from 0 (idle) to 1 in BeginDockDrag, to 3 in OnDragMove once the pointer leaves
// the slop or a drag key is down, and back to 0 in EndDockDrag.
constexpr int32_t kDragPressed = 1;
constexpr int32_t kDragging = 3;
// The station order of the side-index fields.
constexpr uint32_t kSideOfField[4] = {kSiteTop, kSiteBottom, kSiteLeft, kSiteRight};
constexpr int kMenuTitleLength = 260;

// Expects a single side bit; a combined mask matches no entry and gives -1. CreateDockSites
// indexes m_sideIndex with the result unchecked, which holds because it passes one of the four
// sides at a time.
int FieldOfSide(uint32_t side) {
  for (int field = 0; field < 4; ++field) {
    if (kSideOfField[field] == side) return field;
  }
  return -1;
}

bool ControlHeld(uint32_t keyFlags) { return (keyFlags & MK_CONTROL) != 0; }

bool IsOver(IDockSite* site, POINT screenPoint) {
  RECT rect{};
  site->GetDropRect(&rect);
  return PtInRect(&rect, screenPoint) != FALSE;
}

bool IsVisible(IDockSite* site) { return IsWindowVisible(site->GetWindow()) != FALSE; }

LPARAM ClientSizeOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top));
}

}  // namespace

// The docking factory must be set beforehand, or no site is created although the status stays 0. A
// failed registration skips the remaining class and the sites, but the placements are still
// loaded.
Status MDIFrame::CreateDocking(IDockPlacement* placement) {
  m_placement = placement;
  Status status = 0;
  for (const char* name : kSiteClasses) {
    if (!status) {
      status = RegisterWindowClass(name, CS_DBLCLKS, COLOR_BTNFACE, 0, kCursorArrowId, 0, &Window::CommonWndProc);
    }
  }
  if (!status) CreateDockSites(kAllSides);
  if (m_placement) m_placement->LoadAll(AppModule::Get() ? AppModule::Get()->GetRegistryKey().c_str() : "");
  return status;
}

void MDIFrame::CreateDockSites(uint32_t sideMask) {
  // Any listed site turns the call into a no-op, so the stations can't be created twice and come
  // ahead of every site added later.
  if (!m_dockingFactory || m_sites.GetCount() != 0) return;
  for (const uint32_t side : {kSiteLeft, kSiteRight, kSiteTop, kSiteBottom}) {
    if (!(sideMask & side)) continue;
    IDockSite* station = m_dockingFactory->CreateStation(side);
    if (!station) continue;
    // The count before Add is the slot the station is about to take. If all four are created,
    // left, right, top and bottom get 0, 1, 2 and 3, so m_sideIndex, ordered top, bottom, left,
    // right, becomes {2, 3, 0, 1}.
    m_sideIndex[FieldOfSide(side)] = m_sites.GetCount();
    m_sites.Add(station);
    station->CreateSite(GetHandle());
  }
  // The floating site doesn't depend on sideMask and follows the stations, at index 4 when all
  // four exist.
  if (IDockSite* floating = m_dockingFactory->CreateFloatSite()) {
    m_floatIndex = m_sites.GetCount();
    m_sites.Add(floating);
    floating->CreateSite(GetHandle());
  }
}

void MDIFrame::FreeDocking() {
  if (m_placement) m_placement->SaveAll(AppModule::Get() ? AppModule::Get()->GetRegistryKey().c_str() : "");
  for (const char* name : kSiteClasses) {
    UnregisterWindowClass(name);
  }
}

void MDIFrame::RemoveSite(IDockSite* site) {
  const int32_t index = m_sites.IndexOf(site);
  if (index >= 0) m_sites.RemoveAt(index, 1);
}

int32_t MDIFrame::GetSiteIndex(uint32_t side) const {
  if (side == kSiteFloating) return m_floatIndex;
  const int field = FieldOfSide(side);
  return field >= 0 ? m_sideIndex[field] : -1;
}

// Callers get null both for a side that was never created (-1) and for a stored index past the end
// of the list.
IDockSite* MDIFrame::SiteOfSide(uint32_t side) const {
  const int32_t index = GetSiteIndex(side);
  return index >= 0 && index < m_sites.GetCount() ? m_sites.GetAt(index) : nullptr;
}

Status MDIFrame::RemoveDockWin(IDockWin* window) {
  const int32_t index = m_dockWins.IndexOf(window);
  if (index < 0) return kStatusFailed;
  m_dockWins.RemoveAt(index, 1);
  // A window that goes away in mid-drag must not be reached by later mouse messages; with the
  // pointer null, OnDragMouse passes them to DefaultProc.
  if (m_dragWindow == window) m_dragWindow = nullptr;
  return 0;
}

IDockWin* MDIFrame::NthDockWinOfKind(uint32_t kind, int32_t n) const {
  for (int32_t i = 0; i < m_dockWins.GetCount(); ++i) {
    IDockWin* window = m_dockWins.GetAt(i);
    // The kind is tested first, so n counts down on matching windows alone. In a list of bar,
    // tool, bar, asking for bar number 1 skips the first bar and the tool and returns the third
    // entry.
    if (window->GetDockKind() == kind && n-- == 0) return window;
  }
  return nullptr;
}

IPageHolder* MDIFrame::CreateFloatFrame(uint32_t id) {
  IPageHolder* holder = m_dockingFactory ? m_dockingFactory->CreatePageHolder(id) : nullptr;
  if (!holder) return nullptr;
  m_floatFrames.Add(holder);
  // Listing the holder's page site makes it a drop target for the scans in TrackDropTarget and
  // UpdateNoRoom. DestroyFloatFrame takes it off again and deletes the holder.
  AddSite(holder->GetPageSite());
  return holder;
}

void MDIFrame::DestroyFloatFrame(IPageHolder* holder) {
  const int32_t index = m_floatFrames.IndexOf(holder);
  if (index < 0) return;
  m_floatFrames.RemoveAt(index, 1);
  // The site is asked of the holder, so this must come before the delete. Page sites stand behind
  // the stations and the floating site, so removing one leaves the stored indexes of those valid.
  RemoveSite(holder->GetPageSite());
  if (m_dragWindow == holder) m_dragWindow = nullptr;
  delete holder;
}

Status MDIFrame::FindPageHolder(HWND window, IPageHolder** holder, int32_t* page) const {
  for (int32_t i = 0; i < m_floatFrames.GetCount(); ++i) {
    IPageHolder* candidate = m_floatFrames.GetAt(i);
    const int32_t index = candidate->FindPage(window);
    if (index >= 0) {
      *holder = candidate;
      *page = index;
      return 0;
    }
  }
  *holder = nullptr;
  *page = 0;
  return kStatusFailed;
}

IPageHolder* MDIFrame::FindFloatFrame(uint32_t id) const {
  for (int32_t i = 0; i < m_floatFrames.GetCount(); ++i) {
    if (m_floatFrames.GetAt(i)->GetHolderId() == id) return m_floatFrames.GetAt(i);
  }
  return nullptr;
}

void MDIFrame::RelayoutFloatFrames() {
  for (int32_t i = 0; i < m_floatFrames.GetCount(); ++i) {
    IPageHolder* holder = m_floatFrames.GetAt(i);
    for (int32_t p = 0; p < holder->GetPageCount(); ++p) {
      const HWND page = holder->GetPageAt(p);
      // No window changes size here: each page is sent its present client size again so that it
      // lays out its content anew.
      SendMessageA(page, WM_SIZE, SIZE_RESTORED, ClientSizeOf(page));
    }
  }
}

Status MDIFrame::DockToSide(uint32_t side, IDockWin* window, int x, int y, uint32_t noPlace) {
  // With several bits set the last match in the order left, right, top, bottom wins, so left plus
  // top docks at the top. With none of the four set the window goes to the floating site.
  uint32_t chosen = kSiteFloating;
  for (const uint32_t bit : {kSiteLeft, kSiteRight, kSiteTop, kSiteBottom}) {
    if (side & bit) chosen = bit;
  }
  IDockSite* site = SiteOfSide(chosen);
  if (!site) return kStatusFailed;
  POINT point{x, y};
  ClientToScreen(site->GetWindow(), &point);
  window->MoveToSite(site, point, 0, 0, noPlace, 0);
  return 0;
}

namespace {

// The placeholder's text as the frame's context menu has it.
String PlaceholderText(UINT id) {
  String text;
  const HMENU menu = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(MDIFrame::kClientMenu));
  if (!menu) return text;
  char buffer[kMenuTitleLength + 1] = {};
  // The result is the number of characters copied; 0 covers a missing item too, and the text then
  // stays empty.
  if (GetMenuStringA(menu, id, buffer, sizeof(buffer), MF_BYCOMMAND) > 0) text = buffer;
  DestroyMenu(menu);
  return text;
}

}  // namespace

// Numbers the windows of one kind consecutively in list order, the same count NthDockWinOfKind
// uses to turn a command back into a window: the third bar gets 28028, and OnDockWinCommand looks
// up number 2. The menu must therefore be refilled after m_dockWins changes, or its ids name other
// windows.
void MDIFrame::FillDockWinMenu(HMENU popup, uint32_t kind) {
  while (GetMenuItemCount(popup) > 0) {
    DeleteMenu(popup, 0, MF_BYPOSITION);
  }
  const UINT first = kind == kDockKindBar ? kCmdDockWinFirst : kCmdPageWinFirst;
  const UINT last = kind == kDockKindBar ? kCmdDockWinLast : kCmdPageWinLast;
  UINT id = first;
  // The id limit leaves room for 101 bars (28026 to 28126) and 100 windows of the other kind
  // (28127 to 28226); any further ones get no item.
  for (int32_t i = 0; i < m_dockWins.GetCount() && id <= last; ++i) {
    IDockWin* window = m_dockWins.GetAt(i);
    if (window->GetDockKind() != kind) continue;
    String title;
    window->GetTitle(title);
    if (title.GetLength() > kMenuTitleLength) title = title.Left(kMenuTitleLength);
    AppendMenuA(popup, MF_STRING | (window->IsShown() ? MF_CHECKED : MF_UNCHECKED), id++, title.c_str());
  }
  // An empty list keeps its placeholder, greyed, so the popup is found
  // again once a window of the kind exists.
  if (id == first) AppendMenuA(popup, MF_STRING | MF_GRAYED, first, PlaceholderText(first).c_str());
  Application* application = Application::Get();
  if (IShortcutTranslator* shortcuts = application ? application->GetShortcuts() : nullptr) {
    // Runs last because the shortcuts are added to items that must already be in the popup.
    shortcuts->AnnotateMenu(popup);
  }
}

// Each popup is recognised by the first id of its range, wherever it sits in the menu tree. A menu
// with just one of the two popups, or neither, is accepted.
void MDIFrame::FillDockWinMenus(HMENU menu) {
  const MenuWalker walker(menu);
  MENUITEMINFOA item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID;
  item.wID = kCmdDockWinFirst;
  const HMENU bars = walker.FindSubmenuOf(item);
  item.wID = kCmdPageWinFirst;
  const HMENU pages = walker.FindSubmenuOf(item);
  if (bars) FillDockWinMenu(bars, kDockKindBar);
  if (pages) FillDockWinMenu(pages, kDockKindTool);
}

Status MDIFrame::OnDockWinCommand(UINT id) {
  IDockWin* window = nullptr;
  if (id >= kCmdDockWinFirst && id <= kCmdDockWinLast) {
    window = NthDockWinOfKind(kDockKindBar, static_cast<int32_t>(id - kCmdDockWinFirst));
  } else if (id >= kCmdPageWinFirst && id <= kCmdPageWinLast) {
    window = NthDockWinOfKind(kDockKindTool, static_cast<int32_t>(id - kCmdPageWinFirst));
  }
  // Null stands for an id outside both ranges and also for one inside a range with no window at
  // that position, such as a stale menu item.
  if (!window) return kStatusFailed;
  window->Show(window->IsShown() ? FALSE : TRUE);
  return 0;
}

void MDIFrame::OnContextMenu(HWND window, WPARAM wParam, LPARAM lParam) {
  const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const HWND under = WindowFromPoint(screen);
  bool ours = false;
  if (under == window) {
    POINT client = screen;
    ScreenToClient(window, &client);
    RECT area{};
    GetClientRect(window, &area);
    ours = PtInRect(&area, client) != FALSE;
  }
  for (int32_t i = 0; i < m_sites.GetCount() && !ours; ++i) {
    // The comparison is exact, so a click on a child window inside a site, such as a docked
    // window, doesn't count as the frame's own.
    ours = m_sites.GetAt(i)->GetWindow() == under;
  }
  // While a window of this thread holds the mouse capture, as during a dock drag, no menu opens.
  if (ours && !GetCapture()) {
    TrackClientMenu(screen);
  } else {
    DefaultProc(window, WM_CONTEXTMENU, wParam, lParam);
  }
}

void MDIFrame::TrackClientMenu(POINT screenPoint) {
  const HMENU menu = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(kClientMenu));
  if (!menu) return;
  const HMENU popup = GetSubMenu(menu, 0);
  if (popup) {
    FillDockWinMenus(popup);
    // TPM_RETURNCMD hands back the chosen id instead of posting WM_COMMAND, and 0 when the menu is
    // dismissed, so the command is run here directly.
    const BOOL chosen = TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screenPoint.x, screenPoint.y, 0,
                                       GetHandle(), nullptr);
    if (chosen) OnDockWinCommand(static_cast<UINT>(chosen));
  }
  // Destroys the popup along with its parent. The menu is loaded afresh for each call, so nothing
  // filled in carries over.
  DestroyMenu(menu);
}

// Starts in the pressed state and moves nothing yet. The capture brings the following mouse
// messages to the frame even outside its window, and the docked windows store their rectangles
// now, before the drag can shift them.
void MDIFrame::BeginDockDrag(IDockWin* window, POINT point) {
  m_dragState = kDragPressed;
  SetCapture(GetHandle());
  for (int32_t s = 0; s < m_sites.GetCount(); ++s) {
    IDockSite* site = m_sites.GetAt(s);
    for (int32_t w = 0; w < site->GetDockWinCount(); ++w) {
      site->GetDockWinAt(w)->RememberRect();
    }
    site->BeginDrag();
  }
  POINT screen = point;
  ClientToScreen(window->GetWindow(), &screen);
  m_dragStart = screen;
  // The start point goes from the window's client area over the screen to the frame's client area,
  // since OnDragMove compares it with mouse messages that arrive in frame coordinates.
  ScreenToClient(GetHandle(), &m_dragStart);
  RECT rect{};
  GetWindowRect(window->GetWindow(), &rect);
  // The grab point is kept as a fraction of the whole window: 50 pixels into a width of 200 gives
  // 0.25. Unlike a pixel offset, it still fits if the window gets another size in a new site.
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A window without width or height is grabbed at its corner.
  m_grabX = width > 0 ? static_cast<double>(screen.x - rect.left) / width : 0.0;
  m_grabY = height > 0 ? static_cast<double>(screen.y - rect.top) / height : 0.0;
  m_dragWindow = window;
  m_dragSiteKind = window->GetSiteKind();
}

void MDIFrame::DockDragged(int x, int y, uint32_t flags) {
  IDockSite* floating = SiteOfSide(kSiteFloating);
  if (!m_dragWindow || !floating) return;
  POINT point{x, y};
  ClientToScreen(GetHandle(), &point);
  m_dragWindow->MoveToSite(floating, point, m_grabX, m_grabY, 0, flags);
}

LRESULT MDIFrame::OnDragMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_dragState && m_dragWindow) {
    if (message == WM_MOUSEMOVE) {
      OnDragMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, static_cast<uint32_t>(wParam));
      return 0;
    }
    if (message == WM_LBUTTONUP) {
      EndDockDrag();
      return 0;
    }
  }
  return DefaultProc(window, message, wParam, lParam);
}

void MDIFrame::OnDragMove(POINT clientPoint, uint32_t keyFlags) {
  if (!m_dragWindow) return;
  if (m_dragState == kDragPressed) {
    const bool inside = clientPoint.x >= m_dragStart.x - kDragSlop && clientPoint.x < m_dragStart.x + kDragSlop &&
                        clientPoint.y >= m_dragStart.y - kDragSlop && clientPoint.y < m_dragStart.y + kDragSlop;
    // Shift or Ctrl starts the drag at once, even without leaving the slop.
    if (inside && !(keyFlags & kDragKeys)) return;
    m_dragState = kDragging;
  }
  POINT screen = clientPoint;
  ClientToScreen(GetHandle(), &screen);
  // Windows sends no WM_SETCURSOR while the mouse is captured, so the frame does the hit test and
  // sends itself the message, with the hit code in the low word and the mouse message in the high
  // word.
  if (GetCapture() == GetHandle()) {
    const LRESULT hit = SendMessageA(GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageA(GetHandle(), WM_SETCURSOR, static_cast<WPARAM>(GetHandle().value),
                 MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
  }
  // Only the last of a run of moves places the window.
  MSG waiting{};
  if (!PeekMessageA(&waiting, HWND(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE | PM_NOYIELD)) {
    TrackDropTarget(screen, keyFlags);
  }
}

// Sets m_noRoom when at least one visible site under the pointer would accept the window's kind
// but none of them has room. One site with room clears it and ends the scan. OnDragCursor turns
// the flag into the "no" cursor and a status text.
void MDIFrame::UpdateNoRoom(POINT screenPoint) {
  m_noRoom = 0;
  if (!m_dragWindow || (GetKeyState(VK_CONTROL) & 0x8000)) return;
  IDockSite* current = m_dragWindow->GetSite();
  auto* holder = dynamic_cast<IPageHolder*>(m_dragWindow);
  // A dragged floating frame carries its own page site along under the pointer; without this
  // exclusion it would be considered as a target for itself.
  IDockSite* ownPages = holder ? holder->GetPageSite() : nullptr;
  for (int32_t i = m_sites.GetCount() - 1; i >= 0; --i) {
    IDockSite* site = m_sites.GetAt(i);
    if (site == current || site == ownPages || !IsVisible(site) || !IsOver(site, screenPoint) ||
        !(site->GetDockStyles() & m_dragWindow->GetAllowedSites())) {
      continue;
    }
    if (site->HasRoom(m_dragWindow, screenPoint)) {
      m_noRoom = 0;
      return;
    }
    m_noRoom = 1;
  }
}

// Ctrl forces the floating site. Otherwise the window's current docked site wins while the pointer
// is over it, then the first suitable site found, and the floating site is the fallback.
void MDIFrame::TrackDropTarget(POINT screenPoint, uint32_t keyFlags) {
  IDockSite* floating = SiteOfSide(kSiteFloating);
  IDockSite* current = m_dragWindow->GetSite();
  const bool control = ControlHeld(keyFlags);
  IDockSite* target = floating;
  // Within its own site the window moves there, so that its row makes room.
  const bool stays = current && current != floating && !control && IsVisible(current) && IsOver(current, screenPoint);
  if (stays) target = current;
  // Scanning from the end tries the page sites of floating frames before the stations, which were
  // added first.
  for (int32_t i = m_sites.GetCount() - 1; i >= 0 && !control && !stays; --i) {
    IDockSite* site = m_sites.GetAt(i);
    if (!site->GetDockStyles()) continue;
    if (IsOver(site, screenPoint) && (site->GetDockStyles() & m_dragWindow->GetAllowedSites()) && IsVisible(site) &&
        site->HasRoom(m_dragWindow, screenPoint)) {
      target = site;
      break;
    }
  }
  if (target) m_dragWindow->MoveToSite(target, screenPoint, m_grabX, m_grabY, 0, keyFlags);
}

// Needs a running drag: m_dragWindow is used without a check when there is room.
BOOL MDIFrame::OnDragCursor() {
  if (m_noRoom) {
    SetCursor(LoadCursorA(HINSTANCE(), IDC_NO));
    String text;
    LoadText(text, kNoRoomText);
    SetStatusText(text.c_str());
  } else {
    SetCursor(LoadCursorA(HINSTANCE(), IDC_ARROW));
    m_dragWindow->ShowDragHint();
  }
  // TRUE marks the cursor message as handled, which keeps default processing from setting another
  // cursor.
  return TRUE;
}

void MDIFrame::EndDockDrag() {
  if (GetCapture() == GetHandle()) ReleaseCapture();
  IDockWin* window = m_dragWindow;
  const int32_t state = m_dragState;
  // The drag fields are cleared before any message or callback below goes out, so code that calls
  // back into the frame finds no drag in progress.
  m_dragState = 0;
  m_dragWindow = nullptr;
  m_noRoom = 0;
  // A press that never became a drag skips all of this; just the capture and the status text are
  // reset.
  if (window && state != kDragPressed) {
    if (auto* holder = dynamic_cast<IPageHolder*>(window)) {
      if (const HWND page = holder->GetCurrentPage()) {
        const LPARAM size = ClientSizeOf(page);
        SendMessageA(page, WM_SIZE, SIZE_RESTORED, size);
        // The values equal SIZE_MINIMIZED (1), SIZE_MAXIMIZED (2) and SIZE_RESTORED (0), so the
        // page can read wParam as in WM_SIZE.
        const WPARAM show = IsIconic(holder->GetWindow()) ? 1 : IsZoomed(holder->GetWindow()) ? 2 : 0;
        SendMessageA(page, MsgPageHolderMoved, show, size);
      }
      if (holder->WantsFrameFocus()) TakeFocus();
    } else {
      SendMessageA(window->GetWindow(), WM_SIZE, SIZE_RESTORED, ClientSizeOf(window->GetWindow()));
    }
    if (IDockSite* site = window->GetSite()) site->EndDrag();
    window->OnDragEnded();
  }
  SetStatusReady();
}
