// How the window manager plugs into the thread message queues. The queues
// know nothing of windows; everything window-shaped comes in through these
// hooks and through ThreadQueue's public calls:
//   - window-targeted posted messages: ThreadQueue::Post with msg.hwnd set,
//     on the queue of the window's thread (they keep order with thread
//     messages);
//   - cross-thread sent messages: the sender files the message in its own
//     structures, calls ThreadQueue::Wake(QS_SENDMESSAGE) on the target's
//     queue and waits; the target serves it in ServeSentMessages, which runs
//     at every pass of GetMessageA/PeekMessageA and as soon as a send comes
//     while the thread waits in GetMessageA, WaitMessage or
//     MsgWaitForMultipleObjects(Ex);
//   - WM_PAINT and other synthesized messages: SynthesizeMessage, asked after
//     posted messages and the quit request and before timers; Wake(QS_PAINT)
//     when a window becomes invalid, ClearPending(QS_PAINT) when none is left;
//   - hooks: Retrieved sees every message GetMessageA/PeekMessageA return;
//   - window timers: SetTimer/KillTimer with a window find the queue through
//     QueueOfWindow and keep the timer there with the thread timers;
//   - a destroyed window: the window manager kills its timers; messages
//     still posted to it are retrieved as usual and DispatchToWindow drops
//     them, as the system does.
#pragma once

#include <memory>

#include "messages/MessageFilter.h"

namespace platform {

class ThreadQueue;

class QueueHooks {
 public:
  virtual ~QueueHooks();

  // Serves the messages other threads have sent to this queue's thread.
  virtual void ServeSentMessages(ThreadQueue& queue) = 0;
  // Fills *msg with a synthesized message the filter accepts (removing it
  // from its source when remove is set); false when there is none.
  virtual bool SynthesizeMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* msg) = 0;
  // The queue of the thread that owns the window; null for no such window.
  virtual std::shared_ptr<ThreadQueue> QueueOfWindow(HWND window) = 0;
  // DispatchMessageA of a message for a window.
  virtual LRESULT DispatchToWindow(const MSG& msg) = 0;
  // The cursor position stamped into messages as they are posted.
  virtual POINT CursorPos() = 0;
  // A message GetMessageA or PeekMessageA is about to hand out, shown to the
  // thread's hooks, which may change it; false when a hook swallows it (only
  // for a removed message).
  virtual bool Retrieved(MSG* msg, bool removed);
};

// Installed once, before any window exists; null takes the hooks away.
void InstallQueueHooks(QueueHooks* hooks);
QueueHooks* InstalledQueueHooks();

}  // namespace platform
