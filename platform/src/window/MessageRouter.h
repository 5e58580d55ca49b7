// How messages reach windows: a send within a thread is a direct call of the
// window procedure; a send to another thread's window is filed with that
// thread and the sender waits, serving what is sent to it meanwhile, so sends
// may nest across threads in both directions. The router is also the
// window manager's side of the queue hooks.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "messages/QueueHooks.h"
#include "platform/window.h"

namespace platform {

class MessageRouter : public QueueHooks {
 public:
  static MessageRouter& Instance();

  LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Does not wait for another thread to answer.
  bool SendNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool InSend() const;
  bool Reply(LRESULT result);
  // The thread is gone: whoever waits on a send to it gets 0.
  void ThreadEnded(DWORD threadId);
  // Messages other threads sent to the thread wait to be served.
  bool HasWaiting(DWORD threadId);

  void ServeSentMessages(ThreadQueue& queue) override;
  bool SynthesizeMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* msg) override;
  std::shared_ptr<ThreadQueue> QueueOfWindow(HWND window) override;
  LRESULT DispatchToWindow(const MSG& msg) override;
  POINT CursorPos() override;
  bool Retrieved(MSG* msg, bool removed) override;

 private:
  struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool done = false;
    LRESULT result = 0;
  };

  // The window procedure, called with no lock held.
  static LRESULT Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SendAcross(DWORD threadId, const std::shared_ptr<SentMessage>& sent);
  bool File(DWORD threadId, const std::shared_ptr<SentMessage>& sent);
  void Answer(SentMessage& sent, LRESULT result);

  // Guarded by KernelSync::Lock(), so a waiting sender watches its own
  // inbox and its answer in one condition.
  std::unordered_map<DWORD, std::deque<std::shared_ptr<SentMessage>>> inboxes_;
};

}  // namespace platform
