/*
 * Looks blocks up by handle in 256 buckets and lets one thread at a time work on a block's record.
 * m_lock covers the table and is held briefly, while the busy mark reserves a single block through
 * slow work such as a fill or a swap read. The mark is not recursive: a method must drop it before
 * calling another that acquires the same block, or it waits for itself forever. Pixels are made
 * lazily in Lock, from the background colour, the swap file or the source.
 */
#include "imaging/buffers/BufferManager.h"

#include <cstring>

#include "platform/timers.h"

namespace {

constexpr uint32_t kAllocateFlagMask = 0xFFFF;

size_t BucketOf(const BufferHandle& handle) {
  // The low 8 bits of the id pick the bucket, so ids 5 and 261 share bucket 5. The mask must match
  // the size of m_buckets.
  return handle.id & 255;
}

}  // namespace

BufferManager::BufferManager() : m_swapClock(timeGetTime()) {
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  // GetTempPathA answers 0 on failure and the size it needs when the buffer is too small, so only
  // a length inside the buffer means a path was written.
  if (length > 0 && length < sizeof(folder)) {
    m_swapFolder.assign(folder, length);
  }
}

BufferManager::~BufferManager() {
  // The thread must end first, as the teardown below takes no lock.
  StopSwapper();
  m_sources.clear();
  for (size_t b = m_buckets.size(); b-- > 0;) {
    for (auto& block : m_buckets[b]) {
      DeleteSwapFile(*block);
    }
    m_buckets[b].clear();
  }
}

BufferBlock* BufferManager::Find(const BufferHandle& handle) {
  for (auto& block : m_buckets[BucketOf(handle)]) {
    if (block->handle == handle) {
      return block.get();
    }
  }
  return nullptr;
}

// Tests and sets the mark under one hold of m_lock, so two threads can't both win the block. The
// pointer outlives the guard because a growing bucket moves its unique_ptrs, not the blocks they
// own.
Status BufferManager::TryAcquire(const BufferHandle& handle, BufferBlock** block) {
  std::lock_guard<std::mutex> guard(m_lock);
  BufferBlock* found = Find(handle);
  if (!found) {
    return kStatusFailed;
  }
  if (found->flags & kBufferBusy) {
    return kStatusBusy;
  }
  found->flags |= kBufferBusy;
  *block = found;
  return kStatusOk;
}

// Polls until the mark is free. The lookup starts afresh on each turn, so a block removed during
// the wait ends it with kStatusFailed.
Status BufferManager::Acquire(const BufferHandle& handle, BufferBlock** block) {
  for (;;) {
    const Status status = TryAcquire(handle, block);
    if (status != kStatusBusy) {
      return status;
    }
    Sleep(1);
  }
}

void BufferManager::ReleaseBusy(BufferBlock* block) {
  std::lock_guard<std::mutex> guard(m_lock);
  block->flags &= ~kBufferBusy;
}

Status BufferManager::Allocate(BufferHandle* handle, const BufferDescriptor& descriptor, uint32_t flags,
                               uint32_t source, int32_t frame, int32_t layer) {
  *handle = BufferHandle();
  RelieveMemory(BufferHandle());
  auto block = std::make_unique<BufferBlock>();
  block->source = source;
  // The mask keeps callers out of the manager's state bits: 0x20001 is stored as 0x40001, the load
  // flag plus the busy mark. Being born busy hides the half-made block from other threads once it
  // is in the table.
  block->flags = (flags & kAllocateFlagMask) | kBufferBusy;
  block->frame = frame;
  block->layer = layer;
  block->descriptor = descriptor;
  block->accessTime = timeGetTime();
  block->references = 1;
  BufferBlock* made = block.get();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    BufferSource* found = nullptr;
    if (source) {
      found = FindSource(source);
      if (!found) {
        return kStatusInvalidArgument;
      }
    }
    // The first id is 0, yet the handle isn't empty because its owner word is nonzero. Sources
    // draw on the same counter, also under m_lock.
    block->handle = BufferHandle{m_counter++, kOwner};
    m_buckets[BucketOf(block->handle)].push_back(std::move(block));
    if (found) {
      ++found->uses;
    }
  }
  const BufferHandle result = made->handle;
  ReleaseBusy(made);
  if (flags & kBufferLoadNow) {
    RefPtr<TiledBitmap> holder;
    Status status = Lock(holder, result);
    if (status == kStatusOk) {
      // Once the source is dropped, it can't supply these pixels again, so the block has to count
      // as changed before that happens.
      status = MarkModified(result);
    }
    if (status != kStatusOk) {
      holder.Set(nullptr);
      // Drops the only reference, which removes the block and gives back its use of the source.
      Release(result);
      return status;
    }
    if (source) {
      ReleaseSource(source);
      BufferBlock* loaded = nullptr;
      status = Acquire(result, &loaded);
      if (status != kStatusOk) {
        Release(result);
        return status;
      }
      // The use is already returned; clearing the id keeps the final Release from returning it
      // twice.
      loaded->source = 0;
      ReleaseBusy(loaded);
    }
  }
  *handle = result;
  return kStatusOk;
}

