// The table of kernel object handles (threads, events, mutexes, files, find
// searches, memory blocks).
#pragma once

#include <memory>

#include "core/HandleTable.h"
#include "platform/kernel.h"

namespace platform {

class KernelHandles {
 public:
  static HANDLE Insert(std::shared_ptr<PlatformObject> object);
  static std::shared_ptr<PlatformObject> Find(HANDLE handle);
  static std::shared_ptr<PlatformObject> Remove(HANDLE handle);

  template <class T>
  static std::shared_ptr<T> FindAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }
  // As FindAs, setting ERROR_INVALID_HANDLE when the handle is not of that kind.
  template <class T>
  static std::shared_ptr<T> Lookup(HANDLE handle) {
    auto object = FindAs<T>(handle);
    if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return object;
  }
};

}  // namespace platform
