/*
 * Delivers messages to window procedures, either by a direct call on the owning thread or through
 * an inbox per thread that its owner empties. A send to another thread files a shared record,
 * wakes the receiver's queue, then alternates between serving the sender's own inbox and waiting
 * for its record to be marked done. The receiver runs the procedure and answers the record, which
 * wakes the waiting sender. Windows are looked up under the tree lock, inboxes and answers are
 * touched under the kernel lock, and both are let go here before a procedure runs.
 */
#include "window/MessageRouter.h"

#include <vector>

#include "kernel/KernelSync.h"
#include "kernel/WaitEngine.h"
#include "messages/QueueRegistry.h"
#include "window/Hooks.h"
#include "window/InputState.h"
#include "window/Painting.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
// What this thread is serving, innermost last; null for a send from the
// thread itself.
thread_local std::vector<void*> serving;

// Constructed during static initialization, so the queue hooks are in place without anyone having
// to call a setup function.
struct Installer {
  Installer() { InstallQueueHooks(&MessageRouter::Instance()); }
} installer;
}  // namespace

// Made on first use, which lets the installer above run in any initialization order, and never
// deleted, so it outlives other static objects.
MessageRouter& MessageRouter::Instance() {
  static MessageRouter* router = new MessageRouter;
  return *router;
}

// Copies the procedure pointer under the lock and calls it after, so the procedure can look up
// windows and send messages itself. An unknown window or one without a procedure gives 0.
LRESULT MessageRouter::Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found != nullptr) proc = found->proc;
  }
  if (proc == nullptr) return 0;
  return proc(window, message, wParam, lParam);
}

LRESULT MessageRouter::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD owner = 0;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr || !found->parent) return 0;
    owner = found->threadId;
  }
  if (owner == GetCurrentThreadId()) {
    // The null entry hides an outer cross-thread send: while a served message sends to a window of
    // its own thread, the stack is {record, null} and InSend answers false until the inner call
    // returns.
    serving.push_back(nullptr);
    LRESULT result = Call(window, message, wParam, lParam);
    serving.pop_back();
    return result;
  }
  auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam});
  return SendAcross(owner, sent);
}

bool MessageRouter::SendNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD owner = 0;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr || !found->parent) return false;
    owner = found->threadId;
  }
  if (owner == GetCurrentThreadId()) {
    Send(window, message, wParam, lParam);
    return true;
  }
  // Nobody waits on this record; the inbox's shared pointer keeps it alive until it has been
  // served.
  return File(owner, std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam}));
}

bool MessageRouter::File(DWORD threadId, const std::shared_ptr<SentMessage>& sent) {
  auto queue = QueueRegistry::Find(threadId);
  if (queue == nullptr) return false;
  {
    std::lock_guard lock(KernelSync::Lock());
    inboxes_[threadId].push_back(sent);
  }
  // Woken only after the record is in the inbox, so the receiver finds it when it looks.
  queue->Wake(QS_SENDMESSAGE);
  return true;
}

LRESULT MessageRouter::SendAcross(DWORD threadId, const std::shared_ptr<SentMessage>& sent) {
  // Without a queue nobody would ever answer, so the send gives 0 at once instead of waiting.
  if (!File(threadId, sent)) return 0;
  ThreadQueue& mine = QueueRegistry::Current();
  DWORD me = mine.ThreadId();
  for (;;) {
    // The receiver may send back to this thread before it answers; if that were not served here,
    // both threads would wait on each other.
    ServeSentMessages(mine);
    WaitEngine::Wait({}, false, INFINITE, [&](WaitClock::time_point, WaitClock::time_point*) {
      auto inbox = inboxes_.find(me);
      return sent->done || (inbox != inboxes_.end() && !inbox->second.empty());
    });
    std::lock_guard lock(KernelSync::Lock());
    if (sent->done) return sent->result;
  }
}

