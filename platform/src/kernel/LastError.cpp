/*
 * Keeps the last error in the current thread's state.
 */
#include "kernel/ThreadState.h"
#include "platform/kernel.h"

DWORD GetLastError() { return platform::ThreadState::Current().lastError; }

void SetLastError(DWORD error) { platform::ThreadState::Current().lastError = error; }
