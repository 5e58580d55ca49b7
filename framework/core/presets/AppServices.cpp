/*
 * Holds one process-wide pointer without owning it; the release store lets other threads see the
 * finished object.
 */
#include "framework/core/presets/AppServices.h"

#include <atomic>

namespace {
std::atomic<AppServices*> g_services{nullptr};
}

AppServices* AppServices::Get() { return g_services.load(std::memory_order_acquire); }

void AppServices::Set(AppServices* services) { g_services.store(services, std::memory_order_release); }
