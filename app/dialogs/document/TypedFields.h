// OK takes only what the user has seen: a field that, when it commits,
// corrects what was typed (a value outside its range, or one it cannot
// read) keeps the dialog open with the correction shown and selected.
#pragma once

#include "platform/types.h"

// Moves the focus to OK so that the field being typed in commits; false
// when a field's text changed by that, with the focus put on that field.
bool CommitTypedFields(HWND dialog);
