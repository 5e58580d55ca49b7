// The exact-id commands of the main frame: one row an id, looked up after
// the id ranges. The rows live in CommandHandlerTable.cpp.
#pragma once

#include <cstdint>
#include <span>

class AnimFrame;

struct CommandHandlerRow {
  uint32_t id;
  void (*handler)(AnimFrame& frame);
};

// Every row, in no particular order; ids are unique.
std::span<const CommandHandlerRow> CommandHandlerRows();
// The row of the id, null when none.
const CommandHandlerRow* FindCommandHandler(uint32_t id);
