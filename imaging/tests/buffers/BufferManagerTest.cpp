/*
 * Follows pixel blocks through a BufferManager: reference counts, paging to swap files and back,
 * relief under memory pressure, and filling from an import reader. The paging tests paint a block,
 * keep a copy of its bytes, fake a shortage of memory and then run a swap pass, the swapper thread
 * or a call from a worker thread. Reading the bytes brings a paged-out block back, so flags and
 * files are checked before the contents are compared. The source tests use a fake reader whose
 * counters tell when it was read, closed and let go.
 */
#include "imaging/buffers/BufferManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/base/Memory.h"
#include "framework/core/io/File.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/FakeImportReader.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

// The answer for a handle or a source the manager does not hold, including one already released
// for the last time.
constexpr Status kUnknown = 0x40002;

// Gives each test a manager with its own swap folder and a window whose queue receives the
// manager's messages.
class BufferManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof(temp), temp), 0u);
    // Static, because gtest builds a new fixture for each test and the number has to go on
    // counting between them.
    static int serial = 0;
    // The trailing slash is needed: FileOf appends the file name directly.
    folder = std::string(temp) + "swap" + std::to_string(serial++) + "/";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    manager.SetSwapFolder(folder);
    // A window of this thread stands in for the main frame.
    frame = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(frame);
    manager.SetNotifyWindow(frame);
  }

  void TearDown() override {
    DestroyWindow(frame);
    // A failed ASSERT can leave the folder at 0500. The manager is destroyed after TearDown and
    // needs write access then to delete its swap files.
    chmod(folder.c_str(), 0700);
  }

  // Pressure at any allocation, and a clock far enough ahead that every
  // block not held counts as old.
  void ForcePressure() {
    manager.SetPhysicalMemory(1);
    manager.SetSwapClock(timeGetTime() + 100000);
  }

  // The file is named after the id in eight hex digits, so id 26 gives 0000001A.lm. The name says
  // nothing about whether the file exists.
  std::string FileOf(const BufferHandle& handle) {
    char name[16];
    std::snprintf(name, sizeof(name), "%08X.lm", handle.id);
    return folder + name;
  }

  bool Exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

  // Takes the messages off the queue as it counts them, so a call whose result is ignored clears
  // it before the step to be measured.
  int CountMessages(UINT message) {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, frame, message, message, PM_REMOVE)) ++count;
    return count;
  }

  std::string folder;
  HWND frame{};
  BufferManager manager;
};

TEST_F(BufferManagerTest, HandlesCountUpAndCarryTheOwner) {
  BufferHandle a, b;
  ASSERT_EQ(manager.Allocate(&a, Descriptor32(8, 8), 0), 0u);
  ASSERT_EQ(manager.Allocate(&b, Descriptor32(8, 8), 0), 0u);
  EXPECT_EQ(b.id, a.id + 1);
  EXPECT_EQ(a.owner, BufferManager::kOwner);
  EXPECT_EQ(b.owner, BufferManager::kOwner);
  EXPECT_EQ(manager.Release(a), 0u);
  EXPECT_EQ(manager.Release(b), 0u);
}

TEST_F(BufferManagerTest, ReferencesKeepTheBlockUntilTheLastRelease) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(8, 8), 0), 0u);
  ASSERT_EQ(manager.AddRef(h), 0u);
  // One reference from Allocate and one from AddRef, hence two releases that succeed and a third
  // that finds no block.
  EXPECT_EQ(manager.ReferenceCount(h), 2);
  EXPECT_EQ(manager.Release(h), 0u);
  EXPECT_EQ(manager.ReferenceCount(h), 1);
  EXPECT_EQ(manager.Release(h), 0u);
  EXPECT_EQ(manager.Release(h), kUnknown);
  RefPtr<TiledBitmap> holder;
  EXPECT_EQ(manager.Lock(holder, h), kUnknown);
  EXPECT_FALSE(holder);
  EXPECT_EQ(manager.MarkModified(h), kUnknown);
  // An id that was never handed out gets the same answer as one that is gone.
  EXPECT_EQ(manager.AddRef(BufferHandle{12345, BufferManager::kOwner}), kUnknown);
}

