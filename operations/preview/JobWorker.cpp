/*
 * Runs preview requests posted by a dialog, one message at a time, and posts the results back. A
 * start request builds small preview content and a plug-in instance, which stay in members; the
 * step requests that follow render one layer of one frame into that content, and must carry the
 * same preview pointer to be accepted. Save previews stand apart: they write a temporary file,
 * load it again and return the job itself. Records travel as raw pointers in lParam, each message
 * owning one reference.
 */
#include "operations/preview/JobWorker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/io/FileSystem.h"
#include "imaging/base/ProgressReporter.h"
#include "operations/base/AdoptRef.h"
#include "operations/base/FreshPlugin.h"
#include "operations/preview/PreviewContent.h"
#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/surface/DrawSurface.h"

namespace {

constexpr uint32_t kDocKindAnimationContent = 2;

// A flush of the kind already waiting makes the preview before it stale.
bool FlushWaiting(UINT flush) {
  // PM_NOREMOVE leaves the flush in the queue, so the message loop still gets it and drops the
  // kept state.
  MSG msg;
  return PeekMessageA(&msg, HWND(), flush, flush, PM_NOREMOVE) != 0;
}

// Hands the result to the dialog, or lets it go when the dialog is gone.
template <typename Result>
void Answer(HWND dialog, RefPtr<Result>& result) {
  // The extra reference belongs to the posted message and is the receiver's to release. If posting
  // fails nobody will receive it, so it is taken back here.
  Result* handed = result.Get();
  handed->AddRef();
  if (!PostMessageA(dialog, MsgJobResult, reinterpret_cast<WPARAM>(handed), 0)) {
    handed->Release();
  }
}

// A request that cannot be done is answered all the same, so the dialog
// does not wait for it for good.
template <typename Result>
void AnswerFailed(HWND dialog) {
  RefPtr<Result> result(new Result);
  result->failed = 1;
  Answer(dialog, result);
}

// Positions index into the selection's lists and are not frame or layer numbers. With 3 frames
// selected, 0 to 2 pass while -1 and 3 fail; this must hold before At is called.
bool ValidPositions(const FrameLayerSelection& selection, int32_t framePos, int32_t layerPos) {
  return framePos >= 0 && framePos < selection.Frames().Count() && layerPos >= 0 &&
         layerPos < selection.Layers().Count();
}

// The save preview's reports go to its job's task, which the dialog may cancel.
class TaskReporter final : public ProgressReporter {
 public:
  explicit TaskReporter(ProgressTask* task) : m_task(task) {}
  Status ReportProgress(float fraction) override {
    // A save without a task runs unreported and cannot be cancelled.
    if (!m_task) {
      return kStatusOk;
    }
    if (!m_task->IsCanceled()) {
      m_task->SetProgress(fraction);
    }
    // The task is asked again because the dialog may cancel between the two calls.
    return m_task->IsCanceled() ? kStatusCancelled : kStatusOk;
  }

 private:
  ProgressTask* m_task;
};

}  // namespace

// The last release of a job deletes its temporary file, whether the dialog or the worker lets go
// last.
SavePreviewJob::~SavePreviewJob() { DiscardFile(); }

// Clearing the path makes a second call harmless, as happens when a failed save discards the file
// and the destructor runs later.
void SavePreviewJob::DiscardFile() {
  reader.Reset();
  // A reader the loaded content still reads through keeps the opened file;
  // the name goes now so nothing is left in the temporary folder.
  if (!tempPath.IsEmpty()) {
    DeleteFileA(tempPath.c_str());
    tempPath = String();
  }
}

int JobWorker::InitInstance() {
  // Plug-ins run on this thread.
  CoInitialize(nullptr);
  return 1;
}

