// Base of every object that more than one owner holds: its own lock and an
// interlocked reference count that starts at 0.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/base/ObjectLock.h"

class RefCountedBase {
 public:
  virtual ~RefCountedBase() = default;
};

class RefObject : public RefCountedBase, public ObjectLock {
 public:
  RefObject() = default;
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;
  ~RefObject() override = default;

  void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when the count reaches 0 or below; answers the new count.
  int32_t Release();
  int32_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

 private:
  std::atomic<int32_t> m_refCount{0};
};
