// One guide line of a document, at an image row (horizontal guides) or
// column (vertical guides). Kept in ascending order of position.
#pragma once

#include <cstdint>

struct GuideEntry {
  int32_t position = 0;
  uint32_t reserved = 0;
};
static_assert(sizeof(GuideEntry) == 8, "guide lists hold 8-byte entries");
