// The sixteen blend operations offered as layer modes, in menu order, each
// with the string-table id of its name and tooltip.
#pragma once

#include "imaging/base/Status.h"

#include <cstdint>

class String;

struct BlendModeEntry {
  uint32_t mode;      // a BlendMode id
  uint32_t flags;     // 1 in every entry
  uint32_t stringId;  // "name\ntooltip"
};
static_assert(sizeof(BlendModeEntry) == 12);

class BlendModeTable {
 public:
  static constexpr uint32_t kEntries = 16;

  // The entry at index, and index moved on; kStatusFailed past the end.
  static Status Next(uint32_t& index, BlendModeEntry& entry);
  static Status FindById(uint32_t mode, BlendModeEntry& entry);
  // Display names are the string-table texts up to their first line break,
  // compared byte for byte.
  static Status FindByName(const char* name, BlendModeEntry& entry);
  static void EntryName(const BlendModeEntry& entry, String& name);
};
