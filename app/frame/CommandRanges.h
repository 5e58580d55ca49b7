// The command id ranges the frame dispatches before the exact ids: dynamic
// plug-in, layer and repeat items, the colour depths, the caret commands and
// the swatch slots.
#pragma once

#include <cstdint>

#include "platform/types.h"

class AnimFrame;

constexpr uint32_t kCaretCommandFirst = 14017;
constexpr uint32_t kCaretCommandLast = 14032;

struct CommandRange {
  uint32_t first;
  uint32_t last;
  // n is the id minus first. Null: the range's commands do nothing yet
  // (their handlers come with their menus' families).
  LRESULT (*handler)(AnimFrame& frame, uint32_t id, uint32_t n);
};

// The first range holding the id, in dispatch order; null when none does.
const CommandRange* FindCommandRange(uint32_t id);
