// The base of every item of the framework's item controls: a flag word whose
// bit 0 is the selected mark and bit 1 the focus mark; other bits belong to
// the derived items.
#pragma once

#include <cstdint>

class PUISelItem {
 public:
  static constexpr uint32_t kSelected = 1;
  static constexpr uint32_t kFocus = 2;

  virtual ~PUISelItem() = default;

  uint32_t flags = 0;
};