int JobWorker::ExitInstance() {
  // Requests still queued behind the quit go unanswered; their records are let go.
  MSG msg;
  // Flush messages hold no record, so just the five request kinds are released. The cast does not
  // adjust the pointer, which means RefObject has to sit at the start of each job type.
  while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
    const bool request = msg.message == MsgJobTransitionPreview || msg.message == MsgJobRenderItem ||
                         msg.message == MsgJobFilterPreview || msg.message == MsgJobFilterBlock ||
                         msg.message == MsgJobSavePreview;
    if (request && msg.lParam) reinterpret_cast<RefObject*>(msg.lParam)->Release();
  }
  // The transition ends before the content it was begun on is let go, and the plug-in references
  // must be gone before CoUninitialize closes COM on this thread.
  m_transition.End();
  m_transitionPreview.Set(nullptr);
  m_filter.Reset();
  m_filterPreview.Set(nullptr);
  CoUninitialize();
  return 1;
}

int JobWorker::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND dialog = HWND{static_cast<uint32_t>(wParam)};
  switch (message) {
    case MsgJobTransitionPreview:
      // AdoptRef takes over the message's reference, so the record is released when this block
      // ends, on success and failure alike. A null record is skipped.
      if (RefPtr<TransitionParams> job = AdoptRef(reinterpret_cast<TransitionParams*>(lParam))) {
        TransitionPreview(dialog, *job);
      }
      return 1;
    case MsgJobRenderItem:
      if (RefPtr<TransitionPreviewJob> job = AdoptRef(reinterpret_cast<TransitionPreviewJob*>(lParam))) {
        RenderItem(dialog, *job);
      }
      return 1;
    case MsgJobFlushTransition:
      m_transition.End();
      m_transitionPreview.Set(nullptr);
      return 1;
    case MsgJobFilterPreview:
      if (RefPtr<FilterPreviewJob> job = AdoptRef(reinterpret_cast<FilterPreviewJob*>(lParam))) {
        FilterPreview(dialog, *job);
      }
      return 1;
    case MsgJobFilterBlock:
      if (RefPtr<FilterStepJob> job = AdoptRef(reinterpret_cast<FilterStepJob*>(lParam))) {
        FilterBlock(dialog, *job);
      }
      return 1;
    case MsgJobFlushFilter:
      m_filter.Reset();
      m_filterPreview.Set(nullptr);
      return 1;
    case MsgJobSavePreview: {
      // This job is not adopted: its reference travels back in the answer, with the status in
      // wParam. It is released here just when the post fails, which may also delete the file.
      auto* job = reinterpret_cast<SavePreviewJob*>(lParam);
      if (!job) return static_cast<int>(kStatusInvalidArgument);
      const Status status = SavePreview(*job);
      // A failed save leaves no file behind its answer.
      if (status != kStatusOk) job->DiscardFile();
      // The message carries the worker's own reference, so the file of a
      // good preview goes exactly when the dialog lets go of the job.
      if (!PostMessageA(dialog, MsgJobSavePreview, status, lParam)) {
        job->Release();
      }
      return static_cast<int>(status);
    }
    default:
      return 0;
  }
}

// The start values are copied before being moved toward the end values, so the job's own set stays
// unchanged. At t = 0 the filter gets the start values, at 1 the end values.
Status JobWorker::SetInterpolatedParams(const ParameterSet& start, const ParameterSet& end, double t) {
  ParameterSet values;
  if (!m_filter || values.CopyFrom(start) != kStatusOk || values.Interpolate(end, t) != kStatusOk ||
      FAILED(SetValues(*m_filter.get(), values))) {
    return kStatusFailed;
  }
  return kStatusOk;
}

void JobWorker::TransitionPreview(HWND dialog, TransitionParams& job) {
  if (FlushWaiting(MsgJobFlushTransition)) {
    return;
  }
  // StartTransition posts the successful answer itself, so false is the one case left to answer
  // here.
  if (!StartTransition(dialog, job)) {
    AnswerFailed<TransitionStepResult>(dialog);
  }
}

