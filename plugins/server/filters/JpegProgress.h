// The libjpeg glue's progress callback over the host's answers: the host
// answers a failure to stop, the glue wants 0.
#pragma once

#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IProgressSink.h"

inline int JpegSinkProgress(void* sink, float done) {
  return FAILED(static_cast<IProgressSink*>(sink)->Progress(done)) ? 0 : 1;
}

inline int JpegSourceProgress(void* source, float done) {
  return FAILED(static_cast<IDocumentSource*>(source)->Progress(done)) ? 0 : 1;
}