TEST_F(BufferManagerTest, NewBlocksAreFilledWithTheBackgroundUnlessNoFill) {
  BufferHandle filled, empty;
  ASSERT_EQ(manager.Allocate(&filled, Descriptor32(40, 20, 0x80102030u), 0), 0u);
  ASSERT_EQ(manager.Allocate(&empty, Descriptor32(40, 20, 0x80102030u), kBufferNoFill), 0u);
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, filled), 0u);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(Pixel32(*bitmap, x, y), 0x80102030u) << x << "," << y;
  }
  ASSERT_EQ(manager.Lock(bitmap, empty), 0u);
  // Without the fill the tiles themselves stay empty, which is more than having pixels of some
  // default colour.
  for (int32_t i = 0; i < bitmap->TileCount(); ++i) EXPECT_TRUE(bitmap->Tile(i)->IsEmpty());
  bitmap.Set(nullptr);
  manager.Release(filled);
  manager.Release(empty);
}

TEST_F(BufferManagerTest, CountsStayExactUnderContention) {
  std::vector<BufferHandle> handles(4);
  for (auto& h : handles) ASSERT_EQ(manager.Allocate(&h, Descriptor32(16, 16), 0), 0u);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        // Six threads on four blocks: at the same i, threads 0 and 4 both take block i % 4, so
        // blocks are shared throughout.
        const BufferHandle& h = handles[(t + i) % handles.size()];
        RefPtr<TiledBitmap> bitmap;
        if (manager.AddRef(h) != 0 || manager.Lock(bitmap, h) != 0 || !bitmap) ++failures;
        if (i % 2) manager.MarkModified(h);
        // The bitmap is let go before the reference that covers it.
        bitmap.Set(nullptr);
        if (manager.Release(h) != 0) ++failures;
      }
      // Each thread leaves one reference per block behind.
      for (const auto& h : handles) {
        if (manager.AddRef(h) != 0) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (const auto& h : handles) {
    // One reference from Allocate and one left by each of the six threads.
    EXPECT_EQ(manager.ReferenceCount(h), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(manager.Release(h), 0u);
    EXPECT_EQ(manager.Release(h), kUnknown);
  }
}

TEST_F(BufferManagerTest, ChangedBlocksPageOutAndBackByteForByte) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(100, 70), 0), 0u);
  // Painting marks the block changed; without it the pass would write no file.
  PaintRandom(manager, h, 7);
  const std::vector<uint8_t> before = BlockBytes(manager, h);
  ForcePressure();
  manager.SwapPass();
  EXPECT_TRUE(manager.Flags(h) & kBufferPagedOut);
  EXPECT_TRUE(Exists(FileOf(h)));
  // Reading the bytes locks the block, which loads it from the file and clears the paged-out flag.
  EXPECT_EQ(BlockBytes(manager, h), before);
  EXPECT_FALSE(manager.Flags(h) & kBufferPagedOut);

  // The file is still current: paging out again needs no write, so it
  // succeeds even where nothing can be written.
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  // Drops earlier messages, so that the count below belongs to this pass alone.
  CountMessages(MsgSwapFailed);
  manager.SwapPass();
  EXPECT_TRUE(manager.Flags(h) & kBufferPagedOut);
  EXPECT_EQ(CountMessages(MsgSwapFailed), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_EQ(BlockBytes(manager, h), before);

  EXPECT_EQ(manager.Release(h), 0u);
  EXPECT_FALSE(Exists(FileOf(h)));
}