bool JobWorker::StartTransition(HWND dialog, TransitionParams& job) {
  if (!job.content || job.selection.Frames().Count() == 0) {
    return false;
  }
  int32_t index = -1;
  if (m_catalog.FindByName(&index, job.pluginName.c_str(), kCategoryTransition) != kStatusOk) {
    return false;
  }
  DocData& source = *job.content;
  const SortedIndexArray& frames = job.selection.Frames();
  const uint32_t first = frames.At(0);
  const uint32_t last = frames.At(frames.Count() - 1);
  // A rebuilt preview needs at least 2 frames, so the first and last source frames get separate
  // cells. Otherwise there is one preview frame per selected frame, and a single frame takes both
  // copies in cell 0.
  const int64_t count = job.rebuildFrames ? std::max<int64_t>(job.frameCount, 2) : frames.Count();
  RefPtr<DocData> preview(new DocData(source.Manager()));
  FrameLayerSelection range;
  {
    ContentLock sourceLock(source);
    // The scale can shrink but not enlarge, and the sizes are cut to whole pixels: 401 wide at 0.5
    // becomes 200.
    const double scale = std::clamp(static_cast<double>(job.scale), 0.0, 1.0);
    const auto width = static_cast<uint32_t>(source.Info().width * scale);
    const auto height = static_cast<uint32_t>(source.Info().height * scale);
    // The index array is sorted, so testing the last frame covers all the others.
    if (last >= source.FrameCount() || MakePreviewContent(source, width, height, count, *preview) != kStatusOk) {
      return false;
    }
    ContentLock previewLock(*preview);
    // Just the two end frames are filled in now; RenderItem copies source cells for a frame when
    // its first layer is rendered.
    for (int32_t layer = 0; layer < source.LayerCount(); ++layer) {
      if (CopyScaledCell(source, layer, first, *preview, 0) != kStatusOk ||
          CopyScaledCell(source, layer, last, *preview, count - 1) != kStatusOk) {
        return false;
      }
    }
    for (int64_t frame = 0; frame < count; ++frame) {
      const int64_t from = first + frame;
      // Rebuilt frames take the job's delay, the others keep that of the source frame they stand
      // for.
      preview->SetFrameDelay(frame, job.rebuildFrames || from >= source.FrameCount() ? TimeSpan(job.delay)
                                                                                     : source.Frame(from).delay);
    }
  }
  // The range counts in preview frames: 3 selected source frames starting at 4 become 0 to 2.
  range.AssignLayers(job.selection);
  range.AddFrameRange(0, static_cast<uint32_t>(count - 1));
  // The old preview is kept until here, so a failure above leaves it usable. From this point a
  // failure leaves no preview, and steps for the old one are dropped.
  m_transition.End();
  m_transitionPreview.Set(nullptr);
  // The host makes a fresh instance: the kept one shows the dialog's page on the UI thread.
  if (m_transition.Begin(*preview, m_catalog, index, job.values.values(), job.values.count(), range, job.scale) !=
      kStatusOk) {
    return false;
  }
  m_transitionPreview = preview;
  RefPtr<TransitionStepResult> result(new TransitionStepResult);
  result->selection = range;
  result->source = job.content;
  result->preview = preview;
  result->firstFrame = first;
  Answer(dialog, result);
  return true;
}

