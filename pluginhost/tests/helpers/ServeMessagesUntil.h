// The user-interface thread's wait in the tests: it serves its messages, as
// the program's own waits do, until the event is set, then runs what is left.
#pragma once

#include "platform/kernel.h"
#include "platform/messages.h"

inline void ServeMessagesUntil(HANDLE event) {
  MSG msg;
  while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    while (PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  while (PeekMessageA(&msg, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}
