// A worker thread with a message queue: it receives its work as posted
// thread messages and runs until WM_QUIT.
#pragma once

#include <cstdint>

#include "framework/core/threads/WorkerThread.h"
#include "platform/messages.h"
#include "platform/types.h"

class UIThread : public WorkerThread {
 public:
  UIThread() = default;
  ~UIThread() override = default;

  // Serves the queue until WM_QUIT and answers its exit code. With a table,
  // keys it translates become WM_COMMAND to the accelerator window.
  int MessagePump(HWND acceleratorWindow, HACCEL accelerators);
  void RequestStop() { m_stopRequested = 1; }
  bool IsStopRequested() const { return m_stopRequested != 0; }

 protected:
  unsigned Run() override;
  void InitThread() override;
  // Nonzero polls the queue again at once; 0 waits for the next message.
  virtual int OnIdle();
  // 0 ends the thread at once with exit code -1 (ExitInstance is not called).
  virtual int InitInstance();
  virtual int ExitInstance();
  virtual int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  uint32_t m_stopRequested = 0;
};
