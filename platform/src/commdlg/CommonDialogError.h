// The reason the last common dialog of this thread answered FALSE.
#pragma once

#include "platform/common_dialogs.h"

namespace platform {

void SetCommonDialogError(DWORD code);

}  // namespace platform
