#include "core/HandleTable.h"

namespace platform {

PlatformObject::~PlatformObject() = default;

HandleTable::HandleTable(uint32_t firstValue) : nextValue_(firstValue) {}

uint32_t HandleTable::Insert(std::shared_ptr<PlatformObject> object) {
  std::lock_guard lock(mutex_);
  // Values are not reused while their object lives; after a wrap the search
  // skips zero and the ones still taken.
  while (nextValue_ == 0 || objects_.count(nextValue_) != 0) nextValue_ += 4;
  uint32_t handle = nextValue_;
  nextValue_ += 4;
  objects_.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<PlatformObject> HandleTable::Find(uint32_t handle) const {
  std::lock_guard lock(mutex_);
  auto found = objects_.find(handle);
  return found == objects_.end() ? nullptr : found->second;
}

std::shared_ptr<PlatformObject> HandleTable::Remove(uint32_t handle) {
  std::lock_guard lock(mutex_);
  auto found = objects_.find(handle);
  if (found == objects_.end()) return nullptr;
  std::shared_ptr<PlatformObject> object = std::move(found->second);
  objects_.erase(found);
  return object;
}

}  // namespace platform
