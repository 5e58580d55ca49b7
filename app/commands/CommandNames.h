// The named commands of the program: the keyboard-shortcut file refers to
// commands by these names, and the menus and toolbars carry their ids.
#pragma once

#include "framework/core/commands/CmdTarget.h"

// Ends with the row whose id is kCmdTableEnd.
extern const CmdTableEntry kCommandNames[];
