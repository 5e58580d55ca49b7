// The process-wide stock objects (GetStockObject) and the one-by-one
// monochrome bitmap every new memory DC starts with.
#pragma once

#include "platform/gdi.h"

namespace platform {

// Null for an index without a stock object.
HGDIOBJ StockObject(int index);
HBITMAP DefaultBitmap();

}  // namespace platform
