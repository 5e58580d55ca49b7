// The records of the per-user hand-over socket: a request, its payload
// (names for a find, the carried block for a send), and one reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t kHandOverMagic = 0x57565243;  // "CRVW"
constexpr uint32_t kMaxCarriedText = 65536;
constexpr uint32_t kMaxCarriedBlock = kMaxCarriedText + 4;
constexpr uint32_t kMaxNameBytes = 1024;
// A find by class alone: the title does not matter.
constexpr uint32_t kAnyTitle = 1;

enum class HandOverKind : uint32_t { kFind = 1, kSend = 2, kShow = 3, kIsIconic = 4, kForeground = 5 };

struct HandOverRequest {
  uint32_t magic;
  uint32_t kind;
  uint32_t window;
  uint32_t message;
  uint64_t wParam;
  uint64_t lParam;
  uint32_t command;         // the show command; for a find, kAnyTitle or 0
  uint32_t classBytes;      // find: class name, then title, each without terminator
  uint32_t titleBytes;
  uint32_t blockBytes;      // send: the carried block
};
static_assert(sizeof(HandOverRequest) == 48);
static_assert(offsetof(HandOverRequest, wParam) == 16 && offsetof(HandOverRequest, blockBytes) == 44);

struct HandOverReply {
  uint32_t error;  // 0, or the error the peer's call set
  uint32_t reserved;
  uint64_t result;
};
static_assert(sizeof(HandOverReply) == 16);

}  // namespace platform
