/*
 * Turns handles into waitable objects for WaitEngine, and closes handles. A single wait is a
 * multiple wait with one handle, so both pass the same checks.
 */
#include "kernel/KernelHandles.h"
#include "kernel/WaitEngine.h"
#include "platform/kernel.h"

namespace platform {

// On failure objects may already hold the entries found before the bad handle, so the caller must
// not wait on it.
bool WaitEngine::Resolve(DWORD count, const HANDLE* handles, std::vector<std::shared_ptr<WaitableObject>>* objects) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    auto object = KernelHandles::Lookup<WaitableObject>(handles[i]);
    if (object == nullptr) return false;
    objects->push_back(std::move(object));
  }
  return true;
}

}  // namespace platform

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  // Shared ownership keeps the objects alive for the whole wait, even if another thread closes a
  // handle meanwhile.
  std::vector<std::shared_ptr<platform::WaitableObject>> objects;
  // Resolve accepts a count of 0, so an empty wait has to be refused here.
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  if (!platform::WaitEngine::Resolve(count, handles, &objects)) return WAIT_FAILED;
  return platform::WaitEngine::Wait(objects, waitAll != FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
  if (platform::KernelHandles::Remove(handle) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
