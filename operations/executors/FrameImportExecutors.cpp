/*
 * Loads the images of a file list where needed and inserts them into the working copy at the
 * position and layer the record names. Import reads the entries one by one and then shares the
 * insertion step with Insert Special, which goes straight to it. Both hand task.after to the
 * insertion.
 */
#include "operations/executors/FrameImportExecutors.h"

#include <limits>

#include "app/preferences/FrameSettings.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/files/FileListLoader.h"
#include "operations/params/FrameParams.h"

namespace {

// -1, the setting's default, refuses nothing.
uint32_t FrameLimit() {
  const int32_t limit = Preferences().ImportFrames_WarningIfNumFrames;
  return limit < 0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(limit);
}

Status Insert(DocOpTask& task, ImportFramesParams& params) {
  DocData& content = *task.working;
  return params.files->InsertInto(content.ProgressOwner(), content, params.insertPosition, params.layer, task.after);
}

Status ImportFrames(PluginCatalog& catalog, DocOpTask& task, ImportFramesParams& params) {
  DocData& content = *task.working;
  Status status = content.ReportProgress(0.0f);
  // A missing or empty list is no error: the status of the first report is returned and nothing is
  // inserted.
  if (!params.files || params.files->Count() == 0 || status != kStatusOk) {
    return status;
  }
  const uint32_t limit = FrameLimit();
  for (size_t i = 0; i < params.files->Count() && status == kStatusOk; ++i) {
    // A file that fails is reported after the operation; the others go in.
    LoadFileListEntry(catalog, content.Manager(), *params.files, i, limit);
    // The fraction stays at 0; the report is made for its status, which can end the loop before
    // the next file.
    status = content.ReportProgress(0.0f);
  }
  return status == kStatusOk ? Insert(task, params) : status;
}

Status InsertSpecial(DocOpTask& task, ImportFramesParams& params) {
  DocData& content = *task.working;
  Status status = content.ReportProgress(0.0f);
  if (status == kStatusOk && params.files) status = Insert(task, params);
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

}  // namespace

void InstallFrameImportExecutors(DocOpExecutors& executors, PluginCatalog& catalog) {
  // The catalogue is captured by reference, so it must outlive the executor table.
  executors.Set(kDocOpImportFrames, WithRecord<ImportFramesParams>([&catalog](DocOpTask& task, ImportFramesParams& p) {
                  return ImportFrames(catalog, task, p);
                }));
  executors.Set(kDocOpInsertSpecial, WithRecord<ImportFramesParams>(InsertSpecial));
}
