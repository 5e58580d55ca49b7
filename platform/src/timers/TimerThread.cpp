
#include "timers/TimerThread.h"

#include <algorithm>
#include <system_error>

namespace platform {

TimerThread& TimerThread::Instance() {
  // Leaked on purpose: the detached thread uses it until the process ends.
  static TimerThread* instance = new TimerThread;
  return *instance;
}

bool TimerThread::EnsureRunning() {
  if (started_) return true;
  try {
    std::thread thread([this] { Run(); });
    threadId_ = thread.get_id();
    thread.detach();
  } catch (const std::system_error&) {
    return false;
  }
  started_ = true;
  return true;
}

UINT TimerThread::Add(std::chrono::milliseconds delay, bool periodic, LPTIMECALLBACK callback, DWORD_PTR user) {
  std::lock_guard lock(mutex_);
  if (!EnsureRunning()) return 0;
  while (nextId_ == 0 || timers_.count(nextId_) != 0) ++nextId_;
  UINT id = nextId_++;
  timers_[id] = Timer{std::chrono::steady_clock::now() + delay, delay, periodic, callback, user};
  changed_.notify_all();
  return id;
}

bool TimerThread::Kill(UINT id) {
  std::unique_lock lock(mutex_);
  bool known = timers_.erase(id) > 0;
  // A one-shot callback that has started is waited for too, so the caller
  // may free what the callback uses once this answers.
  if (std::this_thread::get_id() != threadId_) changed_.wait(lock, [&] { return running_ != id; });
  return known;
}

void TimerThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    if (next == timers_.end()) {
      changed_.wait(lock);
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    if (next->second.due > now) {
      // A copy: the timer may go while this thread waits.
      auto due = next->second.due;
      changed_.wait_until(lock, due);
      continue;
    }
    UINT id = next->first;
    Timer timer = next->second;
    if (timer.periodic) {
      // Keep to the schedule, but after a long stall start again from now
      // instead of firing a burst of late calls.
      next->second.due = std::max(timer.due + timer.period, now);
    } else {
      timers_.erase(next);
    }
    running_ = id;
    lock.unlock();
    timer.callback(id, 0, timer.user, 0, 0);
    lock.lock();
    running_ = 0;
    changed_.notify_all();
  }
}

}  // namespace platform
