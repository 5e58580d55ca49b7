#include "framework/core/threads/WorkerThread.h"

namespace {

constexpr int kThreadNotCreated = 0x40002;

}  // namespace

int WorkerThread::Start() {
  // The lock is held until the handle is stored: the new thread needs it
  // before it can take the handle out, even when Run returns at once.
  Lock();
  const uintptr_t handle = _beginthreadex(nullptr, 0, ThreadMain, this, 0, nullptr);
  m_thread = HANDLE(static_cast<uint32_t>(handle));
  Unlock();
  return handle ? 0 : kThreadNotCreated;
}

bool WorkerThread::IsRunning() {
  Lock();
  const bool running = m_running != 0;
  Unlock();
  return running;
}

HANDLE WorkerThread::GetThreadHandle() {
  Lock();
  const HANDLE handle = m_thread;
  Unlock();
  return handle;
}

unsigned WorkerThread::Run() {
  return 0;
}

void WorkerThread::InitThread() {}

unsigned WorkerThread::ThreadMain(void* object) {
  auto* self = static_cast<WorkerThread*>(object);
  self->m_threadId = GetCurrentThreadId();
  self->InitThread();
  self->Lock();
  self->m_running = 1;
  self->Unlock();

  const unsigned code = self->Run();

  self->Lock();
  const HANDLE handle = self->m_thread;
  self->m_thread = HANDLE();
  self->m_running = 0;
  const bool deleteSelf = self->m_deleteOnExit != 0;
  self->Unlock();
  if (deleteSelf) {
    delete self;
  }
  CloseHandle(handle);
  return code;
}
