// Status codes of the document operations beside the imaging ones.
#pragma once

#include "imaging/base/Status.h"

// The document is running an operation; the command changes nothing.
constexpr Status kStatusDocumentBusy = 0x70001;
// The operation goes on in the background or waits for its turn.
constexpr Status kStatusPending = 0xa0001;
