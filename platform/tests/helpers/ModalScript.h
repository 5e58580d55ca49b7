// Steps a test runs from inside a modal loop (a common dialog, or a message
// box that dialog opens). Each step runs when the loop serves a message
// posted after the previous step's input, so it sees what that input did.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/desktop.h"
#include "platform/win32.h"

class ModalScript {
 public:
  using Step = std::function<void()>;

  explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    static const ATOM registered = [] {
      WNDCLASSA type{};
      type.lpfnWndProc = Proc;
      type.lpszClassName = "ModalScript";
      return RegisterClassA(&type);
    }();
    (void)registered;
    window_ = CreateWindowExA(0, "ModalScript", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ModalScript() { DestroyWindow(window_); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Start() { PostMessageA(window_, kRunStep, 0, 0); }
  size_t Remaining() const { return steps_.size(); }

 private:
  static constexpr UINT kRunStep = WM_USER + 77;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* script = reinterpret_cast<ModalScript*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != kRunStep || script == nullptr || script->steps_.empty()) {
      return DefWindowProcA(window, message, wParam, lParam);
    }
    Step step = std::move(script->steps_.front());
    script->steps_.pop_front();
    step();
    if (!script->steps_.empty()) PostMessageA(window, kRunStep, 0, 0);
    return 0;
  }

  std::deque<Step> steps_;
  HWND window_;
};

inline void PressKey(UINT key) {
  InjectKey(key, true);
  InjectKey(key, false);
}

inline void ClickAt(int x, int y, DWORD time = 0) {
  InjectMouseMove(x, y, time);
  InjectMouseButton(MouseButton::Left, true, time);
  InjectMouseButton(MouseButton::Left, false, time);
}