TEST_F(BufferManagerTest, UnchangedBlocksAreDroppedWithoutAFile) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(40, 40, 0xFF00FF00u), 0), 0u);
  const std::vector<uint8_t> before = BlockBytes(manager, h);
  ForcePressure();
  manager.SwapPass();
  // No flag and no file: a block still as allocated can be filled with its background colour
  // again, so there is nothing to save.
  EXPECT_FALSE(manager.Flags(h) & kBufferPagedOut);
  EXPECT_FALSE(Exists(FileOf(h)));
  EXPECT_EQ(BlockBytes(manager, h), before);
  manager.Release(h);
}

TEST_F(BufferManagerTest, HeldAndPinnedBlocksStayInMemory) {
  BufferHandle held, pinned;
  ASSERT_EQ(manager.Allocate(&held, Descriptor32(40, 40), 0), 0u);
  ASSERT_EQ(manager.Allocate(&pinned, Descriptor32(40, 40), kBufferNeverPageOut), 0u);
  // Both blocks are changed and old enough to go, so only the holder and the flag can keep them in
  // memory.
  PaintRandom(manager, held, 1);
  PaintRandom(manager, pinned, 2);
  RefPtr<TiledBitmap> holder;
  ASSERT_EQ(manager.Lock(holder, held), 0u);
  ForcePressure();
  manager.SwapPass();
  EXPECT_FALSE(manager.Flags(held) & kBufferPagedOut);
  EXPECT_FALSE(manager.Flags(pinned) & kBufferPagedOut);
  EXPECT_FALSE(Exists(FileOf(held)));
  EXPECT_FALSE(Exists(FileOf(pinned)));
  holder.Set(nullptr);
  manager.Release(held);
  manager.Release(pinned);
}

TEST_F(BufferManagerTest, AFailedWriteKeepsThePixelsAndSaysSo) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(50, 50), 0), 0u);
  PaintRandom(manager, h, 3);
  const std::vector<uint8_t> before = BlockBytes(manager, h);
  // This folder is never created, so every write of a swap file fails.
  manager.SetSwapFolder(folder + "gone/");
  ForcePressure();
  CountMessages(MsgSwapFailed);
  manager.SwapPass();
  manager.SwapPass();
  // Each pass tries the block again and reports its own failure.
  EXPECT_EQ(CountMessages(MsgSwapFailed), 2);
  EXPECT_FALSE(manager.Flags(h) & kBufferPagedOut);
  // The flag has to survive the failure: without it a later pass would take the block as saved and
  // drop the only copy of its pixels.
  EXPECT_TRUE(manager.Flags(h) & kBufferChanged);
  EXPECT_EQ(BlockBytes(manager, h), before);
  manager.Release(h);
}

TEST_F(BufferManagerTest, ADamagedSwapFileFailsTheLockAndKeepsTheBlockPagedOut) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(64, 64), 0), 0u);
  PaintRandom(manager, h, 4);
  ForcePressure();
  manager.SwapPass();
  ASSERT_TRUE(manager.Flags(h) & kBufferPagedOut);
  // Cuts the file short; the pixels of this block take 64 * 64 * 4 = 16384 bytes in memory.
  ASSERT_EQ(truncate(FileOf(h).c_str(), 150), 0);
  RefPtr<TiledBitmap> holder;
  const Status status = manager.Lock(holder, h);
  EXPECT_NE(status, 0u);
  // Only the low two bits are fixed here, which are 2 in kUnknown as well; the rest of the code
  // may vary.
  EXPECT_EQ(status & 3, 2u);
  EXPECT_FALSE(holder);
  EXPECT_TRUE(manager.Flags(h) & kBufferPagedOut);
  // A second lock must fail too, rather than hand out what the first one managed to read.
  EXPECT_NE(manager.Lock(holder, h), 0u);
  // The handle stays valid after the failures, and its last release still deletes the damaged
  // file.
  EXPECT_EQ(manager.Release(h), 0u);
  EXPECT_FALSE(Exists(FileOf(h)));
}

