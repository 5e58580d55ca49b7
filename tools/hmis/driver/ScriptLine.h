// One line of an hmsetup script, and its arguments as the export receives
// them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

constexpr size_t kMaxScriptArguments = 6;
constexpr size_t kMaxOutputBuffer = 65536;

struct ScriptArgument {
  enum class Kind { Text, Null, Integer, OutText, OutWord };
  Kind kind = Kind::Null;
  std::string text;            // Text: the string; OutText: the buffer
  uintptr_t integer = 0;       // Integer
  uint32_t word = 0xFFFFFFFF;  // OutWord, preset so an untouched word shows

  // The machine word passed to the export; the buffers live in the record.
  uintptr_t Word();
  void PrintOutput(std::ostream& out) const;
};

struct ScriptLine {
  std::string name;  // empty for a blank or comment line
  std::vector<ScriptArgument> arguments;
};

// Strings are in double quotes with \" and \\ escapes; integers are decimal,
// 0x hexadecimal, or negative; '#' starts a comment.
bool ParseScriptLine(const std::string& text, ScriptLine& line, std::string& error);
