/*
 * Readers reach the current settings through one atomic pointer, which starts at a constant
 * default object. A linked list owns every object loaded since; reload and reset change it under
 * one mutex, which readers never take.
 */
#include "plugins/server/base/PublishedSettings.h"

#include <atomic>
#include <mutex>
#include <new>

#include "framework/core/base/Memory.h"

namespace {

struct PublishedNode {
  MainPluginsSettings settings;
  PublishedNode* older = nullptr;
};

const MainPluginsSettings kDefaults;
std::atomic<const MainPluginsSettings*> published{&kDefaults};
// Every object published so far, newest first; guarded by the lock.
std::mutex retiredLock;
PublishedNode* newest = nullptr;

}  // namespace

const MainPluginsSettings& CurrentServerSettings() { return *published.load(std::memory_order_acquire); }

void ReloadServerSettings(const char* moduleKey) {
  void* block = MemAlloc(sizeof(PublishedNode));
  if (!block) return;
  auto* node = new (block) PublishedNode;
  node->settings.Load(moduleKey);
  std::lock_guard<std::mutex> hold(retiredLock);
  node->older = newest;
  newest = node;
  // The release store pairs with the acquire load in CurrentServerSettings, so a reader that sees
  // the new pointer also sees the values loaded before it.
  published.store(&node->settings, std::memory_order_release);
}

void ResetServerSettings() {
  std::lock_guard<std::mutex> hold(retiredLock);
  published.store(&kDefaults, std::memory_order_release);
  while (newest) {
    PublishedNode* node = newest;
    newest = node->older;
    node->~PublishedNode();
    MemFree(node);
  }
}
