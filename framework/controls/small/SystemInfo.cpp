/*
 * Reads the processor record and the CPUID feature bit into a function-local static, so the work
 * happens on the first call and later calls get a reference to the same constant record.
 */
#include "framework/controls/small/SystemInfo.h"

#include <cpuid.h>

namespace {

constexpr unsigned kMmxBit = 1u << 23;

SystemInfo ReadSystemInfo() {
  SystemInfo info{};
  GetSystemInfo(&info.system);
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  const bool hasLeaf1 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
  info.mmx = info.system.wProcessorLevel >= 5 && hasLeaf1 && (edx & kMmxBit) ? 1 : 0;
  return info;
}

// Filled while the process starts, before the program's own code runs.
[[maybe_unused]] const SystemInfo& g_startInfo = GetProcessSystemInfo();

}  // namespace

const SystemInfo& GetProcessSystemInfo() {
  static const SystemInfo info = ReadSystemInfo();
  return info;
}
