// Copying names into the fixed text fields of the parameter records.
#pragma once

#include <cstddef>

#include "operations/base/OperationStatus.h"

// At most 63 characters and always a terminator: the name of a stored selection.
void CopyName64(char (&destination)[64], const char* text);
// The export base name: 0x30002 for a name over 259 characters, which is
// refused rather than cut (a cut name would write other files than asked).
Status CopyBaseName(char (&destination)[260], const char* text);
