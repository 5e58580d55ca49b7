// Message sequences the window manager sends on a window's behalf while it
// is made, moved and taken apart.
#pragma once

#include "platform/window.h"

namespace platform {

// Added to a WINDOWPOS when the client area kept its place or size, so
// DefWindowProcA's WM_WINDOWPOSCHANGED sends only the WM_MOVE and WM_SIZE
// that tell something.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

class WindowEvents {
 public:
  // WM_GETMINMAXINFO with the defaults filled in.
  static MINMAXINFO MinMaxInfo(HWND window);
  // WM_NCCALCSIZE for the current window rectangle; stores the client area.
  // With a move, the old rectangles and the position go along (wParam TRUE).
  static void CalcClient(HWND window, const RECT* oldWindow = nullptr, const RECT* oldClient = nullptr,
                         WINDOWPOS* position = nullptr);
  // WM_SIZE and WM_MOVE as they stand now.
  static void SendSizeAndMove(HWND window);
  static void SendSize(HWND window);
  static void SendMove(HWND window);
  // WM_PARENTNOTIFY(event) up the parent chain, as far as it goes.
  static void NotifyParents(HWND window, UINT event);
  // A button pressed on a child: WM_PARENTNOTIFY with the press message and
  // the point in each parent's client coordinates, up the same chain.
  static void NotifyParentsOfPress(HWND window, UINT downMessage, POINT screen);
  // Takes a window and its children apart; with notify the whole sequence
  // (hiding, owned windows, WM_DESTROY down the tree, WM_NCDESTROY from the
  // leaves up), without it WM_NCDESTROY alone.
  static void Destroy(HWND window, bool notify);
  // Drops a window without any message.
  static void Forget(HWND window);
};

}  // namespace platform
