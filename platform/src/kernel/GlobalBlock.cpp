/*
 * Keeps one heap allocation together with its requested size, its real capacity and a lock count,
 * all guarded by the block's own mutex once it is shared. While the count is above zero the
 * address must not move, so Resize reallocates only an unlocked block.
 */
#include "kernel/GlobalBlock.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// More than any machine we run on has; refused before the allocator sees it.
constexpr SIZE_T kLargestBlock = SIZE_T{1} << 40;

// Zero bytes still get an address of their own.
SIZE_T Reserved(SIZE_T bytes) { return bytes == 0 ? 1 : bytes; }
}  // namespace

std::shared_ptr<GlobalBlock> GlobalBlock::Allocate(SIZE_T bytes, bool zeroed) {
  if (bytes > kLargestBlock) return nullptr;
  void* memory = zeroed ? std::calloc(Reserved(bytes), 1) : std::malloc(Reserved(bytes));
  if (memory == nullptr) return nullptr;
  std::shared_ptr<GlobalBlock> block(new GlobalBlock);
  block->bytes_ = static_cast<unsigned char*>(memory);
  block->size_ = bytes;
  block->capacity_ = Reserved(bytes);
  return block;
}

GlobalBlock::~GlobalBlock() { std::free(bytes_); }

void* GlobalBlock::Lock() {
  std::lock_guard lock(mutex_);
  ++lockCount_;
  return bytes_;
}

bool GlobalBlock::Unlock(bool* wasLocked) {
  std::lock_guard lock(mutex_);
  *wasLocked = lockCount_ > 0;
  // An unlock without a lock leaves the count at zero instead of wrapping the unsigned value.
  if (lockCount_ == 0) return false;
  return --lockCount_ > 0;
}

SIZE_T GlobalBlock::Size() const {
  std::lock_guard lock(mutex_);
  return size_;
}

bool GlobalBlock::Resize(SIZE_T bytes, bool zeroNew) {
  std::lock_guard lock(mutex_);
  if (bytes > kLargestBlock) return false;
  // Capacity never goes down, so a block shrunk from 100 bytes to 10 can grow back to 100 in
  // place, even while locked.
  if (Reserved(bytes) > capacity_) {
    if (lockCount_ > 0) return false;
    void* grown = std::realloc(bytes_, Reserved(bytes));
    if (grown == nullptr) return false;
    bytes_ = static_cast<unsigned char*>(grown);
    capacity_ = Reserved(bytes);
  }
  if (zeroNew && bytes > size_) std::memset(bytes_ + size_, 0, bytes - size_);
  size_ = bytes;
  return true;
}

}  // namespace platform
