/*
 * Creates events and changes their state through handles. CreateEventA stores a shared EventObject
 * in KernelHandles; SetEvent and ResetEvent both go through ChangeEvent, which looks the object up
 * and runs one change on it.
 */
#include "kernel/EventObject.h"
#include "kernel/KernelHandles.h"
#include "platform/kernel.h"

using platform::EventObject;
using platform::KernelHandles;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  // Only mutexes are shared by name; an unnamed event is all the system uses.
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return KernelHandles::Insert(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

namespace {
template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
  // The shared pointer keeps the event alive until the change is done.
  auto event = KernelHandles::Lookup<EventObject>(handle);
  if (event == nullptr) return FALSE;
  change(*event);
  return TRUE;
}
}  // namespace

BOOL SetEvent(HANDLE event) {
  return ChangeEvent(event, [](EventObject& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
  return ChangeEvent(event, [](EventObject& e) { e.Reset(); });
}
