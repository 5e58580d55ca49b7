/*
 * Runs the main frame window: it lays out dock sites around the client area, routes commands and
 * menu events, closes document windows on request and sends delayed messages by timer. Messages
 * enter through FrameProc, which handles a case itself or lets it fall to DefaultProc. InitFrame
 * registers the frame for toolbar states and loads the recent files; CloseFrame undoes this and
 * takes down sites, client, timers and queued requests before the window. The site list and the
 * indexes into it are shared by layout, activation, hiding and closing.
 */
#include "framework/core/mdi/MDIFrame.h"

#include "framework/core/app/Application.h"
#include "framework/core/base/CommonStrings.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIDoc.h"
#include "platform/mdi.h"
#include "platform/menus.h"
#include "platform/messages.h"

namespace {

// Only the initial room; DeferWindowPos enlarges the structure when more windows come.
constexpr int kLayoutWindows = 6;
constexpr UINT kShownPlacement = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
constexpr UINT kHiddenPlacement = SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
constexpr UINT kRedrawEverything = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
// Delayed messages take timer ids from here on, well clear of the small ids
// frames pick for their own timers.
constexpr UINT_PTR kFirstDelayedTimerId = 0x10000;

uint32_t MaxRecentFiles() {
  AppModule* module = AppModule::Get();
  return module ? module->GetKernelSettings().maxRecentFiles : 4;
}

const char* ApplicationKey() {
  AppModule* module = AppModule::Get();
  return module ? module->GetRegistryKey().c_str() : "";
}

void ClearCurrentModeless() {
  if (Application* application = Application::Get()) {
    application->currentModeless = HWND();
  }
}

// Takes away the part of remaining that rect covers along one whole side.
void SubtractSpanningRect(RECT& remaining, const RECT& rect) {
  // From 0,0,800,600 a bar at 0,0,800,30 leaves 0,30,800,600. A rectangle that spans neither the
  // full width nor the full height takes nothing away.
  const bool fullWidth = rect.left <= remaining.left && rect.right >= remaining.right;
  const bool fullHeight = rect.top <= remaining.top && rect.bottom >= remaining.bottom;
  if (fullWidth && rect.top <= remaining.top && rect.bottom > remaining.top) {
    remaining.top = rect.bottom;
  } else if (fullWidth && rect.bottom >= remaining.bottom && rect.top < remaining.bottom) {
    remaining.bottom = rect.top;
  } else if (fullHeight && rect.left <= remaining.left && rect.right > remaining.left) {
    remaining.left = rect.right;
  } else if (fullHeight && rect.right >= remaining.right && rect.left < remaining.right) {
    remaining.right = rect.left;
  }
  // Keeps the area from turning inside out, so width and height computed from it are not negative.
  if (remaining.bottom < remaining.top) remaining.bottom = remaining.top;
  if (remaining.right < remaining.left) remaining.right = remaining.left;
}

}  // namespace

MDIFrame::MDIFrame() : m_recentFiles(MaxRecentFiles()) {
  // These lists only point at their objects: clearing them deletes nothing, and CloseFrame deletes
  // the side and floating sites itself.
  m_dockWins.SetOwning(false);
  m_sites.SetOwning(false);
  m_toolbars.SetOwning(false);
}

MDIFrame::~MDIFrame() {
  m_documents.ReleaseAll();
  for (int32_t i = 0; i < m_delayed.GetCount(); ++i) {
    // The timers have to go while the window handle is still valid, so before Destroy below.
    if (GetHandle()) KillTimer(GetHandle(), m_delayed.GetAt(i)->timerId);
  }
  m_delayed.Clear();
  m_floatFrames.Clear();
  m_sites.Clear();
  m_dockWins.Clear();
  m_toolbars.Clear();
  Destroy();
}

MDIFrame* MDIFrame::GetMain() {
  ModuleContext* module = ModuleContext::Get();
  // The cast is unchecked: whatever is set as the module's main frame has to be an MDIFrame.
  return module ? static_cast<MDIFrame*>(module->GetMainFrame()) : nullptr;
}