Status BufferManager::AddRef(const BufferHandle& handle) {
  BufferBlock* block = nullptr;
  const Status status = Acquire(handle, &block);
  if (status != kStatusOk) {
    return status;
  }
  ++block->references;
  ReleaseBusy(block);
  return kStatusOk;
}

Status BufferManager::RemoveBlock(BufferBlock* block) {
  std::lock_guard<std::mutex> guard(m_lock);
  Bucket& bucket = m_buckets[BucketOf(block->handle)];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if (it->get() == block) {
      bucket.erase(it);
      return kStatusOk;
    }
  }
  return kStatusFailed;
}

Status BufferManager::Release(const BufferHandle& handle) {
  BufferBlock* block = nullptr;
  const Status status = Acquire(handle, &block);
  if (status != kStatusOk) {
    return status;
  }
  // At the last reference the mark is left set until the block is erased, so threads waiting in
  // Acquire never get a dying block; their next lookup fails instead. A holder still out keeps its
  // own reference to the bitmap.
  if (--block->references > 0) {
    ReleaseBusy(block);
    return kStatusOk;
  }
  DeleteSwapFile(*block);
  block->bitmap.Set(nullptr);
  if (block->source) {
    ReleaseSource(block->source);
  }
  return RemoveBlock(block);
}

Status BufferManager::CreateBitmap(BufferBlock& block) {
  RefPtr<TiledBitmap> bitmap(new (std::nothrow) TiledBitmap());
  if (!bitmap) {
    return kStatusOutOfMemory;
  }
  const BufferDescriptor& d = block.descriptor;
  Status status = bitmap->Create(static_cast<int32_t>(d.format), static_cast<int32_t>(d.width),
                                 static_cast<int32_t>(d.height), static_cast<int32_t>(d.tileSize), 1, d.xDpi, d.yDpi);
  if (status != kStatusOk) {
    return status;
  }
  if (!(block.flags & kBufferNoFill)) {
    status = bitmap->AllocateAllTiles(false);
    if (status != kStatusOk) {
      return status;
    }
    ColorValue rgba;
    d.background.To32(rgba, ColorType::Rgba8);
    const uint32_t color = rgba.Channels32();
    const uint32_t colors[2] = {color, color};
    bitmap->Fill(colors, 0);
  }
  // Stored only when complete, so a failure above leaves the block without a bitmap and the next
  // lock tries again.
  block.bitmap = bitmap;
  return kStatusOk;
}

