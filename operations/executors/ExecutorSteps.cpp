#include "operations/executors/ExecutorSteps.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"

bool IsLayeredDocument(DocOpTask& task) {
  const uint32_t kind = task.document ? task.document->Kind() : 0;
  return kind == kDocKindBitmap || kind == kDocKindAnimation;
}

Status ReportSteps(DocData& content, int64_t done, int64_t total) {
  return content.ReportProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f);
}

double ClampUnit(double value) {
  if (std::isnan(value)) return 0;
  return value < 0 ? 0 : (value > 1 ? 1 : value);
}
