/*
 * Manages the children of an MDI client window: their list, their ids and which one is active.
 * MdiClientProc passes each message to a helper working on the window's MdiClientState, while the
 * children's default procedure reports sizing, showing and destruction through ChildSized,
 * ChildShown and Forget. Changes of the active child go through Activate, which also drives menu
 * merging and focus. Sending messages or showing windows can run program code that destroys a
 * child or the client, which is why StateOf and IsWindow are asked again after such steps.
 */
#include "mdi/MdiClient.h"

#include <strings.h>

#include <algorithm>

#include "controls/ControlCommon.h"
#include "mdi/MdiArrange.h"
#include "mdi/MdiMenus.h"
#include "platform/errors.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "window/WindowPlacement.h"

namespace platform {

namespace {
constexpr char kClientClass[] = "MDIClient";
// Every child gets the frame of a document window, whatever it asks for.
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                              WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Set while the client makes a child, so CreateWindowExA makes it directly.
thread_local bool creatingChild = false;

bool Listed(const MdiClientState& state, HWND child) {
  return child && std::find(state.children.begin(), state.children.end(), child) != state.children.end();
}

// Children destroyed without the client noticing leave the list; the rest
// keep ids in a row.
void Prune(MdiClientState& state) {
  // With firstChildId 100 and the second of three children gone, the third moves from id 102 to
  // 101.
  std::erase_if(state.children, [](HWND child) { return !IsWindow(child); });
  if (state.active && !IsWindow(state.active)) state.active = nullptr;
  for (size_t i = 0; i < state.children.size(); ++i) {
    SetWindowLongPtrA(state.children[i], GWLP_ID, static_cast<LONG_PTR>(state.firstChildId + i));
  }
}

HWND CreateChild(HWND client, MdiClientState& state, const MDICREATESTRUCTA& create, DWORD exStyle) {
  // Pruning first makes the list size give the next id in the row: three live children and
  // firstChildId 100 give 103.
  Prune(state);
  RECT place = MdiArrange::DefaultPlace(client, state, create);
  // The window is made hidden and in normal state; minimizing, maximizing and showing wait until
  // it is listed, since Activate and ChildSized ignore unlisted children.
  DWORD style = (create.style | kChildStyle) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_POPUP);
  UINT id = state.firstChildId + static_cast<UINT>(state.children.size());
  // Saved and put back rather than cleared, because a child being created may have the client
  // create another one inside this call.
  bool outer = creatingChild;
  creatingChild = true;
  HWND child = CreateWindowExA(exStyle | WS_EX_MDICHILD, create.szClass, create.szTitle, style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, client, HMENU{id},
                               HINSTANCE(create.hOwner), const_cast<MDICREATESTRUCTA*>(&create));
  creatingChild = outer;
  if (!child) return nullptr;
  // The child may have gone while it was being made, or taken the client
  // with it.
  MdiClientState* live = MdiClient::StateOf(client);
  if (live == nullptr || !IsWindow(child)) return nullptr;
  live->children.push_back(child);
  // A new child also opens maximized when the active one is maximized; a request to minimize wins
  // over both.
  bool maximize = (create.style & WS_MAXIMIZE) != 0 || (live->active && IsZoomed(live->active));
  int show = (create.style & WS_MINIMIZE) != 0 ? SW_SHOWMINNOACTIVE : maximize ? SW_SHOWMAXIMIZED : SW_SHOW;
  ShowWindow(child, show);
  if (show != SW_SHOWMINNOACTIVE) MdiClient::Activate(client, child);
  if ((live = MdiClient::StateOf(client)) != nullptr) MdiMenus::List(*live);
  return IsWindow(child) ? child : nullptr;
}

void Destroy(HWND client, MdiClientState& state, HWND child) {
  if (!Listed(state, child)) return;
  // The next child takes over first, a maximized child's state with it.
  if (state.active == child) {
    // The order is topmost first, so with the doomed child removed its front is the natural
    // successor.
    std::vector<HWND> order = MdiClient::InZOrder(client, state);
    std::erase(order, child);
    if (!order.empty()) MdiClient::Activate(client, order.front());
  }
  DestroyWindow(child);
  // Does nothing if WM_DESTROY has already led to Forget; it covers a child whose own procedure
  // did not pass that message on.
  MdiClient::Forget(client, child);
}

// WM_MDINEXT: the next child goes to the top and the one left to the
// bottom, so repeating it visits every child; the previous one is the
// bottom child.
void Next(HWND client, MdiClientState& state, HWND from, bool previous) {
  std::vector<HWND> order = MdiClient::InZOrder(client, state);
  if (!from) from = state.active;
  auto at = std::find(order.begin(), order.end(), from);
  if (order.size() < 2 || at == order.end()) return;
  // With A, B, C from top to bottom and A left, next is B and the order becomes B, C, A; previous
  // would be C.
  HWND target = previous ? order.back() : (at + 1 == order.end() ? order.front() : *(at + 1));
  MdiClient::Activate(client, target);
  // Done after the activation, so the child sent to the bottom is no longer the active one.
  if (!previous) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT GetActive(const MdiClientState& state, LPARAM lParam) {
  // The maximized flag is optional; a zero lParam asks for the handle alone.
  if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = state.active && IsZoomed(state.active) ? TRUE : FALSE;
  return static_cast<LRESULT>(state.active.raw());
}

void Created(HWND client, const CREATESTRUCTA& create) {
  MdiClientState* state = MdiClient::StateOf(client);
  auto* params = static_cast<const CLIENTCREATESTRUCT*>(create.lpCreateParams);
  // Without creation parameters the window menu and first id keep their initial values.
  if (state == nullptr || params == nullptr) return;
  state->windowMenu = HMENU{params->hWindowMenu.raw()};
  state->firstChildId = params->idFirstChild;
}

void Paint(HWND client) {
  PAINTSTRUCT paint;
  // Nothing is drawn, but the pair must run: it marks the area as painted, or WM_PAINT would keep
  // coming. The background comes from WM_ERASEBKGND.
  BeginPaint(client, &paint);
  EndPaint(client, &paint);
}

LRESULT EraseBackground(HWND client, HDC dc) {
  RECT area;
  GetClientRect(client, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_APPWORKSPACE));
  return 1;
}

// A press anywhere in a child activates it.
void Pressed(HWND client, MdiClientState& state, WPARAM wParam, LPARAM lParam) {
  UINT event = LOWORD(wParam);
  if (event != WM_LBUTTONDOWN && event != WM_RBUTTONDOWN && event != WM_MBUTTONDOWN) return;
  // The point is in client coordinates, and a press inside a control still finds the direct child
  // that contains it.
  HWND child = ChildWindowFromPointEx(client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, CWP_SKIPINVISIBLE);
  if (child != client && Listed(state, child)) MdiClient::Activate(client, child);
}

void Resized(HWND client, MdiClientState& state) {
  // A maximized child has to follow the new area, and the icons sit on its bottom edge, so both
  // are placed again.
  if (state.active && IsZoomed(state.active)) RefitMaximized(state.active);
  MdiArrange::ArrangeIcons(client, state);
}

void Going(HWND client, MdiClientState& state) {
  // Unmerging comes before the list is cleared, while the state still describes the children.
  MdiMenus::Unmerge(client, state);
  state.children.clear();
  state.active = nullptr;
  MdiMenus::List(state);
}
}  // namespace

