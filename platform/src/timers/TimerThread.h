// The thread that runs multimedia timer callbacks, in order of their due
// times, one at a time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/timers.h"

namespace platform {

class TimerThread {
 public:
  static TimerThread& Instance();

  // 0 when the timer thread cannot be started.
  UINT Add(std::chrono::milliseconds delay, bool periodic, LPTIMECALLBACK callback, DWORD_PTR user);
  // False for an unknown or spent id. Waits for a running callback of the
  // timer, unless called from the timer thread.
  bool Kill(UINT id);

 private:
  struct Timer {
    std::chrono::steady_clock::time_point due;
    std::chrono::milliseconds period;
    bool periodic;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
  };

  TimerThread() = default;
  bool EnsureRunning();
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<UINT, Timer> timers_;
  UINT nextId_ = 1;
  UINT running_ = 0;  // id of the timer whose callback runs now
  bool started_ = false;
  std::thread::id threadId_;
};

}  // namespace platform
