// Steps a test runs from inside a dialog's modal loop, each until it says it
// is done: a step answers false to be asked again at the next tick. A step
// that is never done fails the test after a bounded number of ticks, and
// the abort action ends the dialog.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

#include "platform/messages.h"
#include "platform/window.h"

class StepScript {
 public:
  using Step = std::function<bool()>;

  StepScript(std::deque<Step> steps, std::function<void()> abort)
      : steps_(std::move(steps)), abort_(std::move(abort)) {
    static const ATOM registered = [] {
      WNDCLASSA type{};
      type.lpfnWndProc = Proc;
      type.lpszClassName = "StepScript";
      return RegisterClassA(&type);
    }();
    (void)registered;
    window_ = CreateWindowExA(0, "StepScript", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~StepScript() { DestroyWindow(window_); }
  StepScript(const StepScript&) = delete;
  StepScript& operator=(const StepScript&) = delete;

  void Start() { SetTimer(window_, 1, kTickMs, nullptr); }
  bool Finished() const { return steps_.empty(); }

 private:
  static constexpr UINT kTickMs = 10;
  static constexpr int kMaxTicks = 1500;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* script = reinterpret_cast<StepScript*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != WM_TIMER || !script) return DefWindowProcA(window, message, wParam, lParam);
    script->Tick();
    return 0;
  }
  void Tick() {
    if (running_ || steps_.empty()) return;
    // A step may open a modal box of its own; ticks meanwhile wait.
    running_ = true;
    Step step = steps_.front();
    const bool done = step();
    running_ = false;
    if (done) {
      steps_.pop_front();
      ticks_ = 0;
    } else if (++ticks_ > kMaxTicks) {
      ADD_FAILURE() << "a step was not done; " << steps_.size() << " left";
      steps_.clear();
      abort_();
    }
    if (steps_.empty()) KillTimer(window_, 1);
  }

  std::deque<Step> steps_;
  std::function<void()> abort_;
  HWND window_;
  int ticks_ = 0;
  bool running_ = false;
};
