/*
 * Turns one stored bar position into window geometry: the bar comes from the position, the two
 * panes come from the bar, and a layout either places the panes or sends the window a message so
 * it can place them itself. The position may count from either side, so it is converted whenever a
 * near-side value is needed. For a tracked resize, BeginResize first records the extent of the
 * pane to keep, and each OnSize then works the position out again from that record.
 */
#include "framework/core/mdi/Splitter.h"

#include <algorithm>
#include <utility>

#include "framework/core/windows/ModuleContext.h"
#include "platform/window.h"

namespace {

// Offsets from the bar's position line, so a position of 100 gives a bar from 98 up to but not
// including 102.
constexpr RECT kDefaultSides{-2, -2, 2, 2};
constexpr WPARAM kShownMinimized = 1;
constexpr WPARAM kShownMaximized = 2;

RECT Sides() {
  ModuleContext* module = ModuleContext::Get();
  return module != nullptr ? module->GetDisplaySettings().splitterSides : kDefaultSides;
}

RECT Client(HWND window) {
  RECT client{};
  if (window) GetClientRect(window, &client);
  return client;
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Width goes in the low word and height in the high word, as in WM_SIZE, so each keeps only 16
// bits.
LPARAM PackedSize(LONG width, LONG height) {
  return MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height));
}

}  // namespace

Splitter::Splitter(int32_t position, uint32_t flags)
    : m_position(position), m_flags(flags) {}

int32_t Splitter::Extent(const RECT& client, bool vertical) {
  return vertical ? client.right - client.left : client.bottom - client.top;
}

// With a client width of 500 and a stored far-side position of 120, the near position is 380.
int32_t Splitter::GetPos(HWND window) const {
  return FromFarSide() ? Extent(Client(window), IsVertical()) - m_position : m_position;
}

void Splitter::SetPosFromNear(HWND window, int32_t nearPosition) {
  m_position = FromFarSide() ? Extent(Client(window), IsVertical()) - nearPosition : nearPosition;
}

// An empty client area, as in a minimized window, leaves the old position alone instead of
// clamping it to 0. The limits apply even to an exact position, and the maximum wins if the two
// conflict.
void Splitter::SetPos(HWND window, int32_t position, bool exact) {
  if (!window) {
    m_position = position;
  } else if (const RECT client = Client(window); !IsEmpty(client)) {
    m_position = exact ? position : std::clamp(position, 0, Extent(client, IsVertical()));
  }
  m_position = std::min(std::max(m_position, m_minimum), m_maximum);
}

int32_t Splitter::BarThickness() const {
  const RECT sides = Sides();
  return IsVertical() ? sides.right - sides.left : sides.bottom - sides.top;
}

RECT Splitter::BarRect(HWND window) const {
  const RECT sides = Sides();
  const int32_t nearPosition = GetPos(window);
  RECT bar = Client(window);
  if (IsVertical()) {
    bar.left = nearPosition + sides.left;
    bar.right = nearPosition + sides.right;
  } else {
    bar.top = nearPosition + sides.top;
    bar.bottom = nearPosition + sides.bottom;
  }
  return bar;
}

// A bar close to an edge can give a pane a negative extent, which Layout raises to 0 when it
// places the pane.
void Splitter::SplitRects(HWND window, RECT& first, RECT& second) const {
  const RECT bar = BarRect(window);
  first = second = Client(window);
  if (IsVertical()) {
    first.right = bar.left;
    second.left = bar.right;
  } else {
    first.bottom = bar.top;
    second.top = bar.bottom;
  }
}

bool Splitter::HitTest(HWND window, int x, int y) const {
  const RECT bar = BarRect(window);
  return x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom;
}

void Splitter::Notify(HWND window, WPARAM showState, LPARAM size) const {
  SendMessageA(window, kMsgLayout, showState, size);
}

void Splitter::Layout(HWND window) {
  if (m_flags & kNotifyLayout) {
    const RECT client = Client(window);
    const WPARAM state = IsIconic(window) ? kShownMinimized : IsZoomed(window) ? kShownMaximized : 0;
    Notify(window, state, PackedSize(client.right - client.left, client.bottom - client.top));
    return;
  }
  RECT first{};
  RECT second{};
  SplitRects(window, first, second);
  HDWP positions = BeginDeferWindowPos(2);
  for (auto [pane, rect] : {std::pair{m_first, first}, std::pair{m_second, second}}) {
    if (pane && positions) {
      // Each call may return a different batch handle, and null means the batch is lost, so the
      // result replaces the old handle and is tested before the next pane.
      positions = DeferWindowPos(positions, pane, HWND{}, rect.left, rect.top, std::max<LONG>(0, rect.right - rect.left),
                                 std::max<LONG>(0, rect.bottom - rect.top), SWP_NOZORDER | SWP_SHOWWINDOW);
    }
  }
  if (positions) EndDeferWindowPos(positions);
  if ((m_flags & kNoRepaint) == 0) {
    for (HWND pane : {m_first, m_second}) {
      if (pane) RedrawWindow(pane, nullptr, HRGN{}, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
}

void Splitter::BeginResize(HWND window, const RECT& client) {
  if (!IsWindowVisible(window) || IsEmpty(client)) return;
  const int32_t nearPosition = GetPos(window);
  const LONG nearEdge = IsVertical() ? client.left : client.top;
  const LONG farEdge = IsVertical() ? client.right : client.bottom;
  // In a client 500 wide with the bar at 380, keeping the second pane records 120; at a width of
  // 600 OnSize then puts the bar at 480.
  m_anchorOffset = m_anchor == kKeepSecond ? farEdge - nearPosition : nearPosition - nearEdge;
  m_tracking = true;
}

void Splitter::OnSize(HWND window, UINT sizeType, SIZE size) {
  m_lastSize = size;
  if (m_tracking) {
    const int32_t extent = IsVertical() ? size.cx : size.cy;
    SetPosFromNear(window, m_anchor == kKeepSecond ? extent - m_anchorOffset : m_anchorOffset);
  }
  // Saved before the clamp, because while the mouse is captured the clamped value serves this
  // layout only.
  const int32_t unclamped = m_position;
  SetPos(window, m_position, false);
  if (m_flags & kNotifyLayout) {
    Notify(window, sizeType, PackedSize(size.cx, size.cy));
  } else {
    Layout(window);
  }
  // A drag in progress keeps the user's position.
  if (GetCapture()) m_position = unclamped;
}
