// The text tool's page: the rich-text panel over its placeholder and the
// "Vector Outline/Fill" box.
#pragma once

#include "plugins/tools/ToolPage.h"

// Null when it cannot be allocated.
ToolPage* MakeTextToolPage(IHostUI* site);
