// The swapper: pages the bitmaps of blocks nobody holds out to swap files
// while the program's allocation is at or above its share of physical
// memory, and reads them back when they are locked again.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "framework/core/io/File.h"
#include "framework/core/io/FileSystem.h"
#include "framework/core/base/Memory.h"
#include "imaging/buffers/BufferManager.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kSwapPeriodMs = 300;
constexpr uint32_t kClockStepDivisor = 10;
// How far behind the lagging clock a block's last use must lie.
constexpr uint32_t kChangedAgeMs = 2160;
constexpr uint32_t kUnchangedAgeMs = 180;
constexpr uint64_t kSwapSpareBytes = 1000;
constexpr size_t kYieldEvery = 100;

}  // namespace

int BufferManager::SwapperThread::OnIdle() {
  m_manager.SwapPass();
  Sleep(kSwapPeriodMs);
  return 1;
}

Status BufferManager::StartSwapper() {
  if (m_thread) {
    return kStatusOk;
  }
  m_thread = std::make_unique<SwapperThread>(*this);
  if (m_thread->Start() != 0) {
    m_thread.reset();
    return kStatusFailed;
  }
  while (!m_thread->IsRunning()) {
    Sleep(1);
  }
  return kStatusOk;
}

void BufferManager::StopSwapper() {
  if (!m_thread) {
    return;
  }
  PostThreadMessageA(m_thread->GetThreadId(), WM_QUIT, 0, 0);
  while (m_thread->IsRunning()) {
    Sleep(1);
  }
  m_thread.reset();
}

void BufferManager::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_notifyWindow) {
    PostMessageA(m_notifyWindow, message, wParam, lParam);
  }
}

std::string BufferManager::SwapFileName(const BufferBlock& block) const {
  char name[16];
  std::snprintf(name, sizeof(name), "%08X.lm", block.handle.id);
  return m_swapFolder + name;
}

bool BufferManager::Unlocked(const BufferBlock& block) const {
  return !(block.flags & (kBufferPagedOut | kBufferNeverPageOut)) && block.bitmap && block.bitmap->GetRefCount() == 1;
}

bool BufferManager::ShouldPageOut(const BufferBlock& block) const {
  if (!Unlocked(block)) {
    return false;
  }
  const uint32_t age = (block.flags & kBufferChanged) ? kChangedAgeMs : kUnchangedAgeMs;
  return block.accessTime < m_swapClock - age;
}

// Measured once: the query reads the system's memory files, and back-pressure
// asks on every Allocate and Lock of the worker threads.
uint64_t BufferManager::PhysicalMemory() const {
  if (m_physicalMemory) {
    return m_physicalMemory;
  }
  static const uint64_t measured = [] {
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    return uint64_t{memory.dwTotalPhys};
  }();
  return measured;
}

void BufferManager::EnableBackPressure() {
  m_uiThread = GetCurrentThreadId();
  m_backPressure = true;
}

void BufferManager::RelieveMemory(const BufferHandle& keep) {
  if (!m_backPressure || GetCurrentThreadId() == m_uiThread) {
    return;
  }
  const auto limit = static_cast<int64_t>(static_cast<double>(PhysicalMemory()) * m_cachingPercentage / 100.0);
  if (GetAllocatedBytes() < limit) {
    return;
  }
  std::lock_guard<std::mutex> relief(m_relief);
  // Whoever waited here may find the work done.
  if (GetAllocatedBytes() < limit) {
    return;
  }
  std::vector<std::pair<uint32_t, BufferHandle>> candidates;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Bucket& bucket : m_buckets) {
      for (const auto& block : bucket) {
        if (!(block->flags & kBufferBusy) && !(block->handle == keep) && Unlocked(*block)) {
          candidates.emplace_back(block->accessTime, block->handle);
        }
      }
    }
  }
  // Access times wrap with the millisecond clock: the oldest lies furthest behind now.
  const uint32_t now = timeGetTime();
  std::sort(candidates.begin(), candidates.end(),
            [now](const auto& a, const auto& b) { return now - a.first > now - b.first; });
  for (const auto& candidate : candidates) {
    const BufferHandle& handle = candidate.second;
    if (GetAllocatedBytes() < limit) {
      break;
    }
    BufferBlock* block = nullptr;
    if (TryAcquire(handle, &block) != kStatusOk) {
      continue;
    }
    // Locked again since the list was made, or paged out by the swapper, it stays.
    bool failed = false;
    if (Unlocked(*block)) {
      SwapOut(*block);
      failed = block->bitmap.Get() != nullptr;
    }
    ReleaseBusy(block);
    // A write that failed keeps its pixels; the disk takes no more for now.
    if (failed) {
      return;
    }
  }
}

