/*
 * Holds the block that came with another process's message and lets code here read it through
 * OpenProcess and ReadProcessMemory, at the address it had in the sender. Begin installs the block
 * and End withdraws it; a process handle reaches only the block served when it was opened. One
 * mutex guards this shared state.
 */
#include "handover/ServedBlock.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "handover/HandOverRecords.h"
#include "kernel/KernelHandles.h"
#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {
namespace {

struct Served {
  bool active = false;
  // Grows with each Begin, so a view opened during an earlier message no longer matches, even when
  // the same sender is served again.
  uint64_t serial = 0;
  pid_t sender = 0;
  uint64_t address = 0;
  std::vector<char> bytes;
};

std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

Served& Current() {
  static Served* served = new Served;
  return *served;
}

// What OpenProcess hands out: a view of one served block.
struct ProcessView : PlatformObject {
  explicit ProcessView(uint64_t serial) : serial(serial) {}
  uint64_t serial;
};

}  // namespace

bool ServedBlock::IsWellFormed(const std::vector<char>& block) {
  // Five bytes are the least: the 4-byte length and a terminator. A block of 7 bytes must state
  // length 3.
  if (block.size() < 5 || block.size() > kMaxCarriedBlock) return false;
  uint32_t length = 0;
  std::memcpy(&length, block.data(), sizeof(length));
  return length == block.size() - 4 && block.back() == '\0';
}

void ServedBlock::Begin(pid_t sender, uint64_t address, const std::vector<char>& block) {
  std::lock_guard hold(Lock());
  Served& served = Current();
  served.active = true;
  ++served.serial;
  served.sender = sender;
  served.address = address;
  served.bytes = block;
}

void ServedBlock::End() {
  std::lock_guard hold(Lock());
  Served& served = Current();
  served.active = false;
  served.bytes.clear();
}

}  // namespace platform

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
  using platform::Current;
  uint64_t serial = 0;
  {
    std::lock_guard hold(platform::Lock());
    const platform::Served& served = Current();
    // Refuses any access bit beyond PROCESS_VM_READ and any process but the sender now being
    // served.
    if (!served.active || static_cast<DWORD>(served.sender) != processId || (access & ~PROCESS_VM_READ) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    serial = served.serial;
  }
  // Inserted after the lock is released; if the block ends in between, the view just fails at its
  // first read.
  return platform::KernelHandles::Insert(std::make_shared<platform::ProcessView>(serial));
}

BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* read) {
  if (read) *read = 0;
  auto view = platform::KernelHandles::Lookup<platform::ProcessView>(process);
  if (!view) return FALSE;
  // Held through the copy, so End cannot clear the bytes meanwhile.
  std::lock_guard hold(platform::Lock());
  const platform::Served& served = platform::Current();
  if (!served.active || served.serial != view->serial) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const uint64_t start = reinterpret_cast<uintptr_t>(address);
  // Compares by subtraction, since start + size could wrap. For 7 bytes at address 1000, reading 3
  // at 1004 fits; reading 4 there fails and copies nothing.
  if (start < served.address || start - served.address > served.bytes.size() ||
      size > served.bytes.size() - (start - served.address)) {
    SetLastError(ERROR_PARTIAL_COPY);
    return FALSE;
  }
  std::memcpy(buffer, served.bytes.data() + (start - served.address), size);
  if (read) *read = size;
  return TRUE;
}
