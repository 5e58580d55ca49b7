// The block another process's message carries, readable only while that
// message is served and only by opening that process.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace platform {

class ServedBlock {
 public:
  // {u32 length, length bytes ending in 0}, length at most 64 KiB.
  static bool IsWellFormed(const std::vector<char>& block);
  static void Begin(pid_t sender, uint64_t address, const std::vector<char>& block);
  static void End();
};

}  // namespace platform
