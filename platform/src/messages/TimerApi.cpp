/*
 * Puts the timer calls and DispatchMessageA on top of the thread queues. QueueForTimer picks the
 * queue that holds a timer, so a window's timer is kept with the window's thread whichever thread
 * calls.
 */
#include "messages/QueueHooks.h"
#include "messages/QueueRegistry.h"
#include "platform/messages.h"

namespace {
// The queue that keeps a window's timers, or the calling thread's for a
// thread timer; null (with the last error set) for an unknown window.
std::shared_ptr<platform::ThreadQueue> QueueForTimer(HWND window) {
  if (window == nullptr) {
    // Current() makes the queue on first use, so the Find after it has one to return as a
    // shared_ptr.
    platform::ThreadQueue& current = platform::QueueRegistry::Current();
    return platform::QueueRegistry::Find(current.ThreadId());
  }
  platform::QueueHooks* hooks = platform::InstalledQueueHooks();
  auto queue = hooks != nullptr ? hooks->QueueOfWindow(window) : nullptr;
  if (queue == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return queue;
}
}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  auto queue = QueueForTimer(window);
  return queue != nullptr ? queue->SetTimer(window, id, elapse, proc) : 0;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto queue = QueueForTimer(window);
  if (queue == nullptr) return FALSE;
  if (!queue->KillTimer(window, id)) {
    // An unknown window has already set its own error in QueueForTimer; this one means the queue
    // has no such timer.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  // A timer message with a procedure goes to that procedure instead of the window. It runs only
  // while the timer still exists, so a message retrieved before KillTimer calls nothing
  // afterwards. With lParam 0, WM_TIMER takes the window path below.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    auto queue = QueueForTimer(msg->hwnd);
    if (queue != nullptr && queue->HasTimer(msg->hwnd, msg->wParam, proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  platform::QueueHooks* hooks = platform::InstalledQueueHooks();
  return hooks != nullptr ? hooks->DispatchToWindow(*msg) : 0;
}
