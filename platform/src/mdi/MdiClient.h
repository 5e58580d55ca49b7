// The "MDIClient" class: the list of document windows a client holds, which
// one is active, and what the frame shows of them.
#pragma once

#include <vector>

#include "platform/mdi.h"

namespace platform {

struct MdiClientState {
  HMENU windowMenu;
  UINT firstChildId = 0;
  // In creation order; a child's id is firstChildId plus its place here.
  std::vector<HWND> children;
  HWND active;
  // The maximized child whose buttons sit in the frame's menu bar, that
  // menu, and the system menu made for it.
  HWND merged;
  HMENU mergedInto;
  HMENU systemMenu;
  // Whether the Window menu ends in the separator the list put there.
  bool listSeparator = false;
  // The children the Window menu numbers, in its order: item n chooses
  // listed[n]; with more shown, the item after them offers them all.
  std::vector<HWND> listed;
};

LRESULT CALLBACK MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class MdiClient {
 public:
  // The state of an "MDIClient" window (also when subclassed); null for any
  // other window.
  static MdiClientState* StateOf(HWND client);
  // Makes a child the active one (null: none), its messages to the old and
  // the new; a maximized old child hands its state to the new one.
  static void Activate(HWND client, HWND child);
  // A child of the client was sized: its buttons join or leave the frame's
  // menu bar, and a minimized child takes its place among the icons.
  static void ChildSized(HWND client, HWND child, WPARAM kind);
  // A child was shown or hidden: the Window menu lists the shown ones, and
  // a hidden active child hands activation to the next shown one.
  static void ChildShown(HWND client, HWND child);
  // A child is going: out of the list and the Window menu, and another one
  // active in its place.
  static void Forget(HWND client, HWND child);
  // The children that show, the top one first.
  static std::vector<HWND> InZOrder(HWND client, const MdiClientState& state);
  // CreateWindowExA with WS_EX_MDICHILD lands here, as WM_MDICREATE does;
  // false when the parent is no client, so the window is made as any other.
  static bool CreateFromCall(HWND client, const MDICREATESTRUCTA& create, DWORD exStyle, HWND* made);
};

}  // namespace platform
