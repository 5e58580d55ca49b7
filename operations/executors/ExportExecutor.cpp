/*
 * The planned frames are written out one after another, stopping at the first failure or refused
 * progress report.
 */
#include "operations/executors/ExportExecutor.h"

#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/files/ExportPlan.h"
#include "operations/params/FrameParams.h"

namespace {

Status ExportFrames(PluginCatalog& catalog, DocOpTask& task, ExportFramesParams& params) {
  DocData& content = *task.working;
  // Floating pixels are committed to the working copy first, so that the exported frame contains
  // them.
  Status status = DropFloatingSelection(task);
  const int64_t total = static_cast<int64_t>(params.plan.size());
  for (size_t k = 0; status == kStatusOk && k < params.plan.size(); ++k) {
    if (params.plan[k].write) {
      status = ExportFrame(catalog, content, params.plan[k], params.filterIndex, params.filterSettings);
    }
    // Entries that are not written still count as steps: the second of four reports 0.5 either
    // way.
    if (status == kStatusOk) status = ReportSteps(content, int64_t(k) + 1, total);
  }
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

}  // namespace

void InstallExportExecutor(DocOpExecutors& executors, PluginCatalog& catalog) {
  executors.Set(kDocOpExportFrames, WithRecord<ExportFramesParams>([&catalog](DocOpTask& task, ExportFramesParams& p) {
                  return ExportFrames(catalog, task, p);
                }));
}
