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

#include "framework/core/base/RefPtr.h"
#include "framework/core/threads/UIThread.h"
#include "imaging/buffers/BufferBlock.h"
#include "imaging/buffers/BufferDescriptor.h"
#include "imaging/buffers/BufferHandle.h"
#include "imaging/buffers/FileProgress.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "platform/kernel.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/IProgressSink.h"

// Posted to the notification thread by the swapper.
constexpr UINT MsgMemoryStatus = 2380;
constexpr UINT MsgSwapFailed = 2383;

// Flag of a source: its file is deleted when the source goes or is replaced.
constexpr uint32_t kSourceDeleteFile = 16;

// An import reader that blocks are filled from, serialised by its own lock.
struct BufferSource {
  uint32_t id = 0;
  uint32_t flags = 0;
  int32_t uses = 0;
  IImportReader* reader = nullptr;
  std::string path;
  std::mutex lock;

  ~BufferSource();
  // Closes and releases the reader and deletes a flagged file.
  void Detach();
  // Takes a reference to the new reader, releases the one still held (without
  // closing it) and keeps the new flags and path.
  void Adopt(IImportReader* newReader, uint32_t newFlags, const char* newPath);
};

class BufferManager : public IProgressSink {
 public:
  static constexpr uint32_t kOwner = 0x20000000;
  static constexpr Status kStatusBusy = 0x70001;
  static constexpr int32_t kDefaultCachingPercentage = 40;

  BufferManager();
  // Swap files of blocks still alive are deleted; nothing is left on disk.
  virtual ~BufferManager();
  BufferManager(const BufferManager&) = delete;
  BufferManager& operator=(const BufferManager&) = delete;

  // With a source the block is filled from its reader (source frame and
  // layer) at the first lock, or at once with kBufferLoadNow, after which it
  // no longer needs the source. A load-now block whose fill fails is not
  // kept: the failure is answered and the handle stays empty.
  Status Allocate(BufferHandle* handle, const BufferDescriptor& descriptor, uint32_t flags, uint32_t source = 0,
                  int32_t frame = 0, int32_t layer = 0);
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

  // Sources start with one use, the registering owner's, which it drops
  // with ReleaseSource once its blocks are allocated.
  Status RegisterSource(uint32_t* id, IImportReader* reader, uint32_t flags, const char* path);
  Status ReleaseSource(uint32_t id);
  // After saving over the source's file: the old reader closed, the new one taken.
  Status ReplaceSource(uint32_t id, IImportReader* reader, uint32_t flags, const char* path);
  // The same, leaving the old reader open and its file in place for whoever
  // else holds them.
  Status SetSource(uint32_t id, IImportReader* reader, uint32_t flags, const char* path);
  Status DetachSource(uint32_t id);
  Status MarkSourceTemporary(uint32_t id, const char* path);
  // The reader of a registered source (null when it has none); 0x40002 when unknown.
  Status FindSourceReader(uint32_t id, IImportReader** reader);

  // The progress callback of import readers.
  HRESULT Progress(float fraction) override;
  HRESULT GetIgnoreGamma(BOOL* ignore) override;
  void SetIgnoreGamma(bool ignore) { m_ignoreGamma = ignore ? 1 : 0; }
  // The file channel that readers filling blocks and content loads report
  // to; null reports nowhere.
  void SetFileProgress(FileProgress* channel) { m_fileProgress = channel; }
  // Step `step` of the calling thread's file task; 0 without a channel.
  Status SetFileStep(uint32_t step);

  // The swapper thread: a pass every 300 ms until StopSwapper.
  Status StartSwapper();
  void StopSwapper();
  void SwapPass();
  uint32_t SwapClock() const { return m_swapClock; }
  void SetSwapClock(uint32_t clock) { m_swapClock = clock; }

  // Settings: the caching percentage, the swap folder (with its trailing
  // separator; the process's private temporary folder unless set), the
  // main frame's window, which the memory messages are posted to, and a
  // stand-in for the physical memory size (0 measures it).
  void SetCachingPercentage(int32_t percent) { m_cachingPercentage = percent; }
  int32_t CachingPercentage() const { return m_cachingPercentage; }
  void SetSwapFolder(const std::string& folder) { m_swapFolder = folder; }
  const std::string& SwapFolder() const { return m_swapFolder; }
  void SetNotifyWindow(HWND window) { m_notifyWindow = window; }
  void SetPhysicalMemory(uint64_t bytes) { m_physicalMemory = bytes; }
  std::string SwapFileName(const BufferBlock& block) const;

  // Back-pressure, for work that outruns the swapper (whose age rule keeps a
  // changed block about two seconds): once on, an Allocate or Lock on any
  // thread but the one that turned it on, the UI thread, which must never
  // wait for the disk, finds the allocation at or above the caching share
  // and first pages out unlocked blocks itself, least recently used first,
  // until it is below; other threads arriving meanwhile wait for it.
  void EnableBackPressure();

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
  Status FillFromSource(BufferBlock& block);
  BufferSource* FindSource(uint32_t id);
  // Runs the change on a registered source under the manager's and its own lock.
  template <typename Change>
  Status ChangeSource(uint32_t id, Change&& change);
  Status RemoveBlock(BufferBlock* block);

  void SwapOut(BufferBlock& block);
  Status SwapWrite(BufferBlock& block);
  Status SwapRead(BufferBlock& block);
  Status DeleteSwapFile(BufferBlock& block);
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);
  bool ShouldPageOut(const BufferBlock& block) const;
  bool Unlocked(const BufferBlock& block) const;
  uint64_t PhysicalMemory() const;
  void RelieveMemory(const BufferHandle& keep);

  std::mutex m_lock;
  uint32_t m_swapClock;
  std::array<Bucket, 256> m_buckets;
  std::vector<std::unique_ptr<BufferSource>> m_sources;
  uint32_t m_counter = 0;
  uint32_t m_ignoreGamma = 0;
  FileProgress* m_fileProgress = nullptr;

  int32_t m_cachingPercentage = kDefaultCachingPercentage;
  std::string m_swapFolder;
  HWND m_notifyWindow{};
  uint64_t m_physicalMemory = 0;
  uint64_t m_lastAvailPageFile = 0;
  uint64_t m_lastTotalPageFile = 0;
  uint32_t m_lastPercent = 0;
  bool m_backPressure = false;
  DWORD m_uiThread = 0;
  std::mutex m_relief;
  std::unique_ptr<SwapperThread> m_thread;
};
