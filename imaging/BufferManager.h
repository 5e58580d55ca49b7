// The store of every pixel buffer of the program. Users hold blocks by
// BufferHandle and lock them to work on their TiledBitmap; while nobody
// holds a block, the manager's thread may page its bitmap out to a swap
// file (or drop it when it can be rebuilt) and the next lock brings it back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/RefPtr.h"
#include "framework/core/UIThread.h"
#include "imaging/BufferBlock.h"
#include "imaging/BufferDescriptor.h"
#include "imaging/BufferHandle.h"
#include "imaging/Status.h"
#include "imaging/TiledBitmap.h"
#include "platform/kernel.h"

// Posted to the notification thread by the swapper.
constexpr UINT MsgMemoryStatus = 2380;
constexpr UINT MsgSwapFailed = 2383;

class BufferManager {
 public:
  static constexpr uint32_t kOwner = 0x20000000;
  static constexpr Status kStatusBusy = 0x70001;
  static constexpr int32_t kDefaultCachingPercentage = 40;

  BufferManager();
  // Swap files of blocks still alive are deleted; nothing is left on disk.
  ~BufferManager();
  BufferManager(const BufferManager&) = delete;
  BufferManager& operator=(const BufferManager&) = delete;

  Status Allocate(BufferHandle* handle, const BufferDescriptor& descriptor, uint32_t flags);
  Status AddRef(const BufferHandle& handle);
  Status Release(const BufferHandle& handle);
  // The lock lasts while the caller keeps the holder.
  Status Lock(RefPtr<TiledBitmap>& holder, const BufferHandle& handle);
  // Every writer into a locked bitmap calls it, or the swapper may drop the change.
  Status MarkModified(const BufferHandle& handle);
  Status GetDescriptor(const BufferHandle& handle, BufferDescriptor* descriptor);
  // A new block of the same descriptor; with copyPixels it gets the palette
  // and every pixel of the old one and is marked modified.
  Status CopyBlock(const BufferHandle& from, BufferHandle* to, bool copyPixels);
  // The palette, then every pixel of one block into another, marked modified.
  Status CopyPixels(const BufferHandle& from, const BufferHandle& to);
  static void CopyPalette(const TiledBitmap& from, TiledBitmap& to);
  // Replaces a handle that others share with one to a private copy of the
  // pixels (the shared reference is released); a sole handle stays as it is.
  Status MakePrivate(BufferHandle* handle);
  // The number of handle owners of a block; 0 for an unknown handle.
  int32_t ReferenceCount(const BufferHandle& handle);
  // The block's flags (0 for an unknown handle).
  uint32_t Flags(const BufferHandle& handle);

  // The swapper thread: a pass every 300 ms until StopSwapper.
  Status StartSwapper();
  void StopSwapper();
  void SwapPass();
  uint32_t SwapClock() const { return m_swapClock; }
  void SetSwapClock(uint32_t clock) { m_swapClock = clock; }

  // Settings: the caching percentage, the swap folder (with its trailing
  // separator; the process's private temporary folder unless set), the
  // thread that receives the memory messages, and a stand-in for the
  // physical memory size (0 measures it).
  void SetCachingPercentage(int32_t percent) { m_cachingPercentage = percent; }
  void SetSwapFolder(const std::string& folder) { m_swapFolder = folder; }
  void SetNotifyThread(DWORD threadId) { m_notifyThread = threadId; }
  void SetPhysicalMemory(uint64_t bytes) { m_physicalMemory = bytes; }
  std::string SwapFileName(const BufferBlock& block) const;

 private:
  class SwapperThread : public UIThread {
   public:
    explicit SwapperThread(BufferManager& manager) : m_manager(manager) {}

   protected:
    int OnIdle() override;

   private:
    BufferManager& m_manager;
  };

  using Bucket = std::vector<std::unique_ptr<BufferBlock>>;

  Status TryAcquire(const BufferHandle& handle, BufferBlock** block);
  Status Acquire(const BufferHandle& handle, BufferBlock** block);
  void ReleaseBusy(BufferBlock* block);
  BufferBlock* Find(const BufferHandle& handle);
  Status CreateBitmap(BufferBlock& block);
  Status RemoveBlock(BufferBlock* block);

  void SwapOut(BufferBlock& block);
  Status SwapWrite(BufferBlock& block);
  Status SwapRead(BufferBlock& block);
  Status DeleteSwapFile(BufferBlock& block);
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);
  bool ShouldPageOut(const BufferBlock& block) const;

  std::mutex m_lock;
  uint32_t m_swapClock;
  std::array<Bucket, 256> m_buckets;
  uint32_t m_counter = 0;

  int32_t m_cachingPercentage = kDefaultCachingPercentage;
  std::string m_swapFolder;
  DWORD m_notifyThread = 0;
  uint64_t m_physicalMemory = 0;
  uint64_t m_lastAvailPageFile = 0;
  uint64_t m_lastTotalPageFile = 0;
  uint32_t m_lastPercent = 0;
  std::unique_ptr<SwapperThread> m_thread;
};
