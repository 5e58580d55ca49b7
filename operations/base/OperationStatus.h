// Status codes of the document operations beside the imaging ones.
#pragma once

#include "imaging/base/Status.h"

// The document is running an operation; the command changes nothing.
constexpr Status kStatusDocumentBusy = 0x70001;
// The operation goes on in the background or waits for its turn.
constexpr Status kStatusPending = 0xa0001;
// This file could not be opened; a list of files may go on with the next.
constexpr Status kStatusFileFailed = 0x60001;
// The saved file could not take the target's place; the target is as it was.
constexpr Status kStatusTargetNotReplaced = 0xc0002;
// The file the document read back could not take the target's place; the
// document and the target are as they were before the save.
constexpr Status kStatusSaveUndone = 0xd0002;
