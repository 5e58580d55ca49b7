// The COM registration of every class-table row under HKEY_CLASSES_ROOT
// and the program's plug-in list under HKEY_LOCAL_MACHINE.
#pragma once

#include "platform/types.h"

// Goes through every row; SELFREG_E_CLASS when any entry could not be written.
HRESULT RegisterServerClasses();
// Removes every row's entries; keys that are not there are no failure.
HRESULT UnregisterServerClasses();
