// The table of resources a module carries. The resource compiler writes one
// per module, handed out by the exported function named
// PLATFORM_RESOURCE_TABLE_SYMBOL; the loader finds it through the module
// handle. A function rather than data, since every module exports the same
// name and the program's copy must not stand in for a library's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

// Pointers point into the module's own read-only data: in memory only.
struct PlatformResource {
  const char* typeName;  // null when typeId names the type
  const char* name;      // null when id names the resource
  const BYTE* data;
  uint64_t size;
  WORD typeId;
  WORD id;
  DWORD reserved;
};
static_assert(sizeof(PlatformResource) == 3 * sizeof(void*) + 16);
static_assert(offsetof(PlatformResource, size) == 3 * sizeof(void*));

struct PlatformResourceTable {
  DWORD version;
  DWORD count;
  const PlatformResource* resources;
};
static_assert(offsetof(PlatformResourceTable, resources) == 8);

constexpr DWORD PLATFORM_RESOURCE_TABLE_VERSION = 1;
constexpr const char* PLATFORM_RESOURCE_TABLE_SYMBOL = "PlatformResources";
using PlatformResourcesProc = const PlatformResourceTable* (*)();
