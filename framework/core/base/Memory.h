// The framework's allocation functions. Every heap block goes through them so
// that one process-wide byte count can be shown and can drive the swapper.
#pragma once

#include <cstddef>
#include <cstdint>

// Sum of the actual (heap-reported) sizes of all live blocks.
int64_t GetAllocatedBytes();

// malloc plus accounting; null when the heap is exhausted (the count is then unchanged).
void* MemAlloc(size_t size);
// The framework's operator new: null on failure, callers report 0x20002.
void* MemNew(size_t size);
// A null block is ignored.
void MemFree(void* block);
// Adds the difference between the new and the old actual size.
void* MemRealloc(void* block, size_t size);
