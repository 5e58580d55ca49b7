/*
 * Keeps the one installed event source in an atomic pointer and forwards calls to it.
 */
#include "messages/HostEvents.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<HostEventSource*> installed{nullptr};
}

HostEventSource::~HostEventSource() = default;

void InstallHostEventSource(HostEventSource* source) { installed = source; }

DWORD ServeHostEvents() {
  // One flag per thread: a nested call is turned away, while other threads still reach the source.
  thread_local bool serving = false;
  HostEventSource* source = installed;
  if (source == nullptr || serving) return INFINITE;
  serving = true;
  DWORD due = source->Serve();
  serving = false;
  return due;
}

void HostCursorChanged() {
  HostEventSource* source = installed;
  if (source != nullptr) source->CursorChanged();
}

}  // namespace platform
