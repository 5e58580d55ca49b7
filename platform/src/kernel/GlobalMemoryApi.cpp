/*
 * Offers memory blocks through handles: each call looks its GlobalBlock up in the kernel handle
 * table and leaves sizes and lock counts to the block. Lookup sets ERROR_INVALID_HANDLE itself, so
 * the functions here simply return on a null block.
 */
#include "kernel/GlobalBlock.h"
#include "kernel/KernelHandles.h"
#include "platform/kernel.h"

using platform::GlobalBlock;
using platform::KernelHandles;

namespace {
constexpr UINT kKnownFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_MODIFY | GMEM_DDESHARE;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // GMEM_MODIFY is a known flag but makes sense only for an existing block, so it is refused here.
  if ((flags & ~kKnownFlags) != 0 || (flags & GMEM_MODIFY) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto block = GlobalBlock::Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return KernelHandles::Insert(block);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  auto block = KernelHandles::Lookup<GlobalBlock>(handle);
  if (block == nullptr) return nullptr;
  if ((flags & ~kKnownFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Changing the flags of a block changes nothing here: every block is moveable.
  if ((flags & GMEM_MODIFY) != 0) return handle;
  if (!block->Resize(bytes, (flags & GMEM_ZEROINIT) != 0)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
  auto block = KernelHandles::Lookup<GlobalBlock>(handle);
  return block != nullptr ? block->Lock() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  auto block = KernelHandles::Lookup<GlobalBlock>(handle);
  if (block == nullptr) return FALSE;
  bool wasLocked = false;
  bool stillLocked = block->Unlock(&wasLocked);
  // FALSE also means the last lock was released, so the last error tells the cases apart: NO_ERROR
  // for that, ERROR_NOT_LOCKED for a needless unlock.
  SetLastError(wasLocked ? NO_ERROR : ERROR_NOT_LOCKED);
  return stillLocked ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  auto block = KernelHandles::Lookup<GlobalBlock>(handle);
  return block != nullptr ? block->Size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  // The typed lookup comes first because Remove would take out any kind of object.
  if (KernelHandles::Lookup<GlobalBlock>(handle) == nullptr) return handle;
  KernelHandles::Remove(handle);
  return nullptr;
}
