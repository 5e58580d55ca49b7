// One row of the command table: whether a successful execution is stored,
// whether the handler's status is the command's result, and the arguments
// the processor reads and writes as text. Arguments of tag 2, and the
// "call" arguments a handler reads itself, exist only in the call.
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/commands/CmdArgFormatter.h"

struct CmdRow {
  static constexpr int kMaxArgs = 5;

  bool handled = false;  // false: the history dispatch answers it
  bool stored = false;
  bool passesResult = false;
  bool handlerReadsCall = false;  // arguments after the typed ones come only with the call
  uint8_t argCount = 0;
  std::array<CmdArgType, kMaxArgs> types{};
  std::array<uint16_t, kMaxArgs> blockBytes{};  // tag 10: the block's size

  // A stored copy of the command cannot be executed again with its arguments.
  bool LosesArguments() const;
};

// The row of a code from 0 to 330.
const CmdRow& CommandRow(int32_t code);
