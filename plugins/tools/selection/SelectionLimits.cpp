/*
 * Reads each modifier's largest amount from the current server settings at every call, keeping no
 * copy.
 */
#include "plugins/tools/selection/SelectionLimits.h"

#include <algorithm>
#include <limits>

#include "plugins/server/base/PublishedSettings.h"

namespace {

const MainPluginsSettings& Settings() { return CurrentServerSettings(); }

// A DWORD setting as a field's maximum.
int32_t AsLimit(uint32_t value) {
  // Capped before the cast, which would otherwise turn large settings negative: 3000000000 becomes
  // 2147483647.
  return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t ContractMaxAmount() { return AsLimit(Settings().contractMaxAmount); }
int32_t ExpandMaxAmount() { return AsLimit(Settings().expandMaxAmount); }
int32_t FeatherMaxAmount() { return AsLimit(Settings().featherMaxAmount); }
int32_t OpacityMaxAmount() { return AsLimit(Settings().opacityMaxAmount); }
