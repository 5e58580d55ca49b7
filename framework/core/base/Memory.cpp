#include "framework/core/base/Memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// The count itself doubles as its lock: a thread parks this value in it while
// it updates. The count is never negative, so no real count can look like it.
constexpr int64_t kCounterBusy = INT64_MIN;

std::atomic<int64_t> g_allocatedBytes{0};

int64_t UpdateCounter(int64_t change) {
  int64_t value;
  while ((value = g_allocatedBytes.exchange(kCounterBusy, std::memory_order_acquire)) == kCounterBusy) {
    std::this_thread::yield();
  }
  g_allocatedBytes.exchange(value + change, std::memory_order_release);
  return value;
}

int64_t ActualSize(void* block) { return static_cast<int64_t>(malloc_usable_size(block)); }

// Cells come and go tens of megabytes at a time. The C library's thresholds
// follow the largest block freed so far: once a 512 KiB block has gone, the
// heap hands back every free top above about 1 MiB, and the next cell faults
// each of its pages in anew. Fixed thresholds keep up to kKeptFreeBytes of
// freed memory for reuse; blocks under kMappedBlockBytes come from the heap,
// the size the library's own rule grows to.
constexpr int kKeptFreeBytes = 256 << 20;
constexpr int kMappedBlockBytes = 32 << 20;
[[maybe_unused]] const bool g_thresholdsFixed = [] {
  return mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes) == 1 && mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes) == 1;
}();

}  // namespace

int64_t GetAllocatedBytes() { return UpdateCounter(0); }

void* MemAlloc(size_t size) {
  void* block = std::malloc(size);
  if (block) {
    UpdateCounter(ActualSize(block));
  }
  return block;
}

void* MemNew(size_t size) { return MemAlloc(size); }

void MemFree(void* block) {
  if (!block) {
    return;
  }
  UpdateCounter(-ActualSize(block));
  std::free(block);
}

void* MemRealloc(void* block, size_t size) {
  int64_t before = block ? ActualSize(block) : 0;
  void* grown = std::realloc(block, size);
  if (!grown) {
    // realloc(p, 0) may free p and answer null; the old block is then gone.
    if (block && size == 0) {
      UpdateCounter(-before);
    }
    return nullptr;
  }
  UpdateCounter(ActualSize(grown) - before);
  return grown;
}

// The process's operator new and delete are the framework's, so blocks of
// standard containers count as well.
void* operator new(size_t size) {
  void* block = MemNew(size == 0 ? 1 : size);
  if (!block) {
    throw std::bad_alloc();
  }
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return MemNew(size == 0 ? 1 : size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return MemNew(size == 0 ? 1 : size); }
void operator delete(void* block) noexcept { MemFree(block); }
void operator delete[](void* block) noexcept { MemFree(block); }
void operator delete(void* block, size_t) noexcept { MemFree(block); }
void operator delete[](void* block, size_t) noexcept { MemFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { MemFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { MemFree(block); }