TEST_F(BufferManagerTest, SwapFilesGoWithTheManager) {
  std::string name;
  {
    BufferManager local;
    local.SetSwapFolder(folder);
    BufferHandle h;
    ASSERT_EQ(local.Allocate(&h, Descriptor32(32, 32), 0), 0u);
    PaintRandom(local, h, 5);
    // ForcePressure acts on the fixture's manager, so the local one is set up by hand.
    local.SetPhysicalMemory(1);
    local.SetSwapClock(timeGetTime() + 100000);
    local.SwapPass();
    // FileOf needs only the folder and the id, so it also fits the local manager, which shares the
    // folder. The block is not released: the destructor has to remove the file.
    name = FileOf(h);
    ASSERT_TRUE(Exists(name));
  }
  EXPECT_FALSE(Exists(name));
}

TEST_F(BufferManagerTest, TheClockCatchesUpATenthPerPassOnlyUnderPressure) {
  manager.SetPhysicalMemory(uint64_t{1} << 60);
  const uint32_t behind = timeGetTime() - 10000;
  manager.SetSwapClock(behind);
  CountMessages(MsgMemoryStatus);
  manager.SwapPass();
  EXPECT_EQ(manager.SwapClock(), behind);
  // The memory status is posted on every pass, even on one that has nothing to relieve.
  EXPECT_EQ(CountMessages(MsgMemoryStatus), 1);

  // Under pressure the clock makes up a tenth of its lag behind the time the
  // pass reads, which lies somewhere between these two readings.
  manager.SetPhysicalMemory(1);
  const uint32_t now = timeGetTime();
  manager.SetSwapClock(now - 10000);
  manager.SwapPass();
  // If the pass reads its time d after now, the clock moves by (10000 + d) / 10 and the lag from
  // now is 9000 - d / 10. With a passTime of 20 it must lie between 8997 and 9001, one being
  // allowed for rounding.
  const int32_t passTime = static_cast<int32_t>(timeGetTime() - now);
  const int32_t lag = static_cast<int32_t>(now - manager.SwapClock());
  EXPECT_LE(lag, 9001);
  EXPECT_GE(lag, 9000 - passTime / 10 - 1);
}

TEST_F(BufferManagerTest, TheSwapperThreadPagesOutOnItsOwn) {
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(40, 40), 0), 0u);
  PaintRandom(manager, h, 6);
  const std::vector<uint8_t> before = BlockBytes(manager, h);
  ForcePressure();
  ASSERT_EQ(manager.StartSwapper(), 0u);
  // Waits for the thread at most 500 * 10 ms, about five seconds, and leaves the verdict to the
  // check below.
  for (int i = 0; i < 500 && !(manager.Flags(h) & kBufferPagedOut); ++i) Sleep(10);
  EXPECT_TRUE(manager.Flags(h) & kBufferPagedOut);
  // Stopped before the bytes are read, since the pressure is still on and the thread could page
  // the block out again.
  manager.StopSwapper();
  EXPECT_EQ(BlockBytes(manager, h), before);
  manager.Release(h);
}

// Runs fn on a thread of its own, as the operation and file threads call the manager.
template <typename Fn>
void OnWorker(Fn&& fn) {
  std::thread worker(std::forward<Fn>(fn));
  // Joined at once, so fn may capture locals by reference and its effects can be checked on the
  // next line.
  worker.join();
}

bool PagedOut(BufferManager& manager, const BufferHandle& handle) {
  return (manager.Flags(handle) & kBufferPagedOut) != 0;
}

