/*
 * Keeps the installed hooks in one atomic pointer, which threads read without a lock; nothing here
 * deletes them.
 */
#include "messages/QueueHooks.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<QueueHooks*> installed{nullptr};
}

QueueHooks::~QueueHooks() = default;

bool QueueHooks::Retrieved(MSG*, bool) { return true; }

void InstallQueueHooks(QueueHooks* hooks) { installed = hooks; }

QueueHooks* InstalledQueueHooks() { return installed; }

}  // namespace platform
