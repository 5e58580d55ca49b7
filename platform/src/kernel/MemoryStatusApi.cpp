/*
 * Reports physical, swap and address-space figures taken from two /proc files. Measure reads them
 * afresh on each call and fills the extended structure; both public functions start from that, the
 * older one copying it field by field.
 */
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/kernel.h"

namespace {
constexpr ULONGLONG kKibibyte = 1024;
// The user half of the 47-bit address space of x86-64 Linux.
constexpr ULONGLONG kUserAddressSpace = 1ull << 47;

// Fields of a /proc file of "Name:  value kB" lines, in bytes.
std::map<std::string, ULONGLONG> ReadKibibyteFields(const char* path) {
  std::map<std::string, ULONGLONG> fields;
  FILE* file = std::fopen(path, "re");
  if (file == nullptr) return fields;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    char name[64];
    unsigned long long value = 0;
    // "MemTotal:  2048 kB" is stored as MemTotal = 2097152. Lines whose value is not a number
    // match only the name and are skipped. An unreadable file gives an empty map.
    if (std::sscanf(line, "%63[^:]: %llu", name, &value) == 2) fields[name] = value * kKibibyte;
  }
  std::fclose(file);
  return fields;
}

MEMORYSTATUSEX Measure() {
  auto machine = ReadKibibyteFields("/proc/meminfo");
  auto process = ReadKibibyteFields("/proc/self/status");
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  status.ullTotalPhys = machine["MemTotal"];
  // Indexing the map yields 0 for an absent field, so 0 stands for "not reported" and sysconf is
  // asked instead.
  if (status.ullTotalPhys == 0) {
    status.ullTotalPhys = static_cast<ULONGLONG>(sysconf(_SC_PHYS_PAGES)) * static_cast<ULONGLONG>(sysconf(_SC_PAGESIZE));
  }
  status.ullAvailPhys = machine.count("MemAvailable") != 0 ? machine["MemAvailable"] : machine["MemFree"];
  // What can be committed: memory plus swap, as the page file was.
  status.ullTotalPageFile = status.ullTotalPhys + machine["SwapTotal"];
  status.ullAvailPageFile = status.ullAvailPhys + machine["SwapFree"];
  status.ullTotalVirtual = kUserAddressSpace;
  ULONGLONG used = process["VmSize"];
  // Unsigned subtraction would wrap if the used amount were larger, so it stops at 0.
  status.ullAvailVirtual = used < kUserAddressSpace ? kUserAddressSpace - used : 0;
  // Guards against dividing by zero and against a negative load; otherwise the load stays 0. With
  // 16 GiB in total and 4 GiB available it is 100 - 25 = 75.
  if (status.ullTotalPhys > 0 && status.ullAvailPhys <= status.ullTotalPhys) {
    status.dwMemoryLoad = static_cast<DWORD>(100 - status.ullAvailPhys * 100 / status.ullTotalPhys);
  }
  return status;
}
}  // namespace

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (status == nullptr) return;
  MEMORYSTATUSEX measured = Measure();
  status->dwLength = sizeof *status;
  status->dwMemoryLoad = measured.dwMemoryLoad;
  status->dwTotalPhys = measured.ullTotalPhys;
  status->dwAvailPhys = measured.ullAvailPhys;
  status->dwTotalPageFile = measured.ullTotalPageFile;
  status->dwAvailPageFile = measured.ullAvailPageFile;
  status->dwTotalVirtual = measured.ullTotalVirtual;
  status->dwAvailVirtual = measured.ullAvailVirtual;
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  // The caller must set dwLength beforehand; GlobalMemoryStatus fills it in instead.
  if (status == nullptr || status->dwLength != sizeof *status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *status = Measure();
  return TRUE;
}
