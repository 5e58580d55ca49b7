// The record of the print operation: the printer's device context, which the
// print executor deletes.
#pragma once

#include "imaging/document/OpParams.h"
#include "platform/types.h"

class PrinterDcParams : public OpParams {
 public:
  HDC printer{};
};
