// A background thread owned by an object: Start runs the virtual Run on a
// new thread, and the running flag tells other threads whether it is still
// at work.
#pragma once

#include <cstdint>

#include "framework/core/base/ObjectLock.h"
#include "platform/kernel.h"

class WorkerThread : public ObjectLock {
 public:
  WorkerThread() = default;
  ~WorkerThread() override = default;

  // 0, or 0x40002 when the thread cannot be created.
  int Start();
  bool IsRunning();
  DWORD GetThreadId() const { return m_threadId; }
  // 0 once the thread has ended (it closes its own handle).
  HANDLE GetThreadHandle();
  // The thread deletes the object after Run; its owner must not touch it then.
  void SetDeleteOnExit(bool deleteOnExit) { m_deleteOnExit = deleteOnExit ? 1 : 0; }

 protected:
  virtual unsigned Run();
  virtual void InitThread();

 private:
  static unsigned ThreadMain(void* object);

  DWORD m_threadId = 0;
  HANDLE m_thread;
  uint32_t m_deleteOnExit = 0;
  uint32_t m_running = 0;
};