TEST_F(BufferManagerTest, BackPressurePagesOutOnWorkerThreadsOnlyAndNeverWhatIsHeld) {
  // The indices of the blocks, in the order they are allocated and painted, so kOld is the least
  // recently used.
  enum { kOld, kNewer, kHeld, kPinned, kNext, kCount };
  std::vector<BufferHandle> h(kCount);
  std::vector<std::vector<uint8_t>> before;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(manager.Allocate(&h[size_t(i)], Descriptor32(64, 64), i == kPinned ? kBufferNeverPageOut : 0), 0u);
    // A seed for each block, so that pixels read back into the wrong one would show.
    PaintRandom(manager, h[size_t(i)], uint32_t(20 + i));
    before.push_back(BlockBytes(manager, h[size_t(i)]));
  }
  RefPtr<TiledBitmap> held;
  ASSERT_EQ(manager.Lock(held, h[kHeld]), 0u);
  ForcePressure();
  auto lockNext = [&] {
    RefPtr<TiledBitmap> next;
    EXPECT_EQ(manager.Lock(next, h[kNext]), 0u);
  };
  // Looks at the flags only; reading the bytes would bring the blocks back and spoil the result.
  auto pagedOut = [&] {
    std::vector<bool> out;
    for (const BufferHandle& handle : h) out.push_back(PagedOut(manager, handle));
    return out;
  };
  const std::vector<bool> none(kCount, false);

  // Off, and on but from the UI thread, a lock leaves paging to the swapper.
  OnWorker(lockNext);
  EXPECT_EQ(pagedOut(), none);
  manager.EnableBackPressure();
  lockNext();
  EXPECT_EQ(pagedOut(), none);

  OnWorker(lockNext);
  // The two free blocks go. The others stay because one is held, one is pinned and kNext is the
  // block being locked.
  EXPECT_EQ(pagedOut(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(Exists(FileOf(h[kOld])));
  EXPECT_FALSE(Exists(FileOf(h[kNext])));

  // An allocation relieves too; the block read back meanwhile goes again.
  EXPECT_EQ(BlockBytes(manager, h[kOld]), before[kOld]);
  // This read came from the test's own thread, so it relieved nothing although back pressure is
  // on.
  EXPECT_FALSE(PagedOut(manager, h[kOld]));
  BufferHandle fresh;
  OnWorker([&] { EXPECT_EQ(manager.Allocate(&fresh, Descriptor32(8, 8), 0), 0u); });
  EXPECT_TRUE(PagedOut(manager, h[kOld]));
  // No longer the block being locked, kNext is now as free to go as the others.
  EXPECT_TRUE(PagedOut(manager, h[kNext]));

  held.Set(nullptr);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(BlockBytes(manager, h[size_t(i)]), before[size_t(i)]) << i;
  for (const BufferHandle& handle : h) manager.Release(handle);
  manager.Release(fresh);
}

TEST_F(BufferManagerTest, BackPressurePagesOutTheLeastRecentlyUsedUntilBelowTheLimit) {
  BufferHandle older, newer, next;
  for (BufferHandle* handle : {&older, &newer, &next}) {
    ASSERT_EQ(manager.Allocate(handle, Descriptor32(512, 512), 0), 0u);
    PaintRandom(manager, *handle, handle->id);
    // Uses a millisecond apart at least, so the order is the clock's.
    Sleep(5);
  }
  manager.EnableBackPressure();
  // A limit half a block below what is allocated now: one block out is enough.
  manager.SetCachingPercentage(100);
  // At 100 percent the limit is this number itself. A block takes 512 * 512 * 4 = 1048576 bytes
  // and the excess is 524288, so one block out leaves the total 524288 below the limit.
  manager.SetPhysicalMemory(static_cast<uint64_t>(GetAllocatedBytes() - 512 * 512 * 4 / 2));
  OnWorker([&] {
    RefPtr<TiledBitmap> bitmap;
    EXPECT_EQ(manager.Lock(bitmap, next), 0u);
  });
  EXPECT_TRUE(PagedOut(manager, older));
  // Also free to go, but the limit was already met with the older block.
  EXPECT_FALSE(PagedOut(manager, newer));
  EXPECT_FALSE(PagedOut(manager, next));
  for (const BufferHandle& handle : {older, newer, next}) manager.Release(handle);
}

TEST_F(BufferManagerTest, BackPressureStopsAtAFailedWriteAndKeepsThePixels) {
  BufferHandle a, b, next;
  std::vector<std::vector<uint8_t>> before;
  for (BufferHandle* handle : {&a, &b, &next}) {
    ASSERT_EQ(manager.Allocate(handle, Descriptor32(40, 40), 0), 0u);
    PaintRandom(manager, *handle, handle->id + 5);
    before.push_back(BlockBytes(manager, *handle));
  }
  manager.SetSwapFolder(folder + "gone/");
  manager.EnableBackPressure();
  ForcePressure();
  CountMessages(MsgSwapFailed);
  OnWorker([&] {
    RefPtr<TiledBitmap> bitmap;
    // The lock itself succeeds even though the relief it attempted failed.
    EXPECT_EQ(manager.Lock(bitmap, next), 0u);
  });
  // One message for two candidates: after the first failed write the second block is not tried.
  EXPECT_EQ(CountMessages(MsgSwapFailed), 1);
  EXPECT_FALSE(PagedOut(manager, a));
  EXPECT_FALSE(PagedOut(manager, b));
  EXPECT_EQ(BlockBytes(manager, a), before[0]);
  EXPECT_EQ(BlockBytes(manager, b), before[1]);
  for (const BufferHandle& handle : {a, b, next}) manager.Release(handle);
}

}  // namespace

