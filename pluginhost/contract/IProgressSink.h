// The buffer manager's callback for import readers.
#pragma once

#include "platform/types.h"

class IProgressSink {
 public:
  // fraction 0 to 1; a failing answer asks the reader to stop.
  virtual HRESULT Progress(float fraction) = 0;
  virtual HRESULT GetIgnoreGamma(BOOL* ignore) = 0;
};
