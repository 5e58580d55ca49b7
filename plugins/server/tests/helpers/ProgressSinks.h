// Progress sinks of the tests: one that lets every read go on, one that
// stops it at the first report.
#pragma once

#include "pluginhost/contract/IProgressSink.h"

class ProgressSinkAnswering : public IProgressSink {
 public:
  explicit ProgressSinkAnswering(HRESULT answer) : answer_(answer) {}
  HRESULT Progress(float) override { return answer_; }
  HRESULT GetIgnoreGamma(BOOL* ignore) override {
    *ignore = FALSE;
    return S_OK;
  }

 private:
  HRESULT answer_;
};
