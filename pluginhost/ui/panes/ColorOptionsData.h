// The colour-reduction pane's registry record: "Data" of "Dialogs\DlgColorOptions".
#pragma once

#include <cstdint>

struct ColorOptionsData {
  uint32_t words[5] = {0, 0, 100, 0, 100};
};
static_assert(sizeof(ColorOptionsData) == 20);
