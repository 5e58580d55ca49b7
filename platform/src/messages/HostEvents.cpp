#include "messages/HostEvents.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<HostEventSource*> installed{nullptr};
}

HostEventSource::~HostEventSource() = default;

void InstallHostEventSource(HostEventSource* source) { installed = source; }

DWORD ServeHostEvents() {
  HostEventSource* source = installed;
  return source != nullptr ? source->Serve() : INFINITE;
}

}  // namespace platform
