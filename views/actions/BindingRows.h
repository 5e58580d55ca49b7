// The pick and zoom tables' rows as the framework's key-binding lookup and
// hint texts read them. The preferences keep the rows in a type of their own
// with the same three words; callers copy them in.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"

struct BindingRow {
  uint32_t modifiers;  // 0xFFFFFFFF any
  uint32_t message;    // 0xFFFFFFFF any
  uint32_t flags;      // bit 0: left out of the hint text
};

// The action index for the mouse message and modifier keys, or -1.
int FindBindingRow(const BindingRow* rows, int count, uint32_t message, uint32_t modifiers);
// The shown rows with their action texts (string ids), joined by ", ".
Status FormatBindingHint(String& text, const BindingRow* rows, const uint32_t* textIds, int count);
