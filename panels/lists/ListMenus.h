// The drop menus of the lists come from the module's menu resources into the
// empty popup the drag source tracks.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "platform/menus.h"

// Appends the items of the first popup of menu resource id to the menu;
// 0x60002 when the resource does not load.
Status CopyMenuItems(UINT id, HMENU menu);