void MessageRouter::Answer(SentMessage& sent, LRESULT result) {
  {
    std::lock_guard lock(KernelSync::Lock());
    // The first answer counts: after an early Reply, the value the procedure returns later is
    // dropped.
    if (sent.done) return;
    sent.result = result;
    sent.done = true;
  }
  KernelSync::NotifyAll();
}

void MessageRouter::ServeSentMessages(ThreadQueue& queue) {
  // Cleared first: anything filed from here on sets the bit again.
  queue.ClearPending(QS_SENDMESSAGE);
  for (;;) {
    std::shared_ptr<SentMessage> next;
    {
      std::lock_guard lock(KernelSync::Lock());
      auto inbox = inboxes_.find(queue.ThreadId());
      if (inbox == inboxes_.end() || inbox->second.empty()) return;
      next = inbox->second.front();
      // Taken out before the call, so a nested round of serving inside the procedure cannot run
      // the same message twice.
      inbox->second.pop_front();
    }
    serving.push_back(next.get());
    LRESULT result = Call(next->window, next->message, next->wParam, next->lParam);
    serving.pop_back();
    Answer(*next, result);
  }
}

bool MessageRouter::InSend() const { return !serving.empty() && serving.back() != nullptr; }

// Releases the waiting sender while the procedure that serves it is still running.
bool MessageRouter::Reply(LRESULT result) {
  if (!InSend()) return false;
  Answer(*static_cast<SentMessage*>(serving.back()), result);
  return true;
}

void MessageRouter::ThreadEnded(DWORD threadId) {
  std::deque<std::shared_ptr<SentMessage>> left;
  {
    std::lock_guard lock(KernelSync::Lock());
    auto inbox = inboxes_.find(threadId);
    if (inbox == inboxes_.end()) return;
    // The inbox is emptied in one step and answered after the lock is released, because Answer
    // takes that lock itself.
    left.swap(inbox->second);
    inboxes_.erase(inbox);
  }
  for (const auto& sent : left) Answer(*sent, 0);
}

bool MessageRouter::HasWaiting(DWORD threadId) {
  std::lock_guard lock(KernelSync::Lock());
  auto inbox = inboxes_.find(threadId);
  return inbox != inboxes_.end() && !inbox->second.empty();
}

// WM_PAINT is made here on demand from the windows' paint state, not taken from a list of
// messages.
bool MessageRouter::SynthesizeMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* msg) {
  if (!filter.MatchesMessage(WM_PAINT) || filter.window == HWND_THREAD_MESSAGES_ONLY) return false;
  HWND window = Painting::NextToPaint(queue.ThreadId(), filter.window);
  if (!window) {
    // Only a search over all the thread's windows proves that nothing is left to paint; one
    // limited by a filter must leave the bit set.
    if (!filter.window) queue.ClearPending(QS_PAINT);
    return false;
  }
  *msg = MSG{window, WM_PAINT, 0, 0, GetTickCount(), CursorPos()};
  if (remove) {
    // An internal paint request is answered by one WM_PAINT; an update
    // region stays until it is validated.
    std::lock_guard lock(WindowTree::Lock());
    if (auto found = WindowTree::Find(window); found != nullptr && found->update.Empty()) found->internalPaint = false;
  }
  return true;
}

std::shared_ptr<ThreadQueue> MessageRouter::QueueOfWindow(HWND window) {
  DWORD owner = 0;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr || !found->parent) return nullptr;
    owner = found->threadId;
  }
  return QueueRegistry::Find(owner);
}

LRESULT MessageRouter::DispatchToWindow(const MSG& msg) { return Call(msg.hwnd, msg.message, msg.wParam, msg.lParam); }

POINT MessageRouter::CursorPos() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().cursorPos;
}

}  // namespace platform

namespace platform {

bool MessageRouter::Retrieved(MSG* msg, bool removed) {
  // A message that was only peeked at stays in the queue, so it must not change the input state
  // yet.
  if (removed) {
    std::lock_guard lock(WindowTree::Lock());
    InputState::Get().Retrieved(*msg);
  }
  return Hooks::Retrieved(msg, removed);
}

}  // namespace platform
