// The set-1 scan codes of the keys the displays produce, with the extended
// bit, and their US-layout names.
#pragma once

#include "platform/types.h"

namespace platform {

// The key data bits 16 to 24 (scan code, extended bit) of a virtual key; 0
// for a key without a place on the board.
LPARAM KeyDataOf(UINT virtualKey);

}  // namespace platform