MdiClientState* MdiClient::StateOf(HWND client) {
  // Room for one character more than the class name and its terminator, so a longer name is not
  // cut down to a match: "MDIClientX" still compares as different.
  char name[sizeof(kClientClass) + 1];
  if (!client || GetClassNameA(client, name, sizeof(name)) == 0 || strcasecmp(name, kClientClass) != 0) return nullptr;
  return reinterpret_cast<MdiClientState*>(GetWindowLongPtrA(client, 0));
}

// GetWindow walks from the top child down; hidden and unlisted windows are left out, so the front
// is the topmost child that can take over.
std::vector<HWND> MdiClient::InZOrder(HWND client, const MdiClientState& state) {
  std::vector<HWND> order;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (Listed(state, child) && IsWindowVisible(child)) order.push_back(child);
  }
  return order;
}

void MdiClient::Activate(HWND client, HWND child) {
  MdiClientState* state = StateOf(client);
  if (state == nullptr) return;
  Prune(*state);
  // A null child is allowed and means that no child is active afterwards.
  if (child && !Listed(*state, child)) return;
  HWND old = state->active;
  if (child == old) return;
  // Set before any message goes out: SetFocus and WM_CHILDACTIVATE below can lead back here
  // through DefMDIChildProcA, and the test above then ends the nested call.
  state->active = child;
  if (old && child && IsZoomed(old)) {
    // The new child is maximized before the old one is restored, so there is no moment without a
    // maximized child.
    if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    ShowWindow(old, SW_RESTORE);
  }
  // Needed too for a child that was already maximized, where no resize above leads to ChildSized.
  if (child && IsZoomed(child) && (state = StateOf(client)) != nullptr) MdiMenus::Merge(client, *state, child);
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    // Both children get the same pair, the one losing activation in wParam and the one gaining it
    // in lParam, and compare it with their own handle.
    SendMessageA(old, WM_MDIACTIVATE, static_cast<WPARAM>(old.raw()), static_cast<LPARAM>(child.raw()));
  }
  if (child && IsWindow(child)) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(child, WM_MDIACTIVATE, static_cast<WPARAM>(old.raw()), static_cast<LPARAM>(child.raw()));
    HWND focus = GetFocus();
    // The focus moves only while the frame is the active window, and stays put if it is already on
    // the child or a control inside it.
    if (GetActiveWindow() == GetAncestor(client, GA_ROOT) && focus != child && !IsChild(child, focus)) {
      SetFocus(child);
    }
    SendMessageA(child, WM_CHILDACTIVATE, 0, 0);
  }
  if ((state = StateOf(client)) != nullptr) MdiMenus::List(*state);
}