namespace {

// A manager without swap folder or window, and a reader of 20 by 10 images with two layers in each
// of three frames.
class BufferSourceTest : public ::testing::Test {
 protected:
  // Declared first so it outlives the manager, which releases it last.
  FakeImportReader reader{20, 10, 2, 3};
  BufferManager manager;
};

// Compares with the value PixelOf computes for the frame, the layer and the position, so no
// reference image is needed.
bool HoldsSourceImage(const TiledBitmap& bitmap, uint32_t frame, uint32_t layer) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (Pixel32(bitmap, x, y) != FakeImportReader::PixelOf(frame, layer, uint32_t(x), uint32_t(y))) return false;
    }
  }
  return true;
}

TEST_F(BufferSourceTest, BlocksFillFromTheirSourceAtTheFirstLock) {
  uint32_t source = 0;
  ASSERT_EQ(manager.RegisterSource(&source, &reader, 0, nullptr), 0u);
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(20, 10), 0, source, 2, 1), 0u);
  // Allocating only notes the source, frame and layer; the read waits for the lock.
  EXPECT_EQ(reader.reads.load(), 0);
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, h), 0u);
  EXPECT_TRUE(HoldsSourceImage(*bitmap, 2, 1));
  // An unregistered source fails and empties h. The first block's handle is lost with it, so that
  // block stays until the manager goes.
  EXPECT_EQ(manager.Allocate(&h, Descriptor32(20, 10), 0, 0x7777, 0, 0), 0x30002u);
  EXPECT_TRUE(h.IsEmpty());
  bitmap.Set(nullptr);
  // The registering owner's use goes first; the block keeps the reader open.
  ASSERT_EQ(manager.ReleaseSource(source), 0u);
  EXPECT_EQ(reader.closes.load(), 0);
}

TEST_F(BufferSourceTest, LoadNowFillsAtOnceAndLetsTheSourceGo) {
  uint32_t source = 0;
  ASSERT_EQ(manager.RegisterSource(&source, &reader, 0, nullptr), 0u);
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(20, 10), kBufferLoadNow, source, 1, 0), 0u);
  EXPECT_EQ(reader.reads.load(), 1);
  // Counted as changed, since the block can no longer be filled again from a source it has let go.
  EXPECT_TRUE(manager.Flags(h) & kBufferChanged);
  ASSERT_EQ(manager.ReleaseSource(source), 0u);
  // The filled block keeps no use of the source, so the owner's release is the last one and closes
  // the reader.
  EXPECT_EQ(reader.closes.load(), 1);
  EXPECT_EQ(reader.references.load(), 0);
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, h), 0u);
  EXPECT_TRUE(HoldsSourceImage(*bitmap, 1, 0));
}

