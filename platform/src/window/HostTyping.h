// Keys from elsewhere than the host's keyboard (the test driver) while the
// host types the text of its own keys.
#pragma once

#include "platform/types.h"

namespace platform {

// Presses or releases the key as the host's keyboard would: while the host
// types the text of its keys, a press also types the key's character under
// the keys held now. None with Control or Alt, and none for control
// characters: TranslateMessage makes those of the key itself.
void InjectKeyAsHost(UINT virtualKey, bool down);

}  // namespace platform
