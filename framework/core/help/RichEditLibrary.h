// The Rich Edit 2.0 library the text tool's entry field needs.
#pragma once

#include "platform/kernel.h"

// The module, or null when it cannot be loaded.
HMODULE LoadRichEdit();
// Nothing for null.
void FreeRichEdit(HMODULE module);
