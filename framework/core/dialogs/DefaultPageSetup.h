// The default printer's page, asked without showing anything.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

// Paper size and margins in thousandths of an inch, and new DEVMODE and
// DEVNAMES blocks the caller frees; 0x40002 when there is no printer or the
// call fails (the outputs are then unchanged).
Status GetDefaultPageSetup(RECT& margins, POINT& paperSize, HGLOBAL& devMode, HGLOBAL& devNames);
