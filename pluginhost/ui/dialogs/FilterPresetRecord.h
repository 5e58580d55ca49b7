// The filter dialog's preset record: the plug-in's ProgID in a field of
// 2 x length + 2 bytes (stored files rely on that size), vary, and the
// start and end sets as blobs, each with its byte count; little-endian.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/base/FrameworkStatus.h"
#include "imaging/document/ParameterSet.h"

struct FilterPresetRecord {
  std::string name;
  uint32_t vary = 0;
  ParameterSet start;
  ParameterSet end;
};

// The record in a block of the framework's allocator for the caller to free;
// 0x20002 when it cannot be allocated.
Status WriteFilterPreset(const char* name, uint32_t vary, const ParameterSet& start, const ParameterSet& end,
                         void** block, uint32_t* size);
// Every length is checked against the record's size and both sets are read
// before anything is handed back: 0x40002 for a damaged record.
Status ReadFilterPreset(const void* block, uint32_t size, FilterPresetRecord& record);
