// Image > Color Depth: the active picture converted to the item's bits per
// pixel, after asking whether its layers may be merged when the depth has
// no room for them.
#pragma once

#include <cstdint>

#include "platform/types.h"

class AnimFrame;

// Items 14150 to 14156; nothing for another id or without an active picture
// document. Answers 1.
LRESULT OnChangeColorDepth(AnimFrame& frame, uint32_t id, uint32_t n);
