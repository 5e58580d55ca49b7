// A question the user may answer once and for all: the box offers "Do not
// prompt in the future" and, when an answer is remembered for its box id,
// returns that answer without showing.
#pragma once

#include <cstdint>

#include "platform/types.h"

int AppMessageBoxOnce(HWND owner, UINT textId, UINT captionId, UINT type, uint32_t boxId, uint32_t flags);
