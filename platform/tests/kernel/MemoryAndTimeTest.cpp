/*
 * Tests the platform's memory status, movable global blocks, clocks, calendar conversion,
 * processor information and MulDiv. Where possible the expected value comes from another source,
 * such as sysconf, the cpuid instruction or a second call that must agree; the rest uses fixed
 * tables. The global block test is one long sequence in which each step depends on the lock count
 * and contents left by the one before.
 */
#include <gtest/gtest.h>

#include <cpuid.h>
#include <unistd.h>

#include <cstring>

#include "platform/kernel.h"
#include "platform/timers.h"

namespace {

TEST(MemoryStatus, ComesFromTheMachineInSixtyFourBits) {
  MEMORYSTATUSEX ex{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&ex)) << "the length must be set";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ex.dwLength = sizeof ex;
  ASSERT_TRUE(GlobalMemoryStatusEx(&ex));
  EXPECT_GT(ex.ullTotalPhys, 64ull << 20);
  EXPECT_LE(ex.ullAvailPhys, ex.ullTotalPhys);
  EXPECT_GE(ex.ullTotalPageFile, ex.ullTotalPhys);
  EXPECT_LE(ex.dwMemoryLoad, 100u);
  EXPECT_GT(ex.ullTotalVirtual, 0xFFFFFFFFull) << "more than 4 GiB of address space";
  EXPECT_LT(ex.ullAvailVirtual, ex.ullTotalVirtual);

  MEMORYSTATUS status{};
  // The older call needs no length from the caller and fills it in itself. Its total must equal
  // the 64-bit one, not a value capped at 32 bits.
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof status);
  EXPECT_EQ(status.dwTotalPhys, ex.ullTotalPhys);
}

TEST(GlobalMemory, MoveableBlocksLockAndResize) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 16);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 16u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0);
  // Copies 15 bytes: 14 characters and the terminator.
  std::memcpy(bytes, "clipboard text", 15);
  EXPECT_EQ(GlobalLock(block), bytes) << "locks nest";
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_FALSE(GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE)) << "a locked block never moves";
  EXPECT_EQ(GlobalReAlloc(block, 8, 0), block) << "but it may shrink in place";
  EXPECT_EQ(GlobalSize(block), 8u);
  // This unlock takes the count from 1 to 0 and returns false with NO_ERROR; the next finds
  // nothing locked and returns false with ERROR_NOT_LOCKED. Only the last error separates the two.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

  // Growing from 8 to 4096 bytes keeps the handle and the first 8 bytes. The rest must read as
  // zero, including bytes 8 to 14, which held text before the block shrank.
  EXPECT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_EQ(std::memcmp(bytes, "clipboar", 8), 0) << "kept across the move";
  for (int i = 8; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block) << "freeing twice fails";
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalSize(block), 0u);
}

TEST(GlobalMemory, BadRequestsFail) {
  EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{1} << 62));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(GlobalAlloc(0x8000, 4));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A block of size zero is still a real block that can be locked and freed.
  HGLOBAL fixed = GlobalAlloc(GPTR, 0);
  ASSERT_TRUE(fixed);
  EXPECT_NE(GlobalLock(fixed), nullptr);
  EXPECT_EQ(GlobalSize(fixed), 0u);
  // A failed resize leaves the old block in place, so it is still unlocked and freed below.
  EXPECT_FALSE(GlobalReAlloc(fixed, SIZE_T{1} << 62, GMEM_MOVEABLE));
  GlobalUnlock(fixed);
  GlobalFree(fixed);
}

TEST(Time, ClocksAdvanceTogether) {
  LARGE_INTEGER frequency{}, before{}, after{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_GT(frequency.QuadPart, 0);
  QueryPerformanceCounter(&before);
  DWORD tickBefore = GetTickCount();
  DWORD mmBefore = timeGetTime();
  Sleep(30);
  QueryPerformanceCounter(&after);
  double elapsedMs = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
  EXPECT_GE(elapsedMs, 29.0);
  // Unsigned subtraction stays right if the counter wraps between the readings. The limit of 29
  // allows for counts cut to whole milliseconds.
  EXPECT_GE(GetTickCount() - tickBefore, 29u);
  EXPECT_GE(timeGetTime() - mmBefore, 29u);
}

TEST(Time, SystemAndFileTimesConvert) {
  struct Case {
    SYSTEMTIME system;
    ULONGLONG ticks;
  };
  // The fields run year, month, weekday, day, then the time; ticks are 100 ns units since 1601.
  // From there to 1970 is 134774 days, times 86400 seconds, times 10000000 ticks.
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2000, 2, 2, 29, 23, 59, 58, 999}, 125963423989990000ull},
  };
  for (const Case& c : cases) {
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.system, &file));
    EXPECT_EQ((ULONGLONG{file.dwHighDateTime} << 32) | file.dwLowDateTime, c.ticks);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    // Comparing all the bytes also checks the weekday, which the way back has to work out from the
    // date.
    EXPECT_EQ(std::memcmp(&back, &c.system, sizeof back), 0) << c.system.wYear;
  }
  SYSTEMTIME invalid{2001, 2, 0, 29, 0, 0, 0, 0};
  FILETIME file{};
  EXPECT_FALSE(SystemTimeToFileTime(&invalid, &file)) << "no 29 February in 2001";

  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_GE(utc.wYear, 2024);
  EXPECT_LT(local.wHour, 24);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  SYSTEMTIME nowParts{};
  ASSERT_TRUE(FileTimeToSystemTime(&now, &nowParts));
  EXPECT_EQ(nowParts.wYear, utc.wYear);
}

}  // namespace

TEST(SystemInfo, TellsTheProcessorFamilyAndThePageSize) {
  SYSTEM_INFO info;
  // Filled with a pattern so that a field the call leaves unwritten, such as wReserved, shows up.
  std::memset(&info, 0xAB, sizeof info);
  GetSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(info.wReserved, 0);
  EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
  EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_EQ(info.dwProcessorType, PROCESSOR_AMD_X8664);
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  ASSERT_TRUE(__get_cpuid(1, &eax, &ebx, &ecx, &edx));
  // The family is in bits 8 to 11. Only when that field is 15 are bits 20 to 27 added: 15 with an
  // extension of 8 gives 23.
  const unsigned base = (eax >> 8) & 0xF;
  EXPECT_EQ(info.wProcessorLevel, base == 0xF ? base + ((eax >> 20) & 0xFF) : base);
  EXPECT_EQ(info.wProcessorRevision & 0xF, eax & 0xF);
  EXPECT_GE(info.wProcessorLevel, 6);
}

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit) {
  struct Case {
    int a, b, c, expected;
  };
  // A result of -1 stands for failure. 0x40000000 * 4 / 2 is 0x80000000, one more than an int can
  // hold, while dividing by 4 fits although the product does not.
  const Case cases[] = {
      {10, 3, 4, 8},      // 7.5 rounds up
      {-10, 3, 4, -8},    // -7.5 rounds away from zero
      {10, -3, -4, 8},    // the signs cancel
      {7, 1, 3, 2},       // 2.33 rounds down
      {-7, 1, 3, -2},
      {1, 1, 0, -1},      // no division by zero
      {0x7FFFFFFF, 2, 1, -1},  // too large
      {0x40000000, 4, 2, -1},
      {0x40000000, 4, 4, 0x40000000},  // the product needs 64 bits
      {300, 96, 72, 400},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
