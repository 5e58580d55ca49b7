// The layer's handle tables: every handle the layer gives out is a 32-bit key
// into one of these, mapped to the object behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

class PlatformObject {
 public:
  virtual ~PlatformObject();
};

class HandleTable {
 public:
  // Handles of one table start at firstValue (a multiple of 4) and step by 4,
  // so tables given different ranges do not hand out the same value.
  explicit HandleTable(uint32_t firstValue);

  uint32_t Insert(std::shared_ptr<PlatformObject> object);
  std::shared_ptr<PlatformObject> Find(uint32_t handle) const;
  std::shared_ptr<PlatformObject> Remove(uint32_t handle);

  template <class T>
  std::shared_ptr<T> FindAs(uint32_t handle) const {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, std::shared_ptr<PlatformObject>> objects_;
  uint32_t nextValue_;
};

}  // namespace platform