void JobWorker::RenderItem(HWND dialog, TransitionPreviewJob& job) {
  // A step for a replaced or flushed preview ends silently; comparing pointers is enough, as the
  // job and the worker both hold the content.
  if (!m_transitionPreview || job.preview.Get() != m_transitionPreview.Get()) {
    return;
  }
  if (!job.source || !ValidPositions(job.selection, job.framePos, job.itemPos)) {
    AnswerFailed<TransitionStepResult>(dialog);
    return;
  }
  DocData& preview = *job.preview;
  const uint32_t frame = job.selection.Frames().At(job.framePos);
  const auto layer = static_cast<int32_t>(job.selection.Layers().At(job.itemPos));
  {
    ContentLock previewLock(preview);
    // The first layer position prepares the whole frame by copying all selected layers, so it has
    // to be rendered before the others; copying later would overwrite finished layers.
    if (job.itemPos == 0) {
      ContentLock sourceLock(*job.source);
      // With firstFrame 4, preview frame 3 takes source frame 7. A rebuilt preview can reach past
      // the end of the source, and then nothing is copied.
      const int64_t from = static_cast<int64_t>(job.firstFrame) + frame;
      const SortedIndexArray& layers = job.selection.Layers();
      for (int32_t i = 0; i < layers.Count() && from < job.source->FrameCount(); ++i) {
        CopyScaledCell(*job.source, static_cast<int32_t>(layers.At(i)), from, preview, frame);
      }
    }
    if (m_transition.RenderFrame(layer, frame) != kStatusOk) {
      AnswerFailed<TransitionStepResult>(dialog);
      return;
    }
  }
  RefPtr<TransitionStepResult> result(new TransitionStepResult);
  result->framePos = job.framePos;
  result->itemPos = job.itemPos;
  result->selection = job.selection;
  result->source = job.source;
  result->preview = m_transitionPreview;
  result->firstFrame = job.firstFrame;
  Answer(dialog, result);
}

void JobWorker::FilterPreview(HWND dialog, FilterPreviewJob& job) {
  if (FlushWaiting(MsgJobFlushFilter)) {
    return;
  }
  // As with transitions, success is answered inside StartFilter and failure here.
  if (!StartFilter(dialog, job)) {
    AnswerFailed<FilterStepResult>(dialog);
  }
}

bool JobWorker::StartFilter(HWND dialog, FilterPreviewJob& job) {
  if (!job.source || job.selection.Frames().Count() == 0) {
    return false;
  }
  int32_t index = -1;
  if (m_catalog.FindByName(&index, job.name.c_str(), kCategoryFilterMenus) != kStatusOk) {
    return false;
  }
  // The old filter and preview go before the new ones are made, and the members are set again once
  // everything has succeeded. A failure in between leaves both empty, so FilterBlock drops
  // leftover steps.
  m_filter.Reset();
  m_filterPreview.Set(nullptr);
  PluginRef<IColorFilter> filter;
  filter.Adopt(Fresh<IColorFilter>(m_catalog, index, IID_IColorFilter));
  if (!filter || (!job.start.empty() && FAILED(SetValues(*filter.get(), job.start)))) {
    return false;
  }
  RefPtr<DocData> preview(new DocData(job.source->Manager()));
  {
    ContentLock sourceLock(*job.source);
    ContentLock previewLock(*preview);
    // A reversed rectangle gives 0 rather than a huge unsigned size: left 10 and right 4 would be
    // -6.
    const auto width = static_cast<uint32_t>(std::max(0L, static_cast<long>(job.rect.right - job.rect.left)));
    const auto height = static_cast<uint32_t>(std::max(0L, static_cast<long>(job.rect.bottom - job.rect.top)));
    // This creates one frame per selected frame but copies no pixels from here; FilterFrame does
    // that at the first layer position.
    if (MakePreviewContent(*job.source, width, height, job.selection.Frames().Count(), *preview) != kStatusOk) {
      return false;
    }
  }
  m_filter = filter;
  m_filterPreview = preview;
  m_filterScale = job.scale;
  RefPtr<FilterStepResult> result(new FilterStepResult);
  result->vary = job.vary;
  result->start.CopyFrom(job.start);
  result->end.CopyFrom(job.end);
  result->selection = job.selection;
  result->source = job.source;
  result->preview = preview;
  Answer(dialog, result);
  return true;
}

void JobWorker::FilterBlock(HWND dialog, FilterStepJob& job) {
  if (!m_filterPreview || job.preview.Get() != m_filterPreview.Get()) {
    return;
  }
  // The position checks come first in this condition, since At in the FilterFrame call depends on
  // them.
  if (!job.source || !ValidPositions(job.selection, job.framePos, job.layerPos) ||
      FilterFrame(job, job.framePos, static_cast<int32_t>(job.selection.Layers().At(job.layerPos))) != kStatusOk) {
    AnswerFailed<FilterStepResult>(dialog);
    return;
  }
  RefPtr<FilterStepResult> result(new FilterStepResult);
  result->vary = job.vary;
  result->start.CopyFrom(job.start);
  result->end.CopyFrom(job.end);
  result->framePos = job.framePos;
  result->layerPos = job.layerPos;
  result->selection = job.selection;
  result->source = job.source;
  result->preview = job.preview;
  Answer(dialog, result);
}