void BufferManager::SwapPass() {
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatus(&memory);
  const uint64_t physical = PhysicalMemory();
  const double share = physical ? static_cast<double>(GetAllocatedBytes()) / static_cast<double>(physical) : 0.0;
  // A tiny stand-in for physical memory in tests gives shares past 32 bits.
  const uint32_t percent = static_cast<uint32_t>(std::min(share * 100.0, 4294967295.0));
  if (memory.dwAvailPageFile != m_lastAvailPageFile || memory.dwTotalPageFile != m_lastTotalPageFile ||
      percent != m_lastPercent) {
    Notify(MsgMemoryStatus, static_cast<WPARAM>(GetAllocatedBytes()), static_cast<LPARAM>(memory.dwTotalPageFile));
    m_lastAvailPageFile = memory.dwAvailPageFile;
    m_lastTotalPageFile = memory.dwTotalPageFile;
    m_lastPercent = percent;
  }
  if (static_cast<int64_t>(percent) < m_cachingPercentage) {
    return;
  }
  m_swapClock += (timeGetTime() - m_swapClock) / kClockStepDivisor;

  for (size_t b = 0; b < m_buckets.size(); ++b) {
    for (size_t i = 0;; ++i) {
      if (i % kYieldEvery == 0) {
        Sleep(0);
      }
      BufferBlock* block = nullptr;
      {
        std::lock_guard<std::mutex> guard(m_lock);
        if (i >= m_buckets[b].size()) {
          break;
        }
        block = m_buckets[b][i].get();
        if (block->flags & kBufferBusy) {
          continue;
        }
        block->flags |= kBufferBusy;
      }
      if (ShouldPageOut(*block)) {
        SwapOut(*block);
      }
      ReleaseBusy(block);
    }
  }
}

void BufferManager::SwapOut(BufferBlock& block) {
  if ((block.flags & kBufferChanged) && SwapWrite(block) != kStatusOk) {
    Notify(MsgSwapFailed, 0, 0);
    return;
  }
  block.bitmap.Set(nullptr);
}

Status BufferManager::SwapWrite(BufferBlock& block) {
  if ((block.flags & kBufferHasSwapFile) && !(block.flags & kBufferSwapFileStale)) {
    block.flags |= kBufferPagedOut;
    return kStatusOk;
  }
  const TiledBitmap& bitmap = *block.bitmap;
  uint64_t freeBytes = 0;
  const uint64_t needed =
      static_cast<uint64_t>(bitmap.TileCount()) * static_cast<uint64_t>(bitmap.TileBytes()) + kSwapSpareBytes;
  if (!GetDiskSpace(m_swapFolder.c_str(), &freeBytes, nullptr, nullptr) || freeBytes < needed) {
    return kStatusFailed;
  }
  // A stale file of this block goes first: the new one is created
  // exclusively, never over something already there.
  DeleteSwapFile(block);
  const std::string name = SwapFileName(block);
  File file;
  const int created = file.Open(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (created != 0) {
    return static_cast<Status>(created);
  }
  Status status = block.bitmap->Save(file);
  const Status closed = file.Close();
  if (status == kStatusOk) {
    status = closed;
  }
  if (status != kStatusOk) {
    DeleteFileA(name.c_str());
    return status;
  }
  block.flags = (block.flags & ~kBufferSwapFileStale) | kBufferPagedOut | kBufferHasSwapFile;
  return kStatusOk;
}

Status BufferManager::SwapRead(BufferBlock& block) {
  File file;
  const int opened = file.OpenRead(SwapFileName(block).c_str());
  if (opened != 0) {
    return static_cast<Status>(opened);
  }
  const Status status = block.bitmap->Load(file);
  if (status != kStatusOk) {
    file.Close();
    return status;
  }
  const Status closed = file.Close();
  block.flags &= ~kBufferPagedOut;
  return closed;
}

Status BufferManager::DeleteSwapFile(BufferBlock& block) {
  if (!(block.flags & kBufferHasSwapFile)) {
    return kStatusOk;
  }
  block.flags &= ~kBufferHasSwapFile;
  return DeleteFileA(SwapFileName(block).c_str()) ? kStatusOk : kStatusFailed;
}