void MdiClient::ChildSized(HWND client, HWND child, WPARAM kind) {
  MdiClientState* state = StateOf(client);
  // The sizing messages sent during creation arrive before the child is listed and stop here.
  if (state == nullptr || !Listed(*state, child)) return;
  if (kind == SIZE_MAXIMIZED) {
    MdiMenus::Merge(client, *state, child);
    return;
  }
  // Restoring or minimizing the merged child takes its menu and buttons out of the frame again.
  if (state->merged == child) MdiMenus::Unmerge(client, *state);
  if (kind == SIZE_MINIMIZED) MdiArrange::ArrangeIcons(client, *state);
}

void MdiClient::ChildShown(HWND client, HWND child) {
  MdiClientState* state = StateOf(client);
  if (state == nullptr || !Listed(*state, child)) return;
  if (state->active == child && !IsWindowVisible(child)) {
    std::vector<HWND> order = InZOrder(client, *state);
    // The hidden child is not in this order; if no other is visible, a null handle clears the
    // activation.
    Activate(client, order.empty() ? HWND{} : order.front());
  }
  if ((state = StateOf(client)) != nullptr) MdiMenus::List(*state);
}

void MdiClient::Forget(HWND client, HWND child) {
  MdiClientState* state = StateOf(client);
  if (state == nullptr || !Listed(*state, child)) return;
  if (state->merged == child) MdiMenus::Unmerge(client, *state);
  std::erase(state->children, child);
  bool wasActive = state->active == child;
  // Cleared before a successor is activated, so Activate sees no old child and sends no
  // deactivation messages to the window being destroyed.
  if (wasActive) state->active = nullptr;
  Prune(*state);
  // The child is still on screen while it goes; the next one below it takes over.
  if (wasActive) {
    std::vector<HWND> order = InZOrder(client, *state);
    std::erase(order, child);
    if (!order.empty()) Activate(client, order.front());
  }
  if ((state = StateOf(client)) != nullptr) MdiMenus::List(*state);
}

bool MdiClient::CreateFromCall(HWND client, const MDICREATESTRUCTA& create, DWORD exStyle, HWND* made) {
  // While the client itself is making a child the answer is false, so the inner CreateWindowExA
  // creates the window instead of coming back here.
  MdiClientState* state = creatingChild ? nullptr : StateOf(client);
  if (state == nullptr) return false;
  *made = CreateChild(client, *state, create, exStyle);
  // True means the call was handled, even if *made is null because creation failed.
  return true;
}

LRESULT CALLBACK MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* state = AttachedState<MdiClientState>(client, message);
  if (state == nullptr) return DefWindowProcA(client, message, wParam, lParam);
  // Only meaningful for the messages whose wParam names a child; other cases read wParam in their
  // own way.
  HWND named{static_cast<uint32_t>(wParam)};
  switch (message) {
    case WM_CREATE:
      Created(client, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
      return 0;
    case WM_MDICREATE: {
      auto* create = reinterpret_cast<const MDICREATESTRUCTA*>(lParam);
      if (create == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      return static_cast<LRESULT>(CreateChild(client, *state, *create, 0).raw());
    }
    case WM_MDIDESTROY:
      Destroy(client, *state, named);
      return 0;
    case WM_MDIACTIVATE:
      // Sent to the client, wParam is the child to activate, unlike the old and new pair a child
      // receives.
      MdiClient::Activate(client, named);
      return 0;
    case WM_MDIGETACTIVE:
      // Drops an active child that was destroyed unnoticed, so its stale handle is not reported.
      Prune(*state);
      return GetActive(*state, lParam);
    case WM_MDINEXT:
      Next(client, *state, named, lParam != 0);
      return 0;
    case WM_MDIMAXIMIZE:
      // The resulting WM_SIZE reaches ChildSized through the child's default procedure, and that
      // merges the menus.
      if (Listed(*state, named)) ShowWindow(named, SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      if (Listed(*state, named)) ShowWindow(named, SW_RESTORE);
      return 0;
    case WM_MDICASCADE:
      MdiArrange::Cascade(client, *state, wParam);
      return TRUE;
    case WM_MDITILE:
      MdiArrange::Tile(client, *state, wParam);
      return TRUE;
    case WM_MDIICONARRANGE:
      MdiArrange::ArrangeIcons(client, *state);
      return 0;
    case WM_MDISETMENU:
      return static_cast<LRESULT>(
          MdiMenus::SetMenus(client, *state, HMENU{static_cast<uint32_t>(wParam)}, HMENU{static_cast<uint32_t>(lParam)})
              .raw());
    case WM_PARENTNOTIFY:
      Pressed(client, *state, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      if (state->active && IsWindow(state->active)) SetFocus(state->active);
      return 0;
    case WM_SIZE:
      Resized(client, *state);
      return 0;
    case WM_ERASEBKGND:
      return EraseBackground(client, HDC{static_cast<uint32_t>(wParam)});
    case WM_PAINT:
      Paint(client);
      return 0;
    case WM_DESTROY:
      Going(client, *state);
      return 0;
    default:
      return DefWindowProcA(client, message, wParam, lParam);
  }
}

}  // namespace platform
