/*
 * Collects one thread's posted messages, quit request, timers and wake bits under
 * KernelSync::Lock() and hands messages out one at a time. Posting, waking and setting a timer
 * change the state and then notify; the owner waits on InputCondition or SentCondition and takes a
 * message through Retrieve. changeBits_ holds what is new and is cleared by each Retrieve, while
 * pendingBits_, posted_ and timers_ tell what is still there. Retrieve calls the hooks with the
 * lock released, as they are handed the queue and may call back into it.
 */
#include "messages/ThreadQueue.h"

#include <algorithm>
#include <atomic>

#include "kernel/KernelSync.h"
#include "messages/QueueHooks.h"

namespace platform {

namespace {
constexpr UINT kPostedBits = QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;

// Thread timer ids are unique in the process, so a stale id never names
// another thread's timer.
std::atomic<UINT_PTR> nextThreadTimerId{1};
}  // namespace

void ThreadQueue::Post(const MSG& msg) {
  {
    std::lock_guard lock(KernelSync::Lock());
    posted_.push_back(msg);
    changeBits_ |= kPostedBits;
  }
  // Notified after the lock is dropped, so a woken waiter does not run straight into it.
  KernelSync::NotifyAll();
}

void ThreadQueue::PostFirst(const MSG& msg) {
  {
    std::lock_guard lock(KernelSync::Lock());
    // Several calls come out in reverse: PostFirst(a) then PostFirst(b) retrieves b before a.
    posted_.push_front(msg);
    changeBits_ |= kPostedBits;
  }
  KernelSync::NotifyAll();
}

void ThreadQueue::PostQuit(int exitCode) {
  {
    std::lock_guard lock(KernelSync::Lock());
    // A flag, not an entry in posted_, so messages posted later still come out before WM_QUIT. A
    // second call before retrieval only replaces the exit code.
    quitPending_ = true;
    quitCode_ = exitCode;
    changeBits_ |= kPostedBits;
  }
  KernelSync::NotifyAll();
}

void ThreadQueue::Wake(UINT bits) {
  {
    std::lock_guard lock(KernelSync::Lock());
    changeBits_ |= bits;
    // The two sets end differently: the next Retrieve clears the change bit, but the pending bit
    // stays until ClearPending.
    pendingBits_ |= bits;
  }
  KernelSync::NotifyAll();
}

void ThreadQueue::ClearPending(UINT bits) {
  std::lock_guard lock(KernelSync::Lock());
  pendingBits_ &= ~bits;
}

UINT_PTR ThreadQueue::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  // An elapse of 0 becomes USER_TIMER_MINIMUM, so a timer never falls due again at the moment it
  // is taken.
  std::chrono::milliseconds interval(std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  {
    std::lock_guard lock(KernelSync::Lock());
    auto same = std::find_if(timers_.begin(), timers_.end(),
                             [&](const Timer& t) { return t.window == window && t.id == id; });
    if (same == timers_.end()) {
      // An unknown thread timer id is replaced, not used as given; a window timer keeps the id its
      // caller chose.
      if (window == nullptr) id = nextThreadTimerId++;
      timers_.push_back(Timer{window, id, interval, proc, {}, false});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      same = timers_.end() - 1;
    }
    same->elapse = interval;
    same->proc = proc;
    // Setting an existing timer again starts a full new period and lets its next expiry count as
    // new input.
    same->due = WaitClock::now() + interval;
    same->reported = false;
  }
  KernelSync::NotifyAll();
  // Zero means failure to the caller, so a window timer with id 0 reports 1; the stored id stays
  // 0.
  return id != 0 ? id : 1;
}

bool ThreadQueue::KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard lock(KernelSync::Lock());
  // WM_TIMER is made only when a due timer is retrieved, so a killed timer leaves no message of
  // its own in posted_.
  return std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void ThreadQueue::KillWindowTimers(HWND window) {
  std::lock_guard lock(KernelSync::Lock());
  std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

bool ThreadQueue::HasTimer(HWND window, UINT_PTR id, TIMERPROC proc) const {
  std::lock_guard lock(KernelSync::Lock());
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.window == window && t.id == id && t.proc == proc; });
}

bool ThreadQueue::Retrieve(const MessageFilter& filter, bool remove, MSG* msg) {
  QueueHooks* hooks = InstalledQueueHooks();
  {
    std::lock_guard lock(KernelSync::Lock());
    // Cleared before the sources are looked at. A message posted during the pass sets its bit
    // again, so the next wait returns at once; clearing afterwards would lose that wake.
    changeBits_ = 0;
  }
  ServeSentMessages();
  // Messages made here are stamped with the cursor as it is now.
  POINT cursor = hooks != nullptr ? hooks->CursorPos() : POINT{0, 0};
  // The first source that delivers ends the chain, so one call takes out at most one message and a
  // timer waits while anything earlier matches.
  bool found = TakePosted(filter, remove, msg) || TakeQuit(filter, remove, cursor, msg) ||
               (hooks != nullptr && hooks->SynthesizeMessage(*this, filter, remove, msg)) ||
               TakeTimer(filter, remove, cursor, msg);
  if (found) NoteRetrieved(*msg);
  return found;
}