LRESULT MDIFrame::OnCreate(HWND, CREATESTRUCTA*) {
  m_appActive = 1;
  return 0;
}

Status MDIFrame::InitFrame() {
  if (Application* application = Application::Get()) {
    if (CmdTarget* states = application->GetCommandStates()) states->SetToolbarSource(this);
  }
  LoadRecentFiles();
  return 0;
}

void MDIFrame::OnDocClosed(MDIDoc*) {}

void MDIFrame::OnCloseDocWindow(WPARAM wParam) {
  RefPtr<Window> posted;
  // Takes over the reference that came with the message without adding one, so each return below
  // releases it.
  posted.Attach(reinterpret_cast<Window*>(wParam));
  auto* view = dynamic_cast<MDIChildWin*>(posted.Get());
  if (!view) return;
  RefPtr<MDIDoc> document(dynamic_cast<MDIDoc*>(view->GetDoc()));
  // The request waited in the queue, so the view may have left its document meanwhile, for
  // instance through an earlier request for the same window.
  if (!document || document->IndexOfView(view) < 0) return;
  // The local reference keeps the document valid for the hook even when its last window has just
  // closed.
  if (document->CloseWindow(view, 0) == 1 && document->GetViewCount() == 0) {
    OnDocClosed(document.Get());
  }
}

// Takes the frame down from the inside out. State that needs the sites, such as SaveDockWindows,
// has to be saved before, because they are gone afterwards.
Status MDIFrame::CloseFrame() {
  if (Application* application = Application::Get()) {
    CmdTarget* states = application->GetCommandStates();
    // Only clears the entry when it still names this frame, so another frame that registered since
    // keeps its place.
    if (states && states->GetToolbarSource() == this) states->SetToolbarSource(nullptr);
  }
  // All side sites destroy their windows before the first object is deleted, so no site goes down
  // next to one that is already freed.
  for (int32_t& index : m_sideIndex) {
    if (index >= 0) m_sites.GetAt(index)->DestroySite();
  }
  for (int32_t& index : m_sideIndex) {
    if (index >= 0) delete m_sites.GetAt(index);
    // Marks the side as unused, so a later RecalcLayout does not reach for the deleted site.
    index = -1;
  }
  // Fetched before the list is cleared, since the index means nothing afterwards.
  IDockSite* floating = m_floatIndex >= 0 ? m_sites.GetAt(m_floatIndex) : nullptr;
  m_sites.Clear();
  m_floatIndex = -1;
  delete floating;
  m_floatFrames.Clear();
  FreeDocking();
  if (m_client) m_client->Destroy();
  SaveRecentFiles();
  for (int32_t i = 0; i < m_delayed.GetCount(); ++i) {
    KillTimer(GetHandle(), m_delayed.GetAt(i)->timerId);
  }
  m_delayed.Clear();
  // Close requests still queued hold references to their windows.
  MSG pending{};
  // Takes out only close requests and gives back the reference each one carries. It has to run
  // before Destroy, because messages still queued for a destroyed window are dropped and their
  // references would stay.
  while (GetHandle() && PeekMessageA(&pending, GetHandle(), MsgCloseDocWindow, MsgCloseDocWindow, PM_REMOVE)) {
    if (auto* window = reinterpret_cast<Window*>(pending.wParam)) window->Release();
  }
  if (GetHandle() && IsWindow(GetHandle())) Destroy();
  return 0;
}

void MDIFrame::SaveDockWindows() {
  for (int32_t s = 0; s < m_sites.GetCount(); ++s) {
    IDockSite* site = m_sites.GetAt(s);
    for (int32_t w = 0; w < site->GetDockWinCount(); ++w) {
      site->GetDockWinAt(w)->SaveState();
    }
  }
}

// An override may answer nonzero for a missing text; ShowMenuPrompt then shows an empty one.
Status MDIFrame::LoadText(String& text, UINT id) {
  text.LoadString(id);
  return 0;
}

