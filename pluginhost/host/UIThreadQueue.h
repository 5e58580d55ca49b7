// Runs work on the user-interface thread for plug-ins that call from an
// operation thread: on that thread at once, from any other queued in order
// and run by its message loop through a hidden window.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/types.h"

class UIThreadQueue {
 public:
  // Made on the user-interface thread.
  UIThreadQueue();
  ~UIThreadQueue();
  UIThreadQueue(const UIThreadQueue&) = delete;
  UIThreadQueue& operator=(const UIThreadQueue&) = delete;

  bool OnOwnerThread() const;
  void Run(std::function<void()> task);
  // Runs what is queued; the window does this for each posted message.
  void Drain();

 private:
  DWORD owner_;
  HWND window_{};
  std::mutex lock_;
  std::deque<std::function<void()>> tasks_;
};
