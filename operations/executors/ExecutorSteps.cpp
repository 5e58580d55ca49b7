/*
 * Small helpers that keep progress values and the selection left after an operation uniform across
 * the executors.
 */
#include "operations/executors/ExecutorSteps.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"

bool IsLayeredDocument(DocOpTask& task) {
  // A task without a document gets kind 0.
  const uint32_t kind = task.document ? task.document->Kind() : 0;
  return kind == kDocKindBitmap || kind == kDocKindAnimation;
}

Status ReportSteps(DocData& content, int64_t done, int64_t total) {
  return content.ReportProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f);
}

double ClampUnit(double value) {
  // A NaN would pass both comparisons below unchanged, so it is caught first.
  if (std::isnan(value)) return 0;
  return value < 0 ? 0 : (value > 1 ? 1 : value);
}

void SelectLayers(DocOpTask& task, int32_t first, int32_t last, int32_t current) {
  // The frames stay as submitted; only the layers are replaced.
  task.after.Clear();
  task.after.AssignFrames(task.submitted);
  task.after.SetCurrentFrame(task.submitted.CurrentFrame());
  if (last >= first) task.after.AddLayerRange(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
  task.after.SetCurrentLayer(current);
}

Status ReportAtStep(DocOpTask& task, int32_t step, float fraction) {
  // The step is set first, because the fraction reported next belongs to it.
  if (task.progress) task.progress->SetStep(step);
  return task.working->ReportProgress(fraction);
}
