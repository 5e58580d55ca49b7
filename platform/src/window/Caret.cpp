// The carets: one per thread, owned by a window of it, shown while its hide
// count is back at zero. A shown caret inverts the pixels under it in its
// owner's client area and blinks by inverting them again; hiding, moving
// or destroying it puts them back first.
#include "window/Caret.h"

#include <atomic>
#include <map>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "window/WindowTree.h"

using platform::WindowTree;

namespace {
const HBITMAP kGreyCaret(1u);

struct CaretState {
  HWND owner;
  HBITMAP bitmap;  // null for a solid block, kGreyCaret for a grey one
  SIZE size{0, 0};
  POINT pos{0, 0};
  int hideCount = 1;  // a new caret starts hidden
  bool drawn = false;  // its pixels are inverted on the desktop now
  UINT_PTR timer = 0;  // the blink, a timer of the owning thread
};

std::atomic<UINT> blinkTime{530};

// Under WindowTree::Lock(), which also keeps the drawing of one caret whole.
std::map<DWORD, CaretState>& Carets() {
  static auto* carets = new std::map<DWORD, CaretState>;
  return *carets;
}

CaretState* CurrentCaret() {
  auto found = Carets().find(GetCurrentThreadId());
  return found != Carets().end() ? &found->second : nullptr;
}

// Inverts the caret's pixels where it is, in as much of the owner's client
// area as shows.
void Invert(const CaretState& caret) {
  HDC dc = GetDC(caret.owner);
  if (!dc) return;
  const POINT at = caret.pos;
  const SIZE size = caret.size;
  if (caret.bitmap == kGreyCaret) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, at.x, at.y, size.cx, size.cy, PATINVERT);
    SelectObject(dc, old);
  } else if (caret.bitmap) {
    // The shape's white pixels invert what is under them, its black ones keep it.
    HDC shape = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(shape, caret.bitmap);
    BitBlt(dc, at.x, at.y, size.cx, size.cy, shape, 0, 0, SRCINVERT);
    SelectObject(shape, old);
    DeleteDC(shape);
  } else {
    PatBlt(dc, at.x, at.y, size.cx, size.cy, DSTINVERT);
  }
  ReleaseDC(caret.owner, dc);
}

void Erase(CaretState& caret) {
  if (!caret.drawn) return;
  Invert(caret);
  caret.drawn = false;
}

void BlinkTick(HWND, UINT, UINT_PTR id, DWORD);

// Drawn at once, and the blink counts from now.
void DrawAndRestartBlink(CaretState& caret) {
  if (!caret.drawn) {
    Invert(caret);
    caret.drawn = true;
  }
  const UINT every = blinkTime;
  if (every == INFINITE) {
    if (caret.timer) KillTimer(nullptr, caret.timer);
    caret.timer = 0;
    return;
  }
  caret.timer = SetTimer(nullptr, caret.timer, every, BlinkTick);
}

void BlinkTick(HWND, UINT, UINT_PTR id, DWORD) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  if (caret == nullptr || caret->timer != id) {
    KillTimer(nullptr, id);
    return;
  }
  if (caret->hideCount != 0) return;
  Invert(*caret);
  caret->drawn = !caret->drawn;
}

// Takes the caret off the screen and its blink away.
void Drop(CaretState& caret) {
  Erase(caret);
  if (caret.timer) KillTimer(nullptr, caret.timer);
  Carets().erase(GetCurrentThreadId());
}

SIZE ShapeSize(HBITMAP bitmap, int width, int height) {
  BITMAP shape{};
  if (bitmap && bitmap != kGreyCaret && GetObjectA(bitmap, sizeof shape, &shape) == sizeof shape) {
    return SIZE{shape.bmWidth, shape.bmHeight};
  }
  return SIZE{width != 0 ? width : GetSystemMetrics(SM_CXBORDER), height != 0 ? height : GetSystemMetrics(SM_CYBORDER)};
}
}  // namespace

namespace platform {

void Caret::OwnerGone(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  // The blink of a caret dropped here stops at its next tick.
  std::erase_if(Carets(), [&](const auto& entry) { return entry.second.owner == window; });
}

}  // namespace platform

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  std::lock_guard lock(WindowTree::Lock());
  if (!WindowTree::FindOrFail(window)) return FALSE;
  if (CaretState* previous = CurrentCaret()) Drop(*previous);
  Carets()[GetCurrentThreadId()] = CaretState{window, bitmap, ShapeSize(bitmap, width, height)};
  return TRUE;
}

BOOL DestroyCaret() {
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  if (caret == nullptr) return FALSE;
  Drop(*caret);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  if (caret == nullptr) return FALSE;
  if (caret->pos.x == x && caret->pos.y == y) return TRUE;
  Erase(*caret);
  caret->pos = POINT{x, y};
  if (caret->hideCount == 0) DrawAndRestartBlink(*caret);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  *point = caret != nullptr ? caret->pos : POINT{0, 0};
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  if (caret == nullptr || (window && window != caret->owner) || caret->hideCount == 0) return FALSE;
  if (--caret->hideCount == 0) DrawAndRestartBlink(*caret);
  return TRUE;
}

BOOL HideCaret(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  CaretState* caret = CurrentCaret();
  if (caret == nullptr || (window && window != caret->owner)) return FALSE;
  ++caret->hideCount;
  Erase(*caret);
  return TRUE;
}

UINT GetCaretBlinkTime() { return blinkTime; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
  blinkTime = milliseconds;
  return TRUE;
}