TEST_F(BufferSourceTest, AFailedFillStaysFailedUntilTheReaderSucceeds) {
  uint32_t source = 0;
  ASSERT_EQ(manager.RegisterSource(&source, &reader, 0, nullptr), 0u);
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(20, 10), 0, source, 0, 1), 0u);
  reader.failReads = true;
  RefPtr<TiledBitmap> bitmap;
  EXPECT_EQ(manager.Lock(bitmap, h), 0x3e80002u);
  EXPECT_FALSE(bitmap);
  // The same failure again: the first attempt must not leave a blank bitmap that a second lock
  // would return.
  EXPECT_EQ(manager.Lock(bitmap, h), 0x3e80002u);
  EXPECT_FALSE(bitmap);
  reader.failReads = false;
  ASSERT_EQ(manager.Lock(bitmap, h), 0u);
  EXPECT_TRUE(HoldsSourceImage(*bitmap, 0, 1));

  // A load-now block whose fill fails is not kept as a blank image.
  reader.failReads = true;
  BufferHandle failed;
  EXPECT_EQ(manager.Allocate(&failed, Descriptor32(20, 10), kBufferLoadNow, source, 0, 0), 0x3e80002u);
  EXPECT_TRUE(failed.IsEmpty());
}

TEST_F(BufferSourceTest, OtherThreadsWaitForABlockBusyWithAFill) {
  // Keeps the fill running long enough for AddRef below to meet it.
  reader.readDelayMs = 200;
  uint32_t source = 0;
  ASSERT_EQ(manager.RegisterSource(&source, &reader, 0, nullptr), 0u);
  BufferHandle h;
  ASSERT_EQ(manager.Allocate(&h, Descriptor32(20, 10), 0, source, 0, 0), 0u);
  std::thread filler([&] {
    RefPtr<TiledBitmap> bitmap;
    manager.Lock(bitmap, h);
  });
  while (reader.reads.load() == 0) Sleep(1);
  EXPECT_EQ(manager.AddRef(h), 0u);
  // The loop above saw the read begin; that it is finished here shows AddRef waited for the fill.
  EXPECT_EQ(reader.readsDone.load(), 1);
  filler.join();
  // From Allocate and AddRef; the lock on the other thread adds no reference to the handle.
  EXPECT_EQ(manager.ReferenceCount(h), 2);
  manager.ReleaseSource(source);
}

TEST_F(BufferSourceTest, ImplausibleImagesFailTheLock) {
  struct Case {
    uint32_t layers, width;
  };
  for (const Case& c : {Case{101, 20}, Case{0, 20}, Case{2, 10001}}) {
    FakeImportReader bad(c.width, 10, c.layers, 1);
    uint32_t source = 0;
    ASSERT_EQ(manager.RegisterSource(&source, &bad, 0, nullptr), 0u);
    BufferHandle h;
    ASSERT_EQ(manager.Allocate(&h, Descriptor32(20, 10), 0, source, 0, 0), 0u);
    RefPtr<TiledBitmap> bitmap;
    EXPECT_EQ(manager.Lock(bitmap, h), 0x3e80002u) << c.layers << " " << c.width;
    EXPECT_FALSE(bitmap);
    // Refused by the layer count or the width alone, before a pixel is read.
    EXPECT_EQ(bad.reads.load(), 0);
    // The reader lives for one round of the loop but the manager for the whole test, so both the
    // source and the block must be released here.
    manager.ReleaseSource(source);
    manager.Release(h);
    EXPECT_EQ(bad.references.load(), 0);
  }
}

