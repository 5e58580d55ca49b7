/*
 * Gives a worker thread a message queue and a loop that serves it. InitThread makes the queue
 * before the thread counts as running; Run then brackets MessagePump with InitInstance and
 * ExitInstance. Messages for a window are dispatched to it, and those without one go to
 * OnThreadMessage.
 */
#include "framework/core/threads/UIThread.h"

#include "platform/resources.h"
#include "platform/window.h"

unsigned UIThread::Run() {
  if (!InitInstance()) {
    return static_cast<unsigned>(-1);
  }
  const int code = MessagePump(HWND(), HACCEL());
  ExitInstance();
  return static_cast<unsigned>(code);
}

void UIThread::InitThread() {
  // Peeking creates the thread's queue, so messages posted from now on wait there.
  MSG msg;
  PeekMessageA(&msg, HWND(), WM_USER, WM_USER, PM_NOREMOVE);
}

int UIThread::MessagePump(HWND acceleratorWindow, HACCEL accelerators) {
  MSG msg;
  for (;;) {
    if (!PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
      // A nonzero answer polls again at once; with 0 the thread sleeps until a message arrives.
      if (!OnIdle()) {
        WaitMessage();
      }
      continue;
    }
    // Comes before translation, so a key taken as a command makes no WM_CHAR and does not reach
    // its window.
    if (accelerators && TranslateAcceleratorA(acceleratorWindow, accelerators, &msg)) {
      continue;
    }
    if (msg.hwnd) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    // Called before the checks below, so an override also sees WM_QUIT and WM_CLOSE.
    OnThreadMessage(msg.message, msg.wParam, msg.lParam);
    if (msg.message == WM_QUIT) {
      return static_cast<int>(msg.wParam);
    }
    // The loop ends after the messages already queued.
    if (msg.message == WM_CLOSE) {
      PostThreadMessageA(GetThreadId(), WM_QUIT, 0, 0);
    }
  }
}

int UIThread::OnIdle() {
  return 0;
}

int UIThread::InitInstance() {
  return 1;
}

int UIThread::ExitInstance() {
  return 1;
}

int UIThread::OnThreadMessage(UINT, WPARAM, LPARAM) {
  return 0;
}
