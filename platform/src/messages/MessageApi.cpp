#include <algorithm>
#include <chrono>

#include "kernel/WaitEngine.h"
#include "messages/HostEvents.h"
#include "messages/QueueHooks.h"
#include "messages/QueueRegistry.h"
#include "platform/messages.h"

using platform::MessageFilter;
using platform::QueueRegistry;
using platform::WaitEngine;

namespace {
POINT CursorPos() {
  platform::QueueHooks* hooks = platform::InstalledQueueHooks();
  return hooks != nullptr ? hooks->CursorPos() : POINT{0, 0};
}

// The thread's hooks see a retrieved message; false when one swallowed it.
bool PassHooks(MSG* msg, bool removed) {
  platform::QueueHooks* hooks = platform::InstalledQueueHooks();
  return hooks == nullptr || hooks->Retrieved(msg, removed);
}

// Waits until new input of any kind has come since the last look, or until
// the host's events are due.
void WaitForInput(platform::ThreadQueue& queue) {
  WaitEngine::Wait({}, false, platform::ServeHostEvents(), queue.InputCondition(QS_ALLINPUT, false));
}

// One look for PeekMessageA; false when nothing the filter takes is there.
bool Peek(platform::ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* msg) {
  while (queue.Retrieve(filter, remove, msg)) {
    if (PassHooks(msg, remove)) return true;
  }
  return false;
}

// Waits for the objects or new input of the mask, serving messages other
// threads send meanwhile, so a sender never waits on a thread that is
// waiting itself; a sent message ends the wait only when the mask asks.
DWORD WaitServingSends(platform::ThreadQueue& queue, const std::vector<std::shared_ptr<platform::WaitableObject>>& objects,
                       bool waitAll, DWORD milliseconds, DWORD wakeMask, bool inputAvailable) {
  const bool forever = milliseconds == INFINITE;
  const auto deadline = platform::WaitClock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  for (;;) {
    DWORD left = INFINITE;
    if (!forever) {
      auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - platform::WaitClock::now());
      left = static_cast<DWORD>(std::max<int64_t>(rest.count(), 0));
    }
    DWORD slice = std::min(left, platform::ServeHostEvents());
    DWORD result = WaitEngine::Wait(objects, waitAll, slice, queue.InputCondition(wakeMask, inputAvailable),
                                    queue.SentCondition());
    // The host's events are due again before the caller's time is up.
    if (result == WAIT_TIMEOUT && slice != left) continue;
    if (result != WaitEngine::kInterrupted) return result;
    queue.ServeSentMessages();
    if ((wakeMask & QS_SENDMESSAGE) != 0) return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
  }
}
}  // namespace

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Like every message call, this gives the calling thread its queue, so a
  // thread can post to itself before it first looks at its queue.
  QueueRegistry::Current();
  auto queue = QueueRegistry::Find(threadId);
  if (queue == nullptr) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  queue->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), CursorPos()});
  return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  platform::ThreadQueue& queue = QueueRegistry::Current();
  MessageFilter filter{window, filterMin, filterMax};
  for (;;) {
    if (!queue.Retrieve(filter, true, msg)) {
      WaitForInput(queue);
    } else if (PassHooks(msg, true)) {
      return msg->message == WM_QUIT ? 0 : 1;
    }
  }
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::ThreadQueue& queue = QueueRegistry::Current();
  MessageFilter filter{window, filterMin, filterMax};
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (Peek(queue, filter, remove, msg)) return TRUE;
  // An empty queue takes in the host's events.
  platform::ServeHostEvents();
  return Peek(queue, filter, remove, msg) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) { QueueRegistry::Current().PostQuit(exitCode); }

BOOL WaitMessage() {
  WaitServingSends(QueueRegistry::Current(), {}, false, INFINITE, QS_ALLINPUT & ~QS_SENDMESSAGE, false);
  return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  std::vector<std::shared_ptr<platform::WaitableObject>> objects;
  if (!WaitEngine::Resolve(count, handles, (flags & MWMO_WAITALL) != 0, &objects)) return WAIT_FAILED;
  return WaitServingSends(QueueRegistry::Current(), objects, (flags & MWMO_WAITALL) != 0, milliseconds, wakeMask,
                          (flags & MWMO_INPUTAVAILABLE) != 0);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

LONG GetMessageTime() { return static_cast<LONG>(QueueRegistry::Current().LastMessageTime()); }

DWORD GetMessagePos() {
  POINT pos = QueueRegistry::Current().LastMessagePos();
  return MAKELONG(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y));
}
