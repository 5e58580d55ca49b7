// The message queue of one thread: posted messages in order, the quit
// request, timers, and the wake bits that tell a waiting thread something
// new has come. All state is guarded by KernelSync::Lock(), so a wait can
// watch kernel objects and the queue at once. See QueueHooks.h for how the
// window manager extends it.
//
// Retrieval order of one pass: sent messages are served first, then posted
// messages (thread and window messages in posting order), then WM_QUIT once
// no earlier posted message remains, then synthesized messages (painting),
// then due timers.
#pragma once

#include <chrono>
#include <deque>
#include <vector>

#include "kernel/WaitEngine.h"
#include "messages/MessageFilter.h"

namespace platform {

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD threadId) : threadId_(threadId) {}

  DWORD ThreadId() const { return threadId_; }

  // Any thread.
  void Post(const MSG& msg);
  // Ahead of everything posted, as the next message retrieved (the
  // characters TranslateMessage makes of a key message).
  void PostFirst(const MSG& msg);
  void PostQuit(int exitCode);
  // New input of these QS_ kinds has arrived (a sent message, an invalid
  // window); a waiting thread wakes.
  void Wake(UINT bits);
  // None of these kinds is left.
  void ClearPending(UINT bits);
  // A timer of a window, or of the thread when window is null. A thread
  // timer gets a new id unless id names one of this queue's thread timers,
  // which is then reset; elapse is clamped to the USER_TIMER_ range.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool KillTimer(HWND window, UINT_PTR id);
  // Every timer of a window that is going away.
  void KillWindowTimers(HWND window);
  // Whether the timer exists with this procedure, so a made-up WM_TIMER
  // never gets an arbitrary address called.
  bool HasTimer(HWND window, UINT_PTR id, TIMERPROC proc) const;

  // The owning thread only. One pass in the order above; false when nothing
  // the filter accepts is there.
  bool Retrieve(const MessageFilter& filter, bool remove, MSG* msg);
  // Condition for WaitEngine: new input of the mask since the last
  // Retrieve (or, with inputAvailable, any such input at all).
  WaitCondition InputCondition(UINT wakeMask, bool inputAvailable);
  // Condition for WaitEngine: a message sent by another thread has come.
  WaitCondition SentCondition();
  // Serves the messages other threads have sent (through the window
  // manager's hooks) and marks them as seen.
  void ServeSentMessages();

  // Nothing posted and no quit request waiting; timers do not count.
  bool NothingPosted() const;

  DWORD LastMessageTime() const;
  POINT LastMessagePos() const;

 private:
  struct Timer {
    HWND window;
    UINT_PTR id;
    std::chrono::milliseconds elapse;
    TIMERPROC proc;
    WaitClock::time_point due;
    bool reported;  // its expiry has been counted as new input
  };

  bool TakePosted(const MessageFilter& filter, bool remove, MSG* msg);
  bool TakeQuit(const MessageFilter& filter, bool remove, POINT cursor, MSG* msg);
  bool TakeTimer(const MessageFilter& filter, bool remove, POINT cursor, MSG* msg);
  UINT PresentBits(WaitClock::time_point now) const;
  void NoteRetrieved(const MSG& msg);

  const DWORD threadId_;
  std::deque<MSG> posted_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  std::vector<Timer> timers_;
  UINT changeBits_ = 0;   // arrived since the owner last looked
  UINT pendingBits_ = 0;  // kinds the window manager says are present
  DWORD lastTime_ = 0;
  POINT lastPos_{0, 0};
};

}  // namespace platform
