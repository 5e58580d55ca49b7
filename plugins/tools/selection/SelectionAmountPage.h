// The page of the modifiers with one Amount field: a whole number from 0 to
// the class's limit setting, with its caption and unit.
#pragma once

#include <cstdint>

#include "plugins/server/objects/PluginPage.h"
#include "plugins/tools/selection/SelectionLimits.h"

class IHostUI;

struct AmountPageSpec {
  int captionId;
  int editId;
  int unitId;
  int32_t defaultValue;
  SelectionLimit limit;
};

// Null when it cannot be allocated.
PluginPage* MakeSelectionAmountPage(IHostUI* site, const AmountPageSpec& spec);