// Null while there is no client, which DefaultProc and the focus handling use to choose their
// path.
HWND MDIFrame::GetClientWindow() const { return m_client ? m_client->GetHandle() : HWND(); }

void MDIFrame::SetStatusText(const char* text) {
  if (m_statusBar) m_statusBar->SetPaneText(0, text);
}

void MDIFrame::SetStatusReady() { SetStatusText(CommonStrings::Module().Get(0).c_str()); }

void MDIFrame::TakeFocus() {
  // The frame's own WM_SETFOCUS handler passes the focus on to the active document window if there
  // is one.
  SetFocus(GetHandle());
  ClearCurrentModeless();
  if (m_dockingFactory) m_dockingFactory->EndPageMenuMode();
}

LRESULT MDIFrame::SendToClient(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(GetClientWindow(), message, wParam, lParam);
}

// Hiding only sets the flag, which WM_WINDOWPOSCHANGING applies at the next position change.
// Showing has to clear it first, or the ShowWindow below would be turned back into a hide.
void MDIFrame::SetHidden(BOOL hidden) {
  m_keepHidden = hidden ? 1 : 0;
  if (hidden) return;
  if (IDockSite* floating = m_floatIndex >= 0 ? m_sites.GetAt(m_floatIndex) : nullptr) {
    const int32_t count = floating->GetDockWinCount();
    HDWP positions = BeginDeferWindowPos(count > 0 ? count : 1);
    // DeferWindowPos answers null on failure and the batch is lost, so the loop stops and
    // EndDeferWindowPos is skipped.
    for (int32_t i = 0; i < count && positions; ++i) {
      IDockWin* window = floating->GetDockWinAt(i);
      if (window->IsShown()) {
        positions = DeferWindowPos(positions, window->GetWindow(), HWND(), 0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
    }
    if (positions) EndDeferWindowPos(positions);
  }
  ShowWindow(GetHandle(), SW_SHOW);
}

void MDIFrame::RemoveToolbar(IFrameToolbar* bar) {
  const int32_t index = m_toolbars.IndexOf(bar);
  // The list does not own the toolbar, so the object itself lives on.
  if (index >= 0) m_toolbars.RemoveAt(index, 1);
}

// Gives 0x10000 first, then 0x10001 and so on. Ids of messages still waiting and the frame's own
// timer are passed over, and a counter that wraps to a small value starts again at 0x10000.
UINT_PTR MDIFrame::NextTimerId() {
  for (;;) {
    m_lastTimerId = m_lastTimerId < kFirstDelayedTimerId ? kFirstDelayedTimerId : m_lastTimerId + 1;
    bool taken = m_lastTimerId == kFrameOwnTimerId;
    for (int32_t i = 0; i < m_delayed.GetCount() && !taken; ++i) {
      taken = m_delayed.GetAt(i)->timerId == m_lastTimerId;
    }
    if (!taken) return m_lastTimerId;
  }
}

Status MDIFrame::PostDelayed(UINT delayMs, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* record = new DelayedMessage{};
  record->target = window;
  record->message = message;
  record->wParam = wParam;
  record->lParam = lParam;
  record->timerId = NextTimerId();
  // The timer belongs to the frame's window, not to the target, so the frame has to exist and its
  // WM_TIMER has to reach OnTimer.
  record->timerResult = SetTimer(GetHandle(), record->timerId, delayMs, nullptr);
  if (!record->timerResult || m_delayed.Add(record) < 0) {
    // When only the list entry failed the timer already runs and has to be stopped, or it would
    // fire without a record.
    if (record->timerResult) KillTimer(GetHandle(), record->timerId);
    delete record;
    return kStatusNoTimer;
  }
  return 0;
}

BOOL MDIFrame::OnTimer(UINT_PTR id) {
  for (int32_t i = 0; i < m_delayed.GetCount(); ++i) {
    DelayedMessage* record = m_delayed.GetAt(i);
    if (record->timerId != id) continue;
    // Windows timers repeat, so killing it here makes the message a single one.
    KillTimer(GetHandle(), id);
    m_delayed.RemoveAt(i, 1);
    // Record and list entry are gone before the send, because the receiver may post another
    // delayed message or close the frame and so change the list under this loop.
    const DelayedMessage sent = *record;
    delete record;
    SendMessageA(sent.target, sent.message, sent.wParam, sent.lParam);
    return TRUE;
  }
  // Not a delayed message; WM_TIMER then answers 1 instead of 0.
  return FALSE;
}

LRESULT MDIFrame::ForwardWheel(int16_t delta, LPARAM lParam) {
  WORD keys = 0;
  // The high bit of the key state means the key is down.
  if (GetKeyState(VK_CONTROL) & 0x8000) keys |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
  const WPARAM wParam = MAKEWPARAM(keys, static_cast<WORD>(delta));
  HWND target = GetFocus();
  if (!target) return SendMessageA(GetHandle(), WM_MOUSEWHEEL, wParam, lParam);
  const HWND desktop = GetDesktopWindow();
  // Offers the wheel to the focus window and then to each parent until one answers nonzero. A
  // window that answers 0 therefore lets its parent see the message too.
  while (target && target != desktop) {
    if (const LRESULT taken = SendMessageA(target, WM_MOUSEWHEEL, wParam, lParam)) return taken;
    target = GetParent(target);
  }
  return 0;
}

// Places the sites in the order of m_sideIndex, each taking its strip from what is left, and gives
// the rest to the client. In an area of 800 by 600, a top site 30 high and then a left site 100
// wide leave 700 by 570 at 100,30. The earlier site gets the shared corner.
void MDIFrame::RecalcLayout() {
  RECT remaining{};
  GetClientRect(GetHandle(), &remaining);
  HDWP positions = BeginDeferWindowPos(kLayoutWindows);
  if (!positions) return;
  for (const int32_t index : m_sideIndex) {
    if (index < 0 || index > 4 || index >= m_sites.GetCount()) continue;
    IDockSite* station = m_sites.GetAt(index);
    RECT rect{};
    station->GetScreenRect(&rect);
    // Two points make the call convert the whole rectangle from screen to frame coordinates.
    MapWindowPoints(HWND(), GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    RECT placed{};
    // Cuts the site down to the free area, so it cannot overlap a site placed before it.
    IntersectRect(&placed, &rect, &remaining);
    positions = DeferWindowPos(positions, station->GetWindow(), HWND(), placed.left, placed.top,
                               placed.right - placed.left, placed.bottom - placed.top, kShownPlacement);
    // A null result means the batch is already discarded, so it must not be passed to
    // EndDeferWindowPos.
    if (!positions) return;
    SubtractSpanningRect(remaining, placed);
  }
  Window* shown = m_clientMode == 0 ? static_cast<Window*>(m_client) : m_altClient;
  // The window not in use gets the same rectangle while hidden, so it already has the right size
  // when the mode changes.
  Window* hidden = m_clientMode == 0 ? m_altClient : static_cast<Window*>(m_client);
  const int width = remaining.right - remaining.left;
  const int height = remaining.bottom - remaining.top;
  if (shown && shown->GetHandle()) {
    positions = DeferWindowPos(positions, shown->GetHandle(), HWND(), remaining.left, remaining.top, width, height,
                               kShownPlacement);
    if (!positions) return;
  }
  if (hidden && hidden->GetHandle()) {
    positions = DeferWindowPos(positions, hidden->GetHandle(), HWND(), remaining.left, remaining.top, width, height,
                               kHiddenPlacement);
    if (!positions) return;
  }
  EndDeferWindowPos(positions);
}

void MDIFrame::LoadRecentFiles() { m_recentFiles.Load(ApplicationKey()); }

void MDIFrame::SaveRecentFiles() const { m_recentFiles.Save(ApplicationKey()); }

Status MDIFrame::AddRecentFile(const char* path) { return m_recentFiles.Add(path); }

void MDIFrame::BuildRecentFileMenu(HMENU menu) const {
  m_recentFiles.BuildMenu(menu);
  // Counted after BuildMenu, which may have changed the number of items. The recursion reaches a
  // recent file list at any depth of submenus.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    if (const HMENU submenu = GetSubMenu(menu, position)) BuildRecentFileMenu(submenu);
  }
}

void MDIFrame::ShowMenuPrompt(UINT id) {
  String text;
  if (LoadText(text, id)) text.Empty();
  const int lineFeed = text.FindChar('\n');
  // Only the part before the line feed is shown: "Open a file\nOpen" gives "Open a file". The
  // temporary from Left lives until the call ends, so its pointer stays valid for SetStatusText.
  SetStatusText(lineFeed >= 0 ? text.Left(lineFeed).c_str() : text.c_str());
}

void MDIFrame::TellSitesActive(BOOL active) {
  for (int32_t i = 0; i < m_sites.GetCount(); ++i) {
    m_sites.GetAt(i)->SetActive(active);
  }
}

LRESULT MDIFrame::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = GetClientWindow();
  // DefFrameProcA does the MDI work, such as activating a child picked from the window list, and
  // needs the client. Before the client is made, the plain default procedure has to serve.
  return client ? DefFrameProcA(window, client, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

// A case that returns keeps the message from the default procedure; one that breaks adds its own
// work and then lets the default run.
LRESULT MDIFrame::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Covers moves, buttons and the wheel; none of them reach the switch below.
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) {
    return OnDragMouse(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_NCHITTEST:
      if (m_dragState) {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        UpdateNoRoom(screen);
      }
      break;
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_ACTIVATE:
    case MsgFrameActivate:
      // A frame disabled behind a modal dialog counts as inactive for the sites even when it is
      // being activated.
      TellSitesActive(LOWORD(wParam) != 0 && IsWindowEnabled(window));
      if (LOWORD(wParam) == WA_CLICKACTIVE) {
        ClearCurrentModeless();
        if (m_dockingFactory) m_dockingFactory->EndPageMenuMode();
      }
      break;
    case WM_SETFOCUS: {
      HWND target = window;
      if (const HWND client = GetClientWindow()) {
        const HWND active = HWND(static_cast<uint32_t>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)));
        // With a client but no active child the focus stays where it is; without a client the
        // frame names itself.
        target = active ? active : HWND();
      }
      if (target) SetFocus(target);
      ClearCurrentModeless();
      if (m_dockingFactory) m_dockingFactory->EndPageMenuMode();
      return 0;
    }
    case WM_ENABLE: {
      TellSitesActive(static_cast<BOOL>(wParam));
      const LRESULT result = DefaultProc(window, message, wParam, lParam);
      RecalcLayout();
      return result;
    }
    case WM_ACTIVATEAPP:
      m_appActive = static_cast<uint32_t>(wParam);
      TellSitesActive(wParam && IsWindowEnabled(window));
      RedrawWindow(window, nullptr, HRGN(), kRedrawEverything);
      break;
    case WM_CANCELMODE:
      if (m_dragState) EndDockDrag();
      break;
    case WM_SETCURSOR:
      if (m_dragWindow && m_dragState) return OnDragCursor();
      break;
    case WM_WINDOWPOSCHANGING:
      if (m_keepHidden) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        // Turns each attempt to show the window into a hide for as long as SetHidden(TRUE) is in
        // force.
        position->flags = (position->flags & ~SWP_SHOWWINDOW) | SWP_HIDEWINDOW;
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(window, wParam, lParam);
      return 0;
    case WM_MENUSELECT:
      if (m_statusBar) ShowMenuPrompt(LOWORD(wParam));
      return 0;
    case WM_NCACTIVATE:
      // Skipping the default procedure leaves the caption drawn as it was, so it does not flicker
      // between active and inactive during a drag.
      if (m_dragState >= 2 || !m_captionActivation) return 0;
      break;
    case WM_COMMAND:
      return OnCommand(window, wParam, lParam);
    case MsgCloseDocWindow:
      OnCloseDocWindow(wParam);
      return 0;
    case WM_TIMER:
      return OnTimer(static_cast<UINT_PTR>(wParam)) ? 0 : 1;
    case WM_INITMENU: {
      const HMENU menu = HMENU(static_cast<uint32_t>(wParam));
      // The recent files go in first, so that the state update and the shortcut texts after it
      // also cover the new items.
      BuildRecentFileMenu(menu);
      if (Application* application = Application::Get()) {
        if (CmdTarget* states = application->GetCommandStates()) states->UpdateMenu(menu);
        if (IShortcutTranslator* shortcuts = application->GetShortcuts()) shortcuts->AnnotateMenu(menu);
      }
      return 0;
    }
    case MsgModifierKeys:
      // A modifier key can change what a drag does without a mouse move, so the drag is run again
      // at the current cursor position.
      if (m_dragState) {
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(window, &point);
        OnDragMove(point, static_cast<uint32_t>(wParam));
      } else if (const HWND focus = GetFocus()) {
        POINT point{};
        GetCursorPos(&point);
        // Replays what a real mouse move would send, hit test, cursor and move, so the focus
        // window can change its cursor for the new key state.
        const LRESULT hit = SendMessageA(focus, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        SendMessageA(focus, WM_SETCURSOR, static_cast<WPARAM>(focus.value),
                     MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
        // The hit test takes screen coordinates but the mouse move takes client ones, so the
        // conversion has to come between them.
        ScreenToClient(focus, &point);
        SendMessageA(focus, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
      }
      return 0;
    default:
      break;
  }
  return DefaultProc(window, message, wParam, lParam);
}

LRESULT MDIFrame::OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  // The upper end is exclusive, and subtracting the first id gives the list index: the first id
  // plus 2 opens entry 2.
  if (command >= kRecentFileFirstId && command < kRecentFileFirstId + kRecentFileIdCount) {
    // A copy: opening the file reorders the list the path came from.
    String path;
    if (m_recentFiles.Get(command - kRecentFileFirstId, path) == 0) {
      // The address of a local is good here only because SendMessageA returns after the handler is
      // done; a posted message would carry a dangling pointer.
      SendMessageA(window, MsgOpenRecentFile, 1, reinterpret_cast<LPARAM>(&path));
    }
    return 0;
  }
  if (command >= kCmdDockWinFirst && command <= kCmdPageWinLast) {
    OnDockWinCommand(command);
    return 0;
  }
  switch (command) {
    case kCmdArrangeIcons:
      SendToClient(WM_MDIICONARRANGE, 0, 0);
      return 0;
    case kCmdCascade:
      SendToClient(WM_MDICASCADE, 0, 0);
      return 0;
    case kCmdTileHorizontally:
      SendToClient(WM_MDITILE, MDITILE_HORIZONTAL, 0);
      return 0;
    case kCmdTileVertically:
      SendToClient(WM_MDITILE, MDITILE_VERTICAL, 0);
      return 0;
    case kCmdExit:
      SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case kCmdPreviousPane:
    case kCmdNextPane: {
      const LPARAM previous = command == kCmdPreviousPane ? 1 : 0;
      Application* application = Application::Get();
      // While a modeless window is current, the pane commands turn its pages; otherwise they move
      // between document windows. In both cases 1 in the last parameter means backwards.
      if (application && application->currentModeless) {
        SendMessageA(application->currentModeless, MsgNextPage, 0, previous);
      } else {
        SendToClient(WM_MDINEXT, 0, previous);
      }
      return 0;
    }
    default:
      // Window list commands have to reach DefFrameProcA, which activates the chosen child. The 1
      // tells the caller that no case here took the command.
      DefaultProc(window, WM_COMMAND, wParam, lParam);
      return 1;
  }
}
