// The text form of command arguments: typed values written as one line of
// items separated by ", " and read back in the same order. Each value is
// given as a type tag (CmdArgType) followed by its C arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/base/String.h"

// The C argument each tag takes when formatting, and the destination when
// parsing. Tag 10 takes two arguments both ways.
enum CmdArgType : int {
  kCmdArgInt32 = 0,    // int32_t / int32_t*
  kCmdArgAddress = 1,  // uintptr_t / uintptr_t*: object addresses at full width
  kCmdArgPassed = 2,   // one argument, no text form
  kCmdArgChars = 3,    // const char* / char* large enough for the text
  kCmdArgString = 4,   // const String* / String*
  kCmdArgPassed5 = 5,  // one argument, no text form
  kCmdArgUInt16 = 6,   // unsigned (a promoted uint16_t) / uint16_t*
  kCmdArgUInt32 = 7,   // uint32_t / uint32_t*
  kCmdArgInt64 = 8,    // int64_t / int64_t*
  kCmdArgDouble = 9,   // double / double*
  kCmdArgBytes = 10,   // const void*, size_t byte count / uint8_t*, size_t buffer size
  kCmdArgU32List = 11, // const U32Array* / U32Array*
};

class CmdArgFormatter {
 public:
  CmdArgFormatter(const CmdArgFormatter&) = delete;
  CmdArgFormatter& operator=(const CmdArgFormatter&) = delete;

  // Writes count values into destination (destinationSize bytes, terminator
  // included; emptied first) or, with a null destination, into the output
  // text. 0x30002 when the text would not fit (the destination is then empty)
  // or a tag is unknown.
  int FormatCmdRecordArgs(char* destination, size_t destinationSize, int count, ...);
  // Reads count values from text; a destination whose item the text no longer
  // holds is left untouched. Answers 0.
  int ParseCmdRecordArgs(const char* text, int count, ...);

  const String& GetOutput() const { return m_output; }

 protected:
  CmdArgFormatter() = default;
  ~CmdArgFormatter() = default;

 private:
  String m_output;
};
