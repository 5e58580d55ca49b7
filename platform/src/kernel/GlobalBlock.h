// A global memory block: its bytes and its lock count.
#pragma once

#include <memory>
#include <mutex>

#include "core/HandleTable.h"
#include "platform/types.h"

namespace platform {

class GlobalBlock : public PlatformObject {
 public:
  // Null when the memory cannot be had.
  static std::shared_ptr<GlobalBlock> Allocate(SIZE_T bytes, bool zeroed);
  ~GlobalBlock() override;

  void* Lock();
  // False once the count is back at zero, or when it was not locked.
  bool Unlock(bool* wasLocked);
  SIZE_T Size() const;
  // A locked block keeps its address, so it may only shrink.
  bool Resize(SIZE_T bytes, bool zeroNew);

  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;

 private:
  GlobalBlock() = default;

  mutable std::mutex mutex_;
  unsigned char* bytes_ = nullptr;
  SIZE_T size_ = 0;
  SIZE_T capacity_ = 0;
  DWORD lockCount_ = 0;
};

}  // namespace platform
