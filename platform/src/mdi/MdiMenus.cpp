/*
 * Keeps the frame's menus in step with an MDI client's state. List rebuilds the tail of the Window
 * menu from the visible children and records in state.listed what each number stands for, which
 * Choose reads to turn a command back into a child. Merge and Unmerge put a maximized child's
 * system menu and buttons into the frame's menu bar and take them out again, while merged,
 * mergedInto and systemMenu record what is there. SetMenus swaps the menus around those steps.
 */
#include "mdi/MdiMenus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "mdi/MdiWindowChoice.h"

namespace platform {

namespace {
// The Window menu numbers this many children; "More Windows..." follows
// them with the next id.
constexpr UINT kListedChildren = 9;

struct Button {
  WPARAM command;
  HBITMAP picture;
};
// The maximized child's buttons, in the order they follow the frame's menus.
constexpr Button kButtons[] = {{SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE},
                               {SC_RESTORE, HBMMENU_MBAR_RESTORE},
                               {SC_CLOSE, HBMMENU_MBAR_CLOSE}};

// The upper bound is included for the "More Windows..." id. With firstChildId 100, ids 100 to 108
// are numbered children and 109 is that last item.
bool IsListItem(const MdiClientState& state, UINT id) {
  return id >= state.firstChildId && id <= state.firstChildId + kListedChildren;
}

std::vector<HWND> ShownChildren(const MdiClientState& state) {
  std::vector<HWND> shown;
  for (HWND child : state.children) {
    if (IsWindowVisible(child)) shown.push_back(child);
  }
  return shown;
}

void RemoveList(MdiClientState& state) {
  HMENU menu = state.windowMenu;
  // Going from the end keeps the positions still to be visited valid as items are removed.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    if (IsListItem(state, GetMenuItemID(menu, i))) RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  int last = GetMenuItemCount(menu) - 1;
  // A separator goes only if the list added it and it is still last, so one that belongs to the
  // menu itself stays.
  if (state.listSeparator && last >= 0 && (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR)) {
    RemoveMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  }
  state.listSeparator = false;
}

// The caller owns the new menu; Unmerge destroys it.
HMENU MakeSystemMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  return menu;
}

HWND FrameOf(HWND client) { return GetParent(client); }

// Picture and id must both match, so an item of the frame's own that merely shares a command id is
// left alone.
bool ItemShows(HMENU menu, int position, HBITMAP picture, UINT id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_BITMAP | MIIM_ID;
  return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && info.hbmpItem == picture &&
         info.wID == id;
}
}  // namespace