bool ThreadQueue::TakePosted(const MessageFilter& filter, bool remove, MSG* msg) {
  std::lock_guard lock(KernelSync::Lock());
  // Messages the filter rejects are skipped and keep their place, so a later, wider filter still
  // gets them in posting order.
  auto match = std::find_if(posted_.begin(), posted_.end(),
                            [&](const MSG& m) { return filter.Matches(m.hwnd, m.message); });
  if (match == posted_.end()) return false;
  *msg = *match;
  if (remove) posted_.erase(match);
  return true;
}

bool ThreadQueue::TakeQuit(const MessageFilter& filter, bool remove, POINT cursor, MSG* msg) {
  std::lock_guard lock(KernelSync::Lock());
  // The quit request waits for every posted message, not only for the ones
  // this filter lets through.
  if (!quitPending_ || !posted_.empty() || !filter.MatchesMessage(WM_QUIT)) return false;
  *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), cursor};
  if (remove) quitPending_ = false;
  return true;
}

// Picks the due, matching timer that has waited longest; on a tie the one set first wins. With a
// 100 ms period, a timer due at 1000 ms but taken at 1350 is next due at 1450.
bool ThreadQueue::TakeTimer(const MessageFilter& filter, bool remove, POINT cursor, MSG* msg) {
  std::lock_guard lock(KernelSync::Lock());
  WaitClock::time_point now = WaitClock::now();
  Timer* earliest = nullptr;
  for (Timer& timer : timers_) {
    if (timer.due > now || !filter.Matches(timer.window, WM_TIMER)) continue;
    if (earliest == nullptr || timer.due < earliest->due) earliest = &timer;
  }
  if (earliest == nullptr) return false;
  *msg = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc), GetTickCount(),
             cursor};
  if (remove) {
    // Missed periods are not made up: one message, then a full period.
    earliest->due = now + earliest->elapse;
    // Lets InputCondition count the next expiry as new input. A peek leaves both fields alone, so
    // the timer stays due.
    earliest->reported = false;
  }
  return true;
}

// Takes no lock, so the caller must hold KernelSync::Lock(). Due timers count whether or not they
// were reported.
UINT ThreadQueue::PresentBits(WaitClock::time_point now) const {
  UINT bits = pendingBits_;
  if (!posted_.empty() || quitPending_) bits |= kPostedBits;
  if (std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due <= now; })) bits |= QS_TIMER;
  return bits;
}

WaitCondition ThreadQueue::SentCondition() {
  return [this](WaitClock::time_point, WaitClock::time_point*) { return (changeBits_ & QS_SENDMESSAGE) != 0; };
}

void ThreadQueue::ServeSentMessages() {
  {
    std::lock_guard lock(KernelSync::Lock());
    // Cleared before serving, so a send that arrives while the hooks run sets the bit again and is
    // not missed.
    changeBits_ &= ~QS_SENDMESSAGE;
  }
  if (QueueHooks* hooks = InstalledQueueHooks()) hooks->ServeSentMessages(*this);
}

// The returned condition changes timers_ and changeBits_ without locking, so it must run with
// KernelSync::Lock() held, and the queue must outlive it.
WaitCondition ThreadQueue::InputCondition(UINT wakeMask, bool inputAvailable) {
  return [this, wakeMask, inputAvailable](WaitClock::time_point now, WaitClock::time_point* wakeBy) {
    for (Timer& timer : timers_) {
      // Each expiry raises QS_TIMER once. Without the flag, a due timer left unretrieved would
      // raise it at every check and the wait would never sleep.
      if (timer.reported) continue;
      if (timer.due <= now) {
        timer.reported = true;
        changeBits_ |= QS_TIMER;
      } else {
        *wakeBy = std::min(*wakeBy, timer.due);
      }
    }
    // After a peek that leaves a message in posted_, changeBits_ is 0 but PresentBits still shows
    // it: with inputAvailable the wait returns at once, without it the wait sleeps until something
    // new comes.
    if (inputAvailable && (PresentBits(now) & wakeMask) != 0) return true;
    return (changeBits_ & wakeMask) != 0;
  };
}

void ThreadQueue::NoteRetrieved(const MSG& msg) {
  std::lock_guard lock(KernelSync::Lock());
  // Peeked messages count too; a pass that finds nothing keeps the earlier values.
  lastTime_ = msg.time;
  lastPos_ = msg.pt;
}

bool ThreadQueue::NothingPosted() const {
  std::lock_guard lock(KernelSync::Lock());
  return posted_.empty() && !quitPending_;
}

DWORD ThreadQueue::LastMessageTime() const {
  std::lock_guard lock(KernelSync::Lock());
  return lastTime_;
}

POINT ThreadQueue::LastMessagePos() const {
  std::lock_guard lock(KernelSync::Lock());
  return lastPos_;
}

}  // namespace platform
