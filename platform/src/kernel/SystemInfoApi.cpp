/*
 * Fills a SYSTEM_INFO from sysconf and the CPUID instruction, with fixed values for architecture,
 * address range and allocation granularity. ReadSignature supplies the processor level and
 * revision.
 */
#include <cpuid.h>
#include <unistd.h>

#include "platform/kernel.h"

namespace {
// The family and model as CPUID leaf 1 gives them, with the extended fields
// folded in the documented way.
struct ProcessorSignature {
  WORD family;
  WORD model;
  WORD stepping;
};

ProcessorSignature ReadSignature() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  // Without CPUID leaf 1 the family, model and stepping are all zero.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    return {};
  }
  WORD family = static_cast<WORD>((eax >> 8) & 0xF);
  WORD model = static_cast<WORD>((eax >> 4) & 0xF);
  if (family == 0xF) {
    family = static_cast<WORD>(family + ((eax >> 20) & 0xFF));
  }
  // The extended model bits become the high digit of the model. For eax 0x906EA the family is 6,
  // the model 0xE with 9 above it, so 0x9E, and the stepping 0xA.
  if (family == 0x6 || family >= 0xF) {
    model = static_cast<WORD>(model | (((eax >> 16) & 0xF) << 4));
  }
  return {family, model, static_cast<WORD>(eax & 0xF)};
}
}  // namespace

void GetSystemInfo(SYSTEM_INFO* info) {
  *info = SYSTEM_INFO{};
  const long pageSize = sysconf(_SC_PAGESIZE);
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  const ProcessorSignature signature = ReadSignature();
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  // This is 0x7FFFFFFEFFFF, the last address before the top 64 KiB of a 47-bit address space.
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>((1ull << 47) - 0x10001);
  info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
  // One bit for each processor, so 8 give 0xFF. Shifting a 64-bit value by 64 is undefined, hence
  // the separate case from 64 up.
  info->dwActiveProcessorMask =
      info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
  info->dwProcessorType = PROCESSOR_AMD_X8664;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = signature.family;
  // Model in the high byte, stepping in the low one: 0x9E and 0xA give 0x9E0A.
  info->wProcessorRevision = static_cast<WORD>((signature.model << 8) | signature.stepping);
}
