// The light mouse tracker of small custom controls: press, drag threshold,
// optional capture, release, double click, cancel, cursor and context menu.
#pragma once

#include <cstdint>

#include "platform/window.h"

class MouseCapture {
 public:
  enum Flags : uint32_t {
    kPressThenDrag = 1,
    kCaptureOnPress = 2,
    kEscapeCancels = 4,
    kCancelCommandCancels = 8,
    kFocusOnPress = 0x20,
  };

  explicit MouseCapture(uint32_t flags) : m_flags(flags) {}
  virtual ~MouseCapture() = default;

  virtual BOOL OnButtonDown(HWND window, UINT message, int x, int y, uint32_t keys);
  virtual void OnButtonUp(HWND window, UINT message, int x, int y, uint32_t keys);
  virtual void OnMouseMove(HWND window, int x, int y, uint32_t keys, uint32_t state);
  virtual BOOL OnDoubleClick(HWND window, UINT message, int x, int y, uint32_t keys);
  virtual int32_t HitTest(HWND window, int x, int y);
  virtual HCURSOR CursorForHit(HWND window, int32_t hit);
  virtual void OnCancel(HWND window);
  virtual void OnFocus(HWND window, BOOL gained);
  virtual void OnContextMenu(HWND window, int x, int y);

  // Nonzero when consumed; out is set to 0.
  BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* out);
  void Cancel(HWND window);
  uint32_t GetState() const { return m_state; }

 protected:
  // 0 idle, 1/2 left pending/dragging, 3/4 middle, 5/6 right, 7..9 double clicks.
  uint32_t m_state = 0;
  uint32_t m_flags;
  int32_t m_hit = 0;
  POINT m_press{};
  POINT m_last{};
  // Nonzero makes the next owning release send WM_CONTEXTMENU.
  int32_t m_contextMenuRequest = 0;

 private:
  void OnMouseMessage(HWND window, UINT message, int x, int y, uint32_t keys);
};
