// A borderless parent at the screen's (50, 50) that records the WM_COMMAND
// notifications and owner-drawing requests its controls send, and answers
// WM_MEASUREITEM with measuredHeight when that is set.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

// One WM_COMMAND taken apart: the low word of wParam is the id, the high word the notification
// code, and lParam the control's handle. The defaulted comparison lets tests match whole records.
struct Command {
  WORD id;
  WORD code;
  HWND control;
  bool operator==(const Command&) const = default;
};

// Being inline, these lists are single objects shared by every source file of the program, so
// SetUp empties them before each test.
inline std::vector<Command> commands;
inline std::vector<DRAWITEMSTRUCT> drawn;
inline std::vector<MEASUREITEMSTRUCT> measured;
// Zero leaves the height the control proposed.
inline UINT measuredHeight = 0;

inline LRESULT CALLBACK RecordingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    commands.push_back({LOWORD(wParam), HIWORD(wParam), HWND{static_cast<uint32_t>(lParam)}});
    return 0;
  }
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // The height is set before the copy is taken, so measured holds the answer given, not the
    // proposal.
    if (measuredHeight != 0) measure->itemHeight = measuredHeight;
    measured.push_back(*measure);
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Returns as soon as the queue is empty; it does not wait for messages that come later.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

inline COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

constexpr int kOrigin = 50;

class ControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingParent;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "ControlParent";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    parent = CreateWindowExA(0, "ControlParent", "", WS_POPUP | WS_VISIBLE, kOrigin, kOrigin, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // Creation messages are handled first, so the clearing below leaves only what the test itself
    // causes.
    Pump();
    commands.clear();
    drawn.clear();
    measured.clear();
    measuredHeight = 0;
  }
  void TearDown() override {
    // Injected button and key states are not tied to the parent window, so they are released here
    // lest the next test start with them held.
    InjectMouseButton(MouseButton::Left, false);
    for (UINT key : {VK_SHIFT, VK_CONTROL}) InjectKey(key, false);
    DestroyWindow(parent);
    Pump();
  }
  // The rectangle is relative to the parent, with right and bottom exclusive: {10, 10, 110, 30}
  // makes a 100 by 20 control. A failed creation returns null unchecked.
  HWND Make(LPCSTR className, LPCSTR text, DWORD style, int id, RECT rect) {
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent,
                                   HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    Pump();
    return control;
  }
  void ClickAt(int x, int y) {
    // Turns parent coordinates into screen ones: (10, 20) clicks at (60, 70).
    InjectMouseMove(kOrigin + x, kOrigin + y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    Pump();
  }
  HWND parent;
};
