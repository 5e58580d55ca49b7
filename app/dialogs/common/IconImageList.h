// An image list of the program's icons at one size, for list views.
#pragma once

#include <span>

#include "platform/controls.h"
#include "platform/types.h"

// The icons in the order given; an icon that does not load leaves its place
// empty. Null when the list cannot be made. The caller destroys it.
HIMAGELIST MakeIconImageList(int size, std::span<const UINT> iconIds);
