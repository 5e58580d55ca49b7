// Deleting whole registry trees: the erase of the program's settings at start.
#pragma once

#include "platform/registry.h"

// A Windows error code; ERROR_BADKEY for a null or empty name.
LONG RegDeleteTree(HKEY root, const char* subkey);
// Removes HKEY_CURRENT_USER "Software\Harrowmere\<application>" with
// everything below it: 0, or 0x40002.
int DeleteAppSettings(const char* applicationKey);
