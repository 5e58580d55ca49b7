/*
 * Checks that the heap wrappers keep a running byte count that agrees with what the heap really
 * hands out. The tests compare readings taken before and after an action, because the count is
 * shared by the whole process and its absolute value depends on whatever else is alive. This works
 * only while no other thread allocates between the two readings.
 */
#include "framework/core/base/Memory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <thread>

// The failure test asks the heap for more than it can give; the sanitizer's
// heap must then answer null as the system heap does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

TEST(Memory, FreeingNullChangesNothing) {
  int64_t before = GetAllocatedBytes();
  MemFree(nullptr);
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(Memory, CountGrowsByActualSizeAndReturnsAfterFree) {
  int64_t before = GetAllocatedBytes();
  void* block = MemAlloc(10);
  ASSERT_NE(block, nullptr);
  // The heap may round a request up, for example 10 bytes to 24 on 64-bit glibc, so the expected
  // growth is the usable size and not the size asked for.
  int64_t actual = static_cast<int64_t>(malloc_usable_size(block));
  EXPECT_GE(actual, 10);
  EXPECT_EQ(GetAllocatedBytes() - before, actual);
  MemFree(block);
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(Memory, ReallocAddsOnlyTheDifference) {
  void* block = MemAlloc(16);
  ASSERT_NE(block, nullptr);
  int64_t oldSize = static_cast<int64_t>(malloc_usable_size(block));
  int64_t before = GetAllocatedBytes();
  block = MemRealloc(block, 4096);
  ASSERT_NE(block, nullptr);
  int64_t newSize = static_cast<int64_t>(malloc_usable_size(block));
  // Adding the full new size without taking off the old one would count the first block twice.
  EXPECT_EQ(GetAllocatedBytes() - before, newSize - oldSize);
  MemFree(block);
}

TEST(Memory, FailedAllocationLeavesTheCountAlone) {
  int64_t before = GetAllocatedBytes();
  EXPECT_EQ(MemAlloc(SIZE_MAX / 2), nullptr);
  void* block = MemAlloc(8);
  // A failed realloc leaves the old block valid and still owned by the caller. Its bytes must stay
  // counted until the MemFree below, or the final reading would fall under the first.
  EXPECT_EQ(MemRealloc(block, SIZE_MAX / 2), nullptr);
  MemFree(block);
  EXPECT_EQ(GetAllocatedBytes(), before);
}

// A 32-bit count wraps past 2 GiB; the count must carry sizes beyond that.
TEST(Memory, CountIsWiderThan32Bits) {
  static_assert(sizeof(GetAllocatedBytes()) == 8);
  int64_t before = GetAllocatedBytes();
  void* blocks[3] = {};
  for (void*& block : blocks) {
    block = MemAlloc(size_t{1} << 30);
    ASSERT_NE(block, nullptr);
  }
  // Three blocks of 1 GiB make 3221225472 bytes, above the signed 32-bit limit of 2147483647. The
  // check is a lower bound because usable sizes may be larger.
  EXPECT_GE(GetAllocatedBytes() - before, int64_t{3} << 30);
  for (void* block : blocks) {
    MemFree(block);
  }
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(Memory, OperatorNewIsCounted) {
  int64_t before = GetAllocatedBytes();
  // Volatile, so that the optimiser cannot leave the allocation out.
  int* volatile numbers = new int[1000];
  EXPECT_GE(GetAllocatedBytes() - before, int64_t{4000});
  delete[] numbers;
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(Memory, ConcurrentUpdatesLoseNothing) {
  int64_t before = GetAllocatedBytes();
  std::thread threads[4];
  for (auto& thread : threads) {
    thread = std::thread([] {
      for (int i = 0; i < 20000; ++i) {
        void* block = MemAlloc(static_cast<size_t>(1 + i % 200));
        // Sizes move both ways: i = 10 grows 11 to 71, i = 45 shrinks 46 to 16. The threads
        // therefore add and subtract differences at the same time.
        block = MemRealloc(block, static_cast<size_t>(1 + (i * 7) % 300));
        MemFree(block);
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // Read only after the joins. One lost update among the 80,000 rounds would leave a lasting
  // difference here.
  EXPECT_EQ(GetAllocatedBytes(), before);
}

}  // namespace
