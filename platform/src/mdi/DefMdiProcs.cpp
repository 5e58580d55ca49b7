// The default procedures of an MDI frame and its children, and the keys of
// the children's system menus.
#include "mdi/MdiClient.h"
#include "mdi/MdiMenus.h"
#include "window/FramePainter.h"

using platform::MdiClient;
using platform::MdiClientState;

namespace {
// The merged buttons and system menu of a maximized child send their
// commands to the frame; they belong to the child.
bool PassToMaximized(const MdiClientState& state, WPARAM wParam, LPARAM lParam) {
  // System commands such as SC_CLOSE (0xF060) start here; lower values are ordinary command ids
  // and are left to the default procedure.
  constexpr UINT kFirstSystemCommand = 0xF000;
  if (LOWORD(wParam) < kFirstSystemCommand || !state.merged) return false;
  SendMessageA(state.merged, WM_SYSCOMMAND, LOWORD(wParam), lParam);
  return true;
}
}  // namespace

// When client is not an MDI client window, state is null and the frame behaves like any other
// window.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* state = MdiClient::StateOf(client);
  if (state != nullptr) {
    switch (message) {
      case WM_COMMAND:
        // The window menu's own commands are tried first, then the maximized child's; a command
        // neither takes goes on to DefWindowProcA.
        if (platform::MdiMenus::Choose(client, *state, LOWORD(wParam)) || PassToMaximized(*state, wParam, lParam)) {
          return 0;
        }
        break;
      case WM_SETFOCUS:
        // The client in turn hands the focus to its active child.
        if (IsWindowVisible(client)) SetFocus(client);
        return 0;
      case WM_NCACTIVATE:
        // The active child's caption follows the frame's.
        if (state->active) SendMessageA(state->active, WM_NCACTIVATE, wParam, 0);
        break;
      case WM_SIZE: {
        RECT area;
        GetClientRect(frame, &area);
        // The client fills the frame's whole client area, and DefWindowProcA is not called for
        // this message.
        MoveWindow(client, 0, 0, area.right, area.bottom, TRUE);
        return 0;
      }
      default:
        break;
    }
  }
  return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = GetParent(child);
  MdiClientState* state = MdiClient::StateOf(client);
  if (state == nullptr) return DefWindowProcA(child, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      // Closing goes through the client, so the next child is activated before this window is
      // destroyed.
      SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(child.raw()), 0);
      return 0;
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
      MdiClient::Activate(client, child);
      return 0;
    // Children share the frame's activation: the client's active one shows
    // an active caption while the frame is active.
    case WM_NCPAINT:
      platform::FramePainter::Paint(child, state->active == child && GetActiveWindow() == GetAncestor(client, GA_ROOT));
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(child, message, wParam, lParam);
      // The state is looked up again because the client may have gone while the default procedure
      // ran; the menu then lists the new title.
      if ((state = MdiClient::StateOf(client)) != nullptr) platform::MdiMenus::List(*state);
      return result;
    }
    case WM_SIZE: {
      LRESULT result = DefWindowProcA(child, message, wParam, lParam);
      // Called after the default handling, and ignored by the client for a child it has not listed
      // yet.
      MdiClient::ChildSized(client, child, wParam);
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT result = DefWindowProcA(child, message, wParam, lParam);
      // Plain moves and resizes are skipped; only showing or hiding can change which child should
      // be active.
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        MdiClient::ChildShown(client, child);
      }
      return result;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a system command itself, so 0xF012 has to compare as
      // 0xF010.
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          SendMessageA(client, WM_MDINEXT, static_cast<WPARAM>(child.raw()), (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        case SC_MAXIMIZE:
          // Activation comes first, then DefWindowProcA below does the maximizing.
          MdiClient::Activate(client, child);
          break;
        default:
          break;
      }
      break;
    case WM_DESTROY:
      // Reported while the window still exists, so the client can unmerge its menu and choose a
      // successor.
      MdiClient::Forget(client, child);
      break;
    default:
      break;
  }
  return DefWindowProcA(child, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  MdiClientState* state = MdiClient::StateOf(client);
  if (state == nullptr || msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
    return FALSE;
  }
  HWND active = state->active;
  // GetKeyState sets the high bit while a key is down, which makes the result negative.
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool alt = GetKeyState(VK_MENU) < 0;
  // Ctrl+Alt combinations are left alone, and a disabled child gets no shortcuts.
  if (!active || !IsWindowEnabled(active) || !control || alt) return FALSE;
  WPARAM command;
  if (msg->wParam == VK_F4) {
    command = SC_CLOSE;
  } else if (msg->wParam == VK_F6) {
    command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  } else {
    return FALSE;
  }
  SendMessageA(active, WM_SYSCOMMAND, command, 0);
  // TRUE tells the message loop that the key is used up and must not be dispatched as well.
  return TRUE;
}
