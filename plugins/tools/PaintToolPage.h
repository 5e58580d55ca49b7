// The paint tool's page: the tolerance in percent and the Adaptive box.
#pragma once

#include "plugins/tools/ToolPage.h"

// Null when it cannot be allocated.
ToolPage* MakePaintToolPage(IHostUI* site);
