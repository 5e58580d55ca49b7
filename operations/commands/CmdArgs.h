// The typed arguments of one command as its handler sees them, whether they
// came with the call or were read back from a stored record's text.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "operations/base/OperationStatus.h"
#include "operations/commands/CmdRow.h"

struct CmdArg {
  CmdArgType type = kCmdArgInt32;
  int64_t integer = 0;         // tags 0, 1, 2, 6, 7 and 8
  double real = 0;             // tag 9
  String text;                 // tags 3 and 4
  std::vector<uint8_t> bytes;  // tag 10
};

class CmdArgs {
 public:
  // Reads the row's typed arguments from the call, in the C types the typed
  // command calls pass: int32_t for tag 0, uintptr_t for tags 1 and 2,
  // const char* for 3, uint32_t for 7, int64_t for 8, double for 9, and a
  // pointer with a size_t byte count for 10.
  void ReadCall(const CmdRow& row, va_list& call);
  // 0x30002 when the text does not hold them.
  Status ReadText(CmdArgFormatter& formatter, const CmdRow& row, const char* text);
  // The arguments as the record's text: 0x30002 when they would not fit.
  Status WriteText(CmdArgFormatter& formatter, char* destination, size_t size) const;

  int32_t Count() const { return static_cast<int32_t>(m_args.size()); }
  const CmdArg& operator[](int32_t index) const { return m_args[static_cast<size_t>(index)]; }
  int64_t Integer(int32_t index) const { return index < Count() ? m_args[static_cast<size_t>(index)].integer : 0; }

 private:
  std::vector<CmdArg> m_args;
};
