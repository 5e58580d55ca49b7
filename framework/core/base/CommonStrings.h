// The texts of the module that many places share (button captions, modifier
// names, the ellipsis, month names, address prefixes), loaded once from the
// module's string table at start.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/types.h"

class CommonStrings {
 public:
  static constexpr int kCount = 50;
  static constexpr int kEllipsis = 15;

  // Fills every slot from the module's string table; a missing text leaves
  // its slot empty. Answers 0.
  int32_t Load(HINSTANCE instance);
  // Empty for a slot outside the table.
  const String& Get(int slot) const;

  // The one table of this module.
  static CommonStrings& Module();

 private:
  String m_texts[kCount];
};