void MdiMenus::List(MdiClientState& state) {
  const std::vector<HWND> shown = ShownChildren(state);
  state.listed.assign(shown.begin(), shown.begin() + std::min<size_t>(shown.size(), kListedChildren));
  const bool more = shown.size() > kListedChildren;
  // With twelve shown children and the active one at index 10, listed[8] becomes that child, and
  // the one at index 8 is reached through "More Windows...". An active handle that is null or
  // hidden fails the second search and takes no place.
  if (more && std::find(state.listed.begin(), state.listed.end(), state.active) == state.listed.end() &&
      std::find(shown.begin(), shown.end(), state.active) != shown.end()) {
    state.listed.back() = state.active;
  }
  // The listed children are set before this return, so Choose can map ids even without a Window
  // menu.
  if (!state.windowMenu) return;
  RemoveList(state);
  if (state.listed.empty()) return;
  // A menu with no other items gets no separator, and listSeparator stays false as RemoveList left
  // it.
  if (GetMenuItemCount(state.windowMenu) > 0) {
    AppendMenuA(state.windowMenu, MF_SEPARATOR, 0, nullptr);
    state.listSeparator = true;
  }
  for (UINT n = 0; n < state.listed.size(); ++n) {
    HWND child = state.listed[n];
    std::string text = "&" + std::to_string(n + 1) + " " + ControlText(child);
    UINT flags = MF_STRING | (child == state.active ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuA(state.windowMenu, flags, state.firstChildId + n, text.c_str());
  }
  if (more) AppendMenuA(state.windowMenu, MF_STRING, state.firstChildId + kListedChildren, "&More Windows...");
}

// True means the id belonged to the list, even if no child was activated in the end.
bool MdiMenus::Choose(HWND client, MdiClientState& state, UINT id) {
  if (!IsListItem(state, id)) return false;
  const UINT n = id - state.firstChildId;
  HWND child;
  if (n < kListedChildren) {
    // An id in range but past the listed children, such as n = 5 with three listed, is not a list
    // command.
    if (n >= state.listed.size()) return false;
    child = state.listed[n];
  } else {
    const std::vector<HWND> shown = ShownChildren(state);
    if (shown.size() <= kListedChildren) return false;
    // The user may close windows while choosing.
    child = ChooseWindow(FrameOf(client), shown, state.active);
  }
  // Null here means the dialog was cancelled; the command still counts as handled.
  if (!child || !IsWindow(child)) return true;
  if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
  SendMessageA(client, WM_MDIACTIVATE, static_cast<WPARAM>(child.raw()), 0);
  return true;
}

void MdiMenus::Merge(HWND client, MdiClientState& state, HWND child) {
  HWND frame = FrameOf(client);
  HMENU menu = GetMenu(frame);
  // The menu is compared too, so a frame whose bar was replaced gets the items moved to the new
  // one.
  if (state.merged == child && state.mergedInto == menu) return;
  // This has to come before the fields are overwritten, since Unmerge finds the old items and
  // system menu through them.
  Unmerge(client, state);
  if (!menu) return;
  state.systemMenu = MakeSystemMenu();
  MENUITEMINFOA system{};
  system.cbSize = sizeof(system);
  system.fMask = MIIM_SUBMENU | MIIM_BITMAP | MIIM_DATA;
  system.hSubMenu = state.systemMenu;
  system.hbmpItem = HBMMENU_SYSTEM;
  system.dwItemData = child.raw();
  InsertMenuItemA(menu, 0, TRUE, &system);
  bool first = true;
  for (const Button& button : kButtons) {
    MENUITEMINFOA item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_BITMAP | MIIM_FTYPE;
    // Right-justifying the first button moves it and the items after it to the right end of the
    // bar.
    item.fType = first ? MFT_RIGHTJUSTIFY : MFT_STRING;
    item.wID = static_cast<UINT>(button.command);
    item.hbmpItem = button.picture;
    InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item);
    first = false;
  }
  state.merged = child;
  state.mergedInto = menu;
  DrawMenuBar(frame);
}

void MdiMenus::Unmerge(HWND client, MdiClientState& state) {
  if (!state.merged) return;
  HMENU menu = state.mergedInto;
  // RemoveMenu only detaches the popup, which leaves its destruction to DestroyMenu below. The
  // check guards against a bar whose first item has changed since the merge.
  if (GetSubMenu(menu, 0) == state.systemMenu) RemoveMenu(menu, 0, MF_BYPOSITION);
  for (const Button& button : kButtons) {
    // The buttons were appended, so the search runs from the end and takes out one match for each.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
      if (ItemShows(menu, i, button.picture, static_cast<UINT>(button.command))) {
        RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        break;
      }
    }
  }
  DestroyMenu(state.systemMenu);
  state.systemMenu = nullptr;
  state.merged = nullptr;
  state.mergedInto = nullptr;
  HWND frame = FrameOf(client);
  if (GetMenu(frame) == menu) DrawMenuBar(frame);
}

HMENU MdiMenus::SetMenus(HWND client, MdiClientState& state, HMENU frameMenu, HMENU windowMenu) {
  HWND frame = FrameOf(client);
  HMENU old = GetMenu(frame);
  // Unmerge clears state.merged, so the child is remembered here for merging again at the end.
  HWND maximized = state.merged;
  if (frameMenu) {
    // Unmerging first hands the old bar back to the caller without the child's items.
    Unmerge(client, state);
    SetMenu(frame, frameMenu);
  }
  if (windowMenu) {
    // RemoveList works on state.windowMenu, so the old menu is cleared before the field changes.
    if (state.windowMenu) RemoveList(state);
    state.windowMenu = windowMenu;
  }
  List(state);
  // If the bar did not change, Merge sees the same child and menu and returns at once.
  if (maximized && IsWindow(maximized)) Merge(client, state, maximized);
  return old;
}

}  // namespace platform
