// A parent for the common bars that records their WM_NOTIFY, WM_COMMAND and
// scroll messages and answers tooltip texts and custom-draw questions.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/commctrl_bars.h"
#include "platform/kernel.h"

// Named apart from the other test parents, whose tests share a program with these.
namespace bar_parent {

struct Notice {
  HWND from;
  UINT_PTR id;
  UINT code;
  bool operator==(const Notice&) const = default;
};

struct Scroll {
  UINT message;
  WORD code;
  SHORT position;
  HWND from;
  bool operator==(const Scroll&) const = default;
};

inline std::vector<Notice> notices;
inline std::vector<Scroll> scrolls;
// What the parent answers TTN_GETDISPINFOA with.
inline std::string tipText;
// The parent's answer to NM_CUSTOMDRAW; none answers CDRF_DODEFAULT.
inline std::function<LRESULT(NMCUSTOMDRAW&)> customDraw;
// What else the parent does on a notification, after recording it.
inline std::function<void(const NMHDR&)> onNotice;

inline LRESULT CALLBACK BarParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      notices.push_back({header->hwndFrom, header->idFrom, header->code});
      if (onNotice) onNotice(*header);
      if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        snprintf(info->szText, sizeof info->szText, "%s", tipText.c_str());
      }
      if (header->code == NM_CUSTOMDRAW && customDraw) return customDraw(*reinterpret_cast<NMCUSTOMDRAW*>(header));
      return 0;
    }
    case WM_COMMAND:
      commands.push_back({LOWORD(wParam), HIWORD(wParam), HWND{static_cast<uint32_t>(lParam)}});
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      scrolls.push_back({message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), HWND{static_cast<uint32_t>(lParam)}});
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Whether any pixel inside a tooltip's border differs from its background.
inline bool TipShowsText(HWND tooltip) {
  RECT tip;
  GetWindowRect(tooltip, &tip);
  for (int y = tip.top + 1; y < tip.bottom - 1; ++y) {
    for (int x = tip.left + 1; x < tip.right - 1; ++x) {
      if (ScreenPixel(x, y) != GetSysColor(COLOR_INFOBK)) return true;
    }
  }
  return false;
}

// Tooltips wait the double-click time; the tests make it short, and long
// where they look before it has passed, so that a slow pump cannot miss it.
constexpr UINT kHoverDelay = 40;
constexpr UINT kSlowHoverDelay = 300;

class BarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BarParentProc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "BarParent";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    SetDoubleClickTime(kHoverDelay);
    InjectMouseMove(0, 0);
    parent = CreateWindowExA(0, "BarParent", "", WS_POPUP | WS_VISIBLE, kOrigin, kOrigin, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    Pump();
    Forget();
  }
  void TearDown() override {
    InjectMouseButton(MouseButton::Left, false);
    DestroyWindow(parent);
    Pump();
    customDraw = nullptr;
    onNotice = nullptr;
    tipText.clear();
    SetDoubleClickTime(0);
  }
  void Forget() {
    notices.clear();
    scrolls.clear();
    commands.clear();
  }
  // Pumps messages, timers included, for a while.
  static void PumpFor(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
      Pump();
      Sleep(5);
    } while (GetTickCount() - start < milliseconds);
    Pump();
  }
  static void MoveTo(int x, int y) {
    InjectMouseMove(kOrigin + x, kOrigin + y);
    Pump();
  }
  // The codes one control sent, but its custom-draw questions.
  static std::vector<UINT> CodesFrom(HWND from) {
    std::vector<UINT> codes;
    for (const Notice& notice : notices) {
      if (notice.from == from && notice.code != NM_CUSTOMDRAW) codes.push_back(notice.code);
    }
    return codes;
  }
  HWND parent;
};

}  // namespace bar_parent
using namespace bar_parent;
