// The start of every command that menus, panels and views issue.
#pragma once

#include "framework/core/commands/CmdRecord.h"

// Code -1, every scope key -1, flags 5, parameter 0, no arguments.
void InitCommandHeader(CmdRecord& record);
