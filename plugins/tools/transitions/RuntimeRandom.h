// The C runtime's generator as the random transitions draw from it, kept in
// the transition's own hands: each Render seeds its own copy, so nothing else
// on the thread sees its draws and it sees nobody else's.
#pragma once

#include <cstdint>

class RuntimeRandom {
 public:
  explicit RuntimeRandom(uint32_t seed) : state_(seed) {}

  // 0..32767.
  int32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// A block whose draw r switches once t reaches r / 32767.
inline bool Switched(float t, int32_t draw) { return t >= draw * 3.051850947599719e-05; }
