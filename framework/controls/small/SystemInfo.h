// The machine's processor record and whether it has MMX, read once for the
// whole process.
#pragma once

#include "platform/kernel.h"

struct SystemInfo {
  SYSTEM_INFO system;
  // 1 when the processor level is 5 or more and CPUID reports MMX.
  int mmx;
};

const SystemInfo& GetProcessSystemInfo();
