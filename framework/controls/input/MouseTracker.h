// Turns a window's raw mouse messages into presses, drags, cancels, context
// menus and auto-scrolling. The owner's window procedure hands every message
// to HandleMessage first and implements the virtual operations it needs.
#pragma once

#include <cstdint>

#include "framework/core/app/Application.h"
#include "platform/window.h"

class MouseTracker : public MessageFilter {
 public:
  enum Flags : uint32_t {
    kPressThenDrag = 1,
    kAutoScrollX = 2,
    kAutoScrollY = 4,
    kPan = 8,
    kCtrlKeepsAutoScroll = 16,
  };
  enum State : uint32_t {
    kIdle = 0,
    kLeftPending = 1,
    kLeftDragging = 2,
    kMiddlePending = 3,
    kMiddleDragging = 4,
    kRightPending = 5,
    kRightDragging = 6,
  };

  MouseTracker(uint32_t flags, float speedScale);
  ~MouseTracker() override;

  // Auto-scroll step; message is null at an idle moment of the loop.
  virtual BOOL OnAutoScrollTick(MSG* message);
  virtual int32_t HitTest(HWND window, int x, int y);
  virtual HCURSOR CursorForHit(HWND window, int32_t hit);
  // Answers what it actually scrolled.
  virtual POINT ScrollBy(HWND window, int dx, int dy, uint32_t keys, int pressX, int pressY);
  // Nonzero accepts a press.
  virtual BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit);
  virtual BOOL WantsAutoScroll(HWND window, int x, int y, uint32_t keys);
  virtual void EndAutoScroll(HWND window, int x, int y, uint32_t keys);
  virtual BOOL IsBusy();
  virtual void OnDragStart();
  virtual BOOL OnContextMenu(HWND window, int screenX, int screenY);

  // Nonzero when consumed; result is set to 0.
  BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void CancelTracking(HWND window);
  BOOL IsDragging() const;
  uint32_t PressState() const { return m_state & 0xFFFF; }

  BOOL FilterMessage(MSG* message) override { return OnAutoScrollTick(message); }

 protected:
  int32_t m_hit = 0;
  int32_t m_pressHit = 0;
  uint32_t m_flags;
  int32_t m_autoScrollSuspended = 0;
  // Low 16 bits the press state; the high half belongs to the owner.
  uint32_t m_state = 0;
  RECT m_bounds{-0x20000000, -0x20000000, 0x1fffffff, 0x1fffffff};
  POINT m_press{};
  POINT m_dragDistance{};
  POINT m_autoScrollPoint{};
  POINT m_autoScrollStart{};
  POINT m_accumulatedScroll{};
  POINT m_lastMouse{};
  POINT m_lastForwarded{0x7fffffff, 0x7fffffff};
  POINT m_pressCopy{};
  uint32_t m_autoScrollKeys = 0;
  float m_speedScale;
  DWORD m_tickInterval = 0;
  DWORD m_lastTick = 0;
  HWND m_previousCapture{};
  int32_t m_capturing = 0;
  int32_t m_cancelling = 0;
  int32_t m_contextMenuOnRightRelease = 1;
  // Messages that get through while IsBusy answers nonzero (PassBit).
  uint32_t m_busyPassMask = 0;
  // Presses of another button that reach OnMouse while one is held (ChordBit).
  uint32_t m_chordMask = 0;

 private:
  void OnMouseMessage(HWND window, UINT message, int x, int y, uint32_t keys);
  void OnPress(HWND window, UINT message, int x, int y, uint32_t keys);
  void EndPress(HWND window, UINT message, int x, int y, uint32_t keys);
  void DragMove(HWND window, int x, int y, uint32_t keys);
  void Cancel(HWND window);
  void StartAutoScroll(HWND window);
  void StopAutoScroll();
  HWND AutoScrollWindow() const;
  void UpdateCursor(HWND window);

  bool m_autoScrolling = false;
};

// 0 left, 1 middle, 2 right; -1 for a message of no button.
int ButtonOf(UINT message);
// Whether a point left the box from press - 2 to press + 2 (right and bottom
// edges exclusive), which turns a press into a drag.
bool LeavesSlopBox(POINT press, int x, int y);
// The busy pass mask bit of a mouse message, 0 for others.
uint32_t PassBit(UINT message);
// The chord mask bit that lets message through while the button of state is held.
uint32_t ChordBit(uint32_t state, UINT message);
// The MK_ keys of a mouse message's wParam with 32 while Alt is down.
uint32_t MouseKeys(WPARAM wParam);
