/*
 * Starts threads and answers for their priority, exit code and ids, and puts threads to sleep.
 * _beginthreadex stores a ThreadObject in the handle table and shares it with a detached thread,
 * so the object outlives a closed handle while the routine runs. The other handle calls look that
 * same object up again, and Finish, the thread's last step, makes its exit code visible and wakes
 * waiters.
 */
#include <unistd.h>

#include <cerrno>
#include <future>
#include <system_error>
#include <thread>

#include "kernel/ErrnoMapping.h"
#include "kernel/KernelHandles.h"
#include "kernel/ThreadObject.h"
#include "kernel/ThreadState.h"
#include "platform/kernel.h"

using platform::KernelHandles;
using platform::ThreadObject;

// Any nonzero initFlags is refused, so a suspended start is not available.
uintptr_t _beginthreadex(void*, unsigned, ThreadStartRoutine start, void* arg, unsigned initFlags,
                         unsigned* threadId) {
  if (start == nullptr || initFlags != 0) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto thread = std::make_shared<ThreadObject>();
  HANDLE handle = KernelHandles::Insert(thread);
  // The new thread reports its id before it runs the routine, so the caller
  // can post to it as soon as _beginthreadex answers.
  // Shared, so the promise outlives a set_value still finishing after the
  // caller has its answer.
  auto started = std::make_shared<std::promise<DWORD>>();
  std::future<DWORD> startedId = started->get_future();
  // std::thread throws when the system cannot start a thread; the handle inserted above then has
  // to be taken back.
  try {
    std::thread([thread, start, arg, started] {
      platform::ThreadState& state = platform::ThreadState::Current();
      started->set_value(state.ThreadId());
      DWORD exitCode = start(arg);
      // Comes before Finish, so whoever waits on the handle finds this thread's exit work already
      // done.
      state.RunExitWork();
      thread->Finish(exitCode);
    }).detach();
  } catch (const std::system_error& error) {
    KernelHandles::Remove(handle);
    errno = error.code().value();
    platform::SetLastErrorFromErrno();
    return 0;
  }
  // Blocks until the new thread has set its id, which also means ThreadState exists there.
  DWORD id = startedId.get();
  if (threadId != nullptr) *threadId = id;
  return handle.raw();
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
  auto thread = KernelHandles::Lookup<ThreadObject>(handle);
  if (thread == nullptr) return FALSE;
  // Accepts -2 to 2 plus the two outliers -15 and 15; 3, for example, is refused.
  bool known = (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
               priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
  if (!known) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  thread->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE handle) {
  auto thread = KernelHandles::Lookup<ThreadObject>(handle);
  if (thread == nullptr) return THREAD_PRIORITY_ERROR_RETURN;
  return thread->priority;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = KernelHandles::Lookup<ThreadObject>(handle);
  if (thread == nullptr) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() { return platform::ThreadState::Current().ThreadId(); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    // pause returns after each handled signal, so only the loop makes the sleep endless.
    for (;;) pause();
  }
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
