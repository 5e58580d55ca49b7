/*
 * Carries tasks from other threads to the thread that constructed the queue. Run called there
 * drains the queue and then runs its task before returning; called elsewhere it appends the task
 * under the lock and posts a message to a hidden window. The system delivers that message to the
 * window's own thread, where QueueProc finds the object in the window's user data and calls Drain.
 */
#include "pluginhost/host/UIThreadQueue.h"

#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

constexpr char kClassName[] = "CorvUIThreadQueue";
constexpr UINT kMsgRunQueued = WM_APP + 0x105;

LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgRunQueued) {
    auto* queue = reinterpret_cast<UIThreadQueue*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (queue) queue->Drain();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterQueueClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = QueueProc;
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

UIThreadQueue::UIThreadQueue() : owner_(GetCurrentThreadId()) {
  RegisterQueueClass();
  window_ = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UIThreadQueue::~UIThreadQueue() {
  if (window_) DestroyWindow(window_);
}

bool UIThreadQueue::OnOwnerThread() const { return GetCurrentThreadId() == owner_; }

void UIThreadQueue::Run(std::function<void()> task) {
  if (OnOwnerThread()) {
    // What an operation thread queued before runs first.
    Drain();
    task();
    return;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(std::move(task));
  }
  PostMessageA(window_, kMsgRunQueued, 0, 0);
}

void UIThreadQueue::Drain() {
  for (;;) {
    std::function<void()> task;
    {
      // The lock covers only taking a task out, not running it, so a task may itself call Run or
      // Drain without deadlock.
      std::lock_guard<std::mutex> guard(lock_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}
