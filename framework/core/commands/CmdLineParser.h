// Splits a command line into fields and hands each one to a handler:
// "-x" is a switch, anything else a plain argument (paths begin with "/").
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

class CmdLineParser {
 public:
  virtual ~CmdLineParser() = default;

  // Every handler of the base answers 0x10002 (not handled).
  virtual int32_t Begin();
  // The field as it stands, double quotes included.
  virtual int32_t OnArgument(const String& field);
  // The switch without its leading "-".
  virtual int32_t OnSwitch(const String& name);
  virtual int32_t End();

  // Field 0, the program name, is skipped; parsing stops at the first empty
  // field. Null reads as an empty line. The handlers' answers are not looked
  // at; always answers 0.
  int32_t Parse(const char* commandLine);
};