// The frame number serves both as the preview frame and as a position in the selection. With
// source frames 3, 8 and 12 selected, frame 1 reads source frame 8 and, when varying, uses t = 1 /
// 2 = 0.5.
Status JobWorker::FilterFrame(FilterStepJob& job, int64_t frame, int32_t layer) {
  DocData& preview = *job.preview;
  ContentLock previewLock(preview);
  if (layer >= preview.LayerCount()) {
    return kStatusInvalidArgument;
  }
  // All preview layers are copied at the first position, not just the selected ones. Later
  // positions of the same frame depend on this and must not come before it.
  if (job.layerPos == 0) {
    ContentLock sourceLock(*job.source);
    const int64_t from = job.selection.Frames().At(static_cast<int32_t>(frame));
    if (from >= job.source->FrameCount()) {
      return kStatusInvalidArgument;
    }
    for (int32_t l = 0; l < preview.LayerCount(); ++l) {
      const Status copied = CopyScaledCell(*job.source, l, from, preview, frame);
      if (copied != kStatusOk) return copied;
    }
    preview.SetFrameDelay(frame, job.source->Frame(from).delay);
  }
  const int32_t frames = job.selection.Frames().Count();
  // One frame has nowhere to vary to: it takes the start values.
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
  // Without vary the filter keeps the start values StartFilter gave it.
  if (job.vary && SetInterpolatedParams(job.start, job.end, t) != kStatusOk) {
    return kStatusFailed;
  }
  DrawSurface surface;
  // Content, cell and tools are set before BeginEdit, which opens the edit on that cell.
  surface.Bind(&preview, m_filterScale);
  surface.SetCell(layer, static_cast<int32_t>(frame));
  surface.SetToolSet(job.tools);
  Status status = surface.BeginEdit(TRUE, DrawSurface::kEditKeepCell);
  if (status != kStatusOk) {
    return status;
  }
  const auto width = static_cast<int32_t>(preview.Info().width);
  const auto height = static_cast<int32_t>(preview.Info().height);
  RECT area = {0, 0, width, height};
  RECT bounds{};
  // A non-empty selection limits the filter to its bounds; with no selection, or bounds without an
  // area, the whole picture is filtered.
  if (preview.Selection().HasSelection() && preview.Selection().ReadBounds(&bounds, true) == kStatusOk &&
      bounds.right > bounds.left && bounds.bottom > bounds.top) {
    area = bounds;
  }
  std::vector<uint16_t> pixels;
  // Steps are as large as the preview, so an area inside the picture is done in one block. In a
  // 200 by 100 preview, bounds of 50 to 150 by 20 to 80 give one block of 100 by 60. A failure
  // ends both loops.
  for (int32_t left = area.left; left < area.right && status == kStatusOk; left += width) {
    for (int32_t top = area.top; top < area.bottom && status == kStatusOk; top += height) {
      ::FilterBlock block;
      block.area = {left, top, std::min(left + width, area.right), std::min(top + height, area.bottom)};
      block.kind = kBlockPixels64;
      block.bounds = area;
      block.scale = m_filterScale;
      // Four 16-bit values per pixel make the 64 bits of this block kind; 100 by 60 pixels need
      // 24000 values. The pointer is taken after assign, which may move the buffer.
      pixels.assign(static_cast<size_t>(block.area.right - left) * (block.area.bottom - top) * 4, 0xffff);
      block.pixels = pixels.data();
      if (FAILED(m_filter->Apply(&surface, &block, 0))) {
        status = kStatusFailed;
      }
    }
  }
  // Once BeginEdit has succeeded the backup is freed on every path, also when the filter failed.
  surface.FreeBackup();
  return status;
}

