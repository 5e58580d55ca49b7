// The progress owner of a document as the long edits of its content see it.
// It lives in a later layer, which implements this.
#pragma once

#include "imaging/base/Status.h"

class ProgressReporter {
 public:
  // The fraction done of the owner's running task, keeping its step: 0 to go
  // on, kStatusCancelled once the user has cancelled the task.
  virtual Status ReportProgress(float fraction) = 0;

 protected:
  ~ProgressReporter() = default;
};
