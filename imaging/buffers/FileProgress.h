// The file channel of the main frame's progress manager as the buffer
// manager and the loading of a content see it: reports go to the file task
// of the calling thread. It lives in a later layer, which implements this.
#pragma once

#include <cstdint>

#include "imaging/base/ProgressReporter.h"

class FileProgress : public ProgressReporter {
 public:
  // Starts step `step` of the file task at fraction 0; 0, or
  // kStatusCancelled once the task was cancelled.
  virtual Status SetStep(uint32_t step) = 0;

 protected:
  ~FileProgress() = default;
};
