/*
 * Turns the host window's mouse messages into presses, toggles and repaints of the button. OnMouse
 * drives it: a left press takes the capture and shows the pressed image, moves under capture
 * switch between pressed and released, and letting go ends the capture and settles the state.
 * Those changes go through Show, which stores the state and only invalidates, so the host has to
 * call Draw from its own painting with the same offset.
 */
#include "framework/controls/buttons/ImageButton.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/window.h"

namespace {
constexpr RECT kDefaultSlop{-6, -6, 6, 6};

// The values are added to the edges, so negative left and top widen the area. With the default, a
// button spanning 10 to 26 keeps its pressed look from 4 up to, but not including, 32.
RECT Slop() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetDisplaySettings().rectSlop : kDefaultSlop;
}

int Pressed(int state) { return state == ImageButton::kOff ? ImageButton::kOffPressed : state == ImageButton::kOn ? ImageButton::kOnPressed : state; }
int Released(int state) { return state == ImageButton::kOffPressed ? ImageButton::kOff : state == ImageButton::kOnPressed ? ImageButton::kOn : state; }
}  // namespace

RECT ImageButton::Placed(POINT offset) const {
  return RECT{m_rect.left + offset.x, m_rect.top + offset.y, m_rect.right + offset.x, m_rect.bottom + offset.y};
}

void ImageButton::Draw(HDC dc, int dx, int dy) const {
  if (m_images) {
    ImageList_Draw(m_images, m_state, dc, m_rect.left + dx, m_rect.top + dy, ILD_NORMAL);
  }
}

bool ImageButton::HitTest(int originX, int originY, POINT point) const {
  const RECT placed = Placed(POINT{originX, originY});
  return PtInRect(&placed, point) != FALSE;
}

void ImageButton::Show(HWND window, int state, POINT offset) {
  if (state == m_state) {
    return;
  }
  m_state = state;
  const RECT placed = Placed(offset);
  InvalidateRect(window, &placed, FALSE);
}

BOOL ImageButton::Cancel(HWND window, POINT offset) {
  if (!m_captured) {
    return FALSE;
  }
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; a host that answers it
  // with Cancel then finds nothing left to do.
  m_captured = 0;
  Show(window, Released(m_state), offset);
  if (GetCapture() == window) {
    ReleaseCapture();
  }
  return TRUE;
}

BOOL ImageButton::OnMouse(HWND window, UINT message, int x, int y, POINT offset) {
  if (message < WM_MOUSEMOVE || message > WM_LBUTTONDBLCLK) {
    return FALSE;
  }
  // Another window took the capture meanwhile: the press is over.
  if (m_captured && GetCapture() != window) {
    // With the press cancelled, the message goes on as an uncaptured one: a button down starts
    // afresh, a move or release returns FALSE.
    Cancel(window, offset);
  }
  const POINT point{x, y};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!m_captured) {
        SetCapture(window);
        m_captured = 1;
        Show(window, Pressed(m_state), offset);
      }
      return TRUE;
    case WM_MOUSEMOVE: {
      if (!m_captured) {
        return FALSE;
      }
      const RECT slop = Slop();
      const RECT placed = Placed(offset);
      const RECT hit{placed.left + slop.left, placed.top + slop.top, placed.right + slop.right,
                     placed.bottom + slop.bottom};
      Show(window, PtInRect(&hit, point) ? Pressed(m_state) : Released(m_state), offset);
      return TRUE;
    }
    case WM_LBUTTONUP: {
      if (!m_captured) {
        return FALSE;
      }
      m_captured = 0;
      ReleaseCapture();
      // Only a pressed state toggles. If the last move left the slop area, m_state is already back
      // at kOff or kOn and stays so.
      const int toggled = m_state == kOffPressed ? kOn : m_state == kOnPressed ? kOff : m_state;
      Show(window, toggled, offset);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