TEST_F(BufferSourceTest, TheLastBlockOfASourceClosesItAndDeletesAFlaggedFile) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof(temp), temp);
  const std::string path = std::string(temp) + "source.tmp";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  uint32_t source = 0;
  ASSERT_EQ(manager.RegisterSource(&source, &reader, 0, nullptr), 0u);
  ASSERT_EQ(manager.MarkSourceTemporary(source, path.c_str()), 0u);
  BufferHandle a, b;
  ASSERT_EQ(manager.Allocate(&a, Descriptor32(20, 10), 0, source, 0, 0), 0u);
  ASSERT_EQ(manager.Allocate(&b, Descriptor32(20, 10), 0, source, 1, 0), 0u);
  EXPECT_EQ(b.id, a.id + 1);
  ASSERT_EQ(manager.ReleaseSource(source), 0u);
  ASSERT_EQ(manager.Release(a), 0u);
  // Block b still uses the source, so neither the owner's release nor that of a closes it.
  EXPECT_EQ(reader.closes.load(), 0);
  ASSERT_EQ(manager.Release(b), 0u);
  EXPECT_EQ(reader.closes.load(), 1);
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
  EXPECT_EQ(manager.ReleaseSource(source), 0x40002u);
}

// After a save over the source's file the blocks read on from the new reader;
// only a replacement closes the old one and deletes its flagged file.
TEST_F(BufferSourceTest, ReplacingSettingAndDetachingAReader) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof(temp), temp);
  const std::string path = std::string(temp) + "old-source.tmp";
  enum class Change { Replace, Set, Detach };
  struct Case {
    Change change;
    int oldCloses;
    bool fileKept;
    bool readsNew;
  };
  // Replace and Detach close the old reader and delete its file; Set lets go of it without closing
  // and keeps the file. After Detach the block has nothing to read from, so its lock fails.
  const Case cases[] = {
      {Change::Replace, 1, false, true},
      {Change::Set, 0, true, true},
      {Change::Detach, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.change));
    std::fclose(std::fopen(path.c_str(), "w"));
    FakeImportReader old(20, 10, 1, 1);
    FakeImportReader fresh(20, 10, 1, 1);
    {
      // The inner scope destroys the manager before the readers it points to and before the last
      // count of references.
      BufferManager local;
      uint32_t source = 0;
      ASSERT_EQ(local.RegisterSource(&source, &old, 0, nullptr), 0u);
      ASSERT_EQ(local.MarkSourceTemporary(source, path.c_str()), 0u);
      BufferHandle h;
      ASSERT_EQ(local.Allocate(&h, Descriptor32(20, 10), 0, source, 0, 0), 0u);
      // Starts as a failure, so a change that none of the lines below handles would stop the test.
      Status changed = kStatusFailed;
      if (c.change == Change::Replace) changed = local.ReplaceSource(source, &fresh, 0, nullptr);
      if (c.change == Change::Set) changed = local.SetSource(source, &fresh, 0, nullptr);
      if (c.change == Change::Detach) changed = local.DetachSource(source);
      ASSERT_EQ(changed, 0u);
      EXPECT_EQ(old.closes.load(), c.oldCloses);
      EXPECT_EQ(old.references.load(), 0);
      EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.fileKept);
      RefPtr<TiledBitmap> bitmap;
      EXPECT_EQ(local.Lock(bitmap, h) == 0u, c.readsNew);
      EXPECT_EQ(fresh.reads.load(), c.readsNew ? 1 : 0);
      bitmap.Set(nullptr);
      local.Release(h);
      local.ReleaseSource(source);
      // A refused call must not keep the reader either, which the count after the scope confirms.
      EXPECT_EQ(local.SetSource(0x7777, &fresh, 0, nullptr), 0x40002u);
    }
    EXPECT_EQ(fresh.references.load(), 0);
    // The Set case leaves the file behind.
    DeleteFileA(path.c_str());
  }
}

}  // namespace