Status JobWorker::SavePreview(SavePreviewJob& job) {
  if (!job.source) {
    return kStatusInvalidArgument;
  }
  int32_t index = -1;
  if (m_catalog.FindByName(&index, job.name.c_str(), kCategoryExport) != kStatusOk) {
    return kStatusFailed;
  }
  PluginRef<IExportWriter> writer;
  // The writer is made before the file name because it supplies the extension.
  writer.Adopt(Fresh<IExportWriter>(m_catalog, index, IID_IExportWriter));
  PluginFileType type{};
  if (!writer || FAILED(writer->GetFileType(&type))) {
    return kStatusFailed;
  }
  const String extension(type.extension);
  String path;
  const int made = MakeUniqueFileName(Preferences().TemporaryFolder.c_str(), "PSO", 0, extension.c_str(), path);
  if (made != 0) {
    return static_cast<Status>(made);
  }
  // The path is stored in the job at once, so a failure from here on lets the caller's DiscardFile
  // remove the file.
  job.tempPath = path;
  job.loaded.Set(new (std::nothrow) DocData(job.source->Manager()));
  if (!job.loaded) {
    return kStatusOutOfMemory;
  }
  // The size leaves room for two wide characters per byte and the terminator: a path of 30 bytes
  // gets 62.
  std::vector<WCHAR> wide(static_cast<size_t>(path.GetLength()) * 2 + 2);
  MultiByteToWide(wide.data(), path.c_str(), static_cast<int>(wide.size()));
  // Parameters go to the writer before Open; an empty set is not passed on.
  if ((!job.values.empty() && FAILED(writer->SetParams(job.values.values(), job.values.count(), FALSE))) ||
      FAILED(writer->Open(job.source.Get(), wide.data()))) {
    return kStatusFailed;
  }
  Status status;
  {
    ContentLock sourceLock(*job.source);
    TaskReporter reporter(job.task.Get());
    ProgressReporter* const owner = job.source->ProgressOwner();
    // The reporter lives on this stack frame, so the previous owner must be put back before the
    // block ends, or the source would keep a dangling pointer. The lock covers the swap and the
    // save.
    job.source->SetProgressOwner(&reporter);
    status = job.source->SaveToWriter(writer.get());
    job.source->SetProgressOwner(owner);
  }
  // The writer is closed after a failed save too, and before the file is opened again for reading.
  writer->Close();
  // A cancel counts even when the save itself finished, and takes the place of its status.
  if (job.task && job.task->IsCanceled()) {
    return kStatusCancelled;
  }
  if (status != kStatusOk) {
    return status;
  }
  // Reading back needs the import plug-in paired with this exporter; a negative index means there
  // is none, so no preview can be shown.
  const int32_t companion = m_catalog.CompanionIndex(index);
  if (companion < 0) {
    return kStatusFailed;
  }
  // The job keeps this reference, so the reader outlives this call together with the loaded
  // content.
  job.reader.Adopt(Fresh<IImportFilter>(m_catalog, companion, IID_IImportFilter));
  IImportReader* reader = nullptr;
  if (!job.reader || FAILED(job.reader->QueryInterface(IID_IImportReader, reinterpret_cast<void**>(&reader)))) {
    return kStatusFailed;
  }
  // QueryInterface returned a reference of its own, which held releases on every way out.
  PluginRef<IImportReader> held;
  held.Adopt(reader);
  if (FAILED(reader->Open(wide.data()))) {
    return kStatusFailed;
  }
  // Either count is enough to load the file as an animation, so a source with 1 frame present but
  // a frameCount of 5 still qualifies.
  const bool animation = job.source->FrameCount() > 1 || job.source->Info().frameCount > 1;
  const Status loaded = job.loaded->LoadFromReader(reader, animation ? kDocKindAnimationContent : 0);
  if (loaded == kStatusOk) {
    job.loaded->SetSourcePlugin(companion);
  }
  return loaded;
}
