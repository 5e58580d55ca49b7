// What a file filter reports through its GetFileType operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct PluginFileType {
  static constexpr size_t kDescriptionLength = 100;
  static constexpr size_t kExtensionLength = 10;

  WCHAR description[kDescriptionLength];
  WCHAR extension[kExtensionLength];
  // Export filters only.
  uint32_t exportFlags;
};
static_assert(sizeof(PluginFileType) == 224);
static_assert(offsetof(PluginFileType, extension) == 200);
static_assert(offsetof(PluginFileType, exportFlags) == 220);
