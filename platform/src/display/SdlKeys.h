// SDL's keys as virtual keys: letters, digits and punctuation by what the
// host's layout puts on them, where they have such a key, and by their place
// on a US board otherwise; the rest by their place.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace platform {

// 0 for a key without a virtual key.
UINT VirtualKeyOf(SDL_Keycode key, SDL_Scancode place);

}  // namespace platform