Status BufferManager::Lock(RefPtr<TiledBitmap>& holder, const BufferHandle& handle) {
  holder.Set(nullptr);
  RelieveMemory(handle);
  BufferBlock* block = nullptr;
  Status status = Acquire(handle, &block);
  if (status != kStatusOk) {
    return status;
  }
  block->accessTime = timeGetTime();
  if (!block->bitmap) {
    status = CreateBitmap(*block);
    // The swap file comes before the source, since a paged-out block may carry edits that the
    // source doesn't have.
    if (status == kStatusOk && (block->flags & kBufferPagedOut)) {
      status = SwapRead(*block);
      if (status != kStatusOk) {
        SwapOut(*block);
      }
    } else if (status == kStatusOk && block->source) {
      // A failed fill leaves no bitmap behind: a blank image must never pass
      // for the file's pixels, so every later lock asks the source again.
      status = FillFromSource(*block);
      if (status != kStatusOk) {
        block->bitmap.Set(nullptr);
      }
    }
  }
  if (status == kStatusOk) {
    holder = block->bitmap;
  }
  ReleaseBusy(block);
  return status;
}

Status BufferManager::MarkModified(const BufferHandle& handle) {
  BufferBlock* block = nullptr;
  const Status status = Acquire(handle, &block);
  if (status != kStatusOk) {
    return status;
  }
  block->accessTime = timeGetTime();
  block->flags |= kBufferChanged | kBufferSwapFileStale;
  ReleaseBusy(block);
  return kStatusOk;
}

Status BufferManager::GetDescriptor(const BufferHandle& handle, BufferDescriptor* descriptor) {
  BufferBlock* block = nullptr;
  const Status status = Acquire(handle, &block);
  if (status != kStatusOk) {
    return status;
  }
  *descriptor = block->descriptor;
  ReleaseBusy(block);
  return kStatusOk;
}

// Doesn't wait for the busy mark, so it answers even during a long fill; the count is a snapshot.
int32_t BufferManager::ReferenceCount(const BufferHandle& handle) {
  std::lock_guard<std::mutex> guard(m_lock);
  const BufferBlock* block = Find(handle);
  return block ? block->references : 0;
}

uint32_t BufferManager::Flags(const BufferHandle& handle) {
  std::lock_guard<std::mutex> guard(m_lock);
  const BufferBlock* block = Find(handle);
  return block ? block->flags : 0;
}

Status BufferManager::CopyBlock(const BufferHandle& from, BufferHandle* to, bool copyPixels) {
  *to = BufferHandle();
  BufferDescriptor descriptor;
  Status status = GetDescriptor(from, &descriptor);
  if (status != kStatusOk) {
    return status;
  }
  BufferHandle made;
  // The copy starts with no flags, no source and one reference. Pixels still waiting in the old
  // block's source are loaded when CopyPixels locks that block.
  status = Allocate(&made, descriptor, 0);
  if (status != kStatusOk) {
    return status;
  }
  if (copyPixels) {
    status = CopyPixels(from, made);
    if (status != kStatusOk) {
      Release(made);
      return status;
    }
  }
  *to = made;
  return kStatusOk;
}

Status BufferManager::MakePrivate(BufferHandle* handle) {
  if (ReferenceCount(*handle) <= 1) {
    return kStatusOk;
  }
  BufferHandle copy;
  const Status status = CopyBlock(*handle, &copy, true);
  if (status != kStatusOk) {
    return status;
  }
  // With three owners, the shared block drops to two and the caller's handle then names a copy
  // with one.
  Release(*handle);
  *handle = copy;
  return kStatusOk;
}

void BufferManager::CopyPalette(const TiledBitmap& from, TiledBitmap& to) {
  // Palettes of different lengths are left alone, which also keeps the copy within the target's
  // table.
  if (from.PaletteCount() && from.PaletteCount() == to.PaletteCount()) {
    std::memcpy(to.Palette(), from.Palette(), from.PaletteCount() * sizeof(uint32_t));
  }
}

Status BufferManager::CopyPixels(const BufferHandle& from, const BufferHandle& to) {
  RefPtr<TiledBitmap> source;
  RefPtr<TiledBitmap> target;
  Status status = Lock(source, from);
  if (status == kStatusOk) {
    status = Lock(target, to);
  }
  if (status != kStatusOk) {
    return status;
  }
  CopyPalette(*source, *target);
  status = source->CopyTo(target.Get(), nullptr);
  return status == kStatusOk ? MarkModified(to) : status;
}
