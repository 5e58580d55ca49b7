// The caret: one per desktop, owned by a window, shown when its hide count
// is back at zero.
#include "window/WindowTree.h"

using platform::WindowTree;

namespace {
struct CaretState {
  HWND owner;
  HBITMAP bitmap;
  SIZE size{0, 0};
  POINT pos{0, 0};
  int hideCount = 1;  // a new caret starts hidden
  UINT blinkTime = 530;
};

CaretState& Caret() {
  static CaretState* caret = new CaretState;
  return *caret;
}
}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  std::lock_guard lock(WindowTree::Lock());
  if (!WindowTree::FindOrFail(window)) return FALSE;
  CaretState& caret = Caret();
  UINT blink = caret.blinkTime;
  caret = CaretState{window, bitmap, SIZE{width != 0 ? width : GetSystemMetrics(SM_CXBORDER), height}, POINT{0, 0}, 1,
                     blink};
  return TRUE;
}

BOOL DestroyCaret() {
  std::lock_guard lock(WindowTree::Lock());
  CaretState& caret = Caret();
  if (!caret.owner) return FALSE;
  UINT blink = caret.blinkTime;
  caret = CaretState{};
  caret.blinkTime = blink;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  std::lock_guard lock(WindowTree::Lock());
  if (!Caret().owner) return FALSE;
  Caret().pos = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  std::lock_guard lock(WindowTree::Lock());
  *point = Caret().pos;
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState& caret = Caret();
  if (!caret.owner || (window && window != caret.owner) || caret.hideCount == 0) return FALSE;
  --caret.hideCount;
  return TRUE;
}

BOOL HideCaret(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState& caret = Caret();
  if (!caret.owner || (window && window != caret.owner)) return FALSE;
  ++caret.hideCount;
  return TRUE;
}

UINT GetCaretBlinkTime() {
  std::lock_guard lock(WindowTree::Lock());
  return Caret().blinkTime;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
  std::lock_guard lock(WindowTree::Lock());
  Caret().blinkTime = milliseconds;
  return TRUE;
}
