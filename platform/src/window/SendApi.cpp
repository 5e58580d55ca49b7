// Window messages in and out: sending, posting, registered message numbers
// and the character messages made from key messages.
#include <strings.h>

#include <mutex>
#include <string>
#include <vector>

#include "handover/HandOver.h"
#include "messages/ThreadQueue.h"
#include "window/MessageRouter.h"

using platform::MessageRouter;

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (platform::IsRemoteWindow(window)) return platform::SendRemote(window, message, wParam, lParam);
  return MessageRouter::Instance().Send(window, message, wParam, lParam);
}

BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MessageRouter::Instance().SendNotify(window, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
  auto queue = MessageRouter::Instance().QueueOfWindow(window);
  if (queue == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  queue->Post(MSG{window, message, wParam, lParam, GetTickCount(), MessageRouter::Instance().CursorPos()});
  return TRUE;
}

BOOL InSendMessage() { return MessageRouter::Instance().InSend() ? TRUE : FALSE; }

BOOL ReplyMessage(LRESULT result) { return MessageRouter::Instance().Reply(result) ? TRUE : FALSE; }

UINT RegisterWindowMessageA(LPCSTR name) {
  // Registered messages take the range above the fixed ones, the same number
  // for the same name (in any case) for the life of the process.
  constexpr UINT kFirstRegistered = 0xC000;
  static std::mutex lock;
  static std::vector<std::string>* names = new std::vector<std::string>;
  if (name == nullptr || name[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard guard(lock);
  for (size_t i = 0; i < names->size(); ++i) {
    if (strcasecmp((*names)[i].c_str(), name) == 0) return kFirstRegistered + static_cast<UINT>(i);
  }
  if (names->size() >= 0x3FFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  names->push_back(name);
  return kFirstRegistered + static_cast<UINT>(names->size() - 1);
}
