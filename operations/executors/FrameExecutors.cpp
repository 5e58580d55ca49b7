/*
 * Frames of the working copy are inserted, copied, moved, deleted, reversed, renamed or retimed
 * here. Operations that change the frame order check the document kind and the submitted selection
 * first, then apply the change and report progress. Those that insert, move or delete also write
 * the selection that should hold afterwards into the task, since the old indexes no longer fit.
 */
#include "operations/executors/FrameExecutors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "operations/executors/ExecutorSteps.h"
#include "operations/params/FrameParams.h"

namespace {

constexpr int64_t kShortestDelayNs = TimeSpan::kNsPerMillisecond;
constexpr int64_t kEmptyFrameDelayNs = 100 * TimeSpan::kNsPerMillisecond;

void SelectFrames(DocOpTask& task, int64_t first, int64_t last, int64_t current) {
  task.after.Clear();
  task.after.AssignLayers(task.submitted);
  task.after.SetCurrentLayer(task.submitted.CurrentLayer());
  // A last frame before the first leaves no frame selected, while the layers stay as submitted.
  if (last >= first) task.after.AddFrameRange(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
  task.after.SetCurrentFrame(static_cast<int32_t>(current));
}

Status CheckFrameDocument(DocOpTask& task) {
  return IsLayeredDocument(task) && task.working->SelectionInRange(task.submitted) ? kStatusOk
                                                                                    : kStatusInvalidArgument;
}

Status InsertFrames(DocOpTask& task, const FramesParams& params) {
  Status status = CheckFrameDocument(task);
  DocData& content = *task.working;
  // A position equal to the frame count is valid and appends at the end.
  if (status == kStatusOk && params.position > static_cast<uint64_t>(content.FrameCount())) {
    status = kStatusInvalidArgument;
  }
  if (status == kStatusOk && params.duplicateSource >= content.FrameCount()) status = kStatusInvalidArgument;
  if (status == kStatusOk) {
    status = content.InsertFrames(params.position, params.insertCount, TimeSpan(params.delay),
                                  params.duplicateSource);
  }
  if (status != kStatusOk) return status;
  // The new frames become the selection: three inserted at 5 select 5 to 7, with 5 current.
  SelectFrames(task, params.position, int64_t(params.position) + params.insertCount - 1, params.position);
  return content.ReportProgress(1);
}

Status CopyFrames(DocOpTask& task, FramesParams& params) {
  Status status = CheckFrameDocument(task);
  if (status == kStatusOk && !params.source) status = kStatusInvalidArgument;
  if (status == kStatusOk) {
    status = task.working->InsertFramesFrom(params.position, static_cast<int32_t>(params.layerPosition),
                                            *params.source, true, false);
  }
  // The reference to the source content is dropped after a failure as well, so the record does not
  // keep it alive.
  params.source.Set(nullptr);
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status MoveFrames(DocOpTask& task, const FramesParams& params) {
  Status status = CheckFrameDocument(task);
  DocData& content = *task.working;
  if (status == kStatusOk && params.position > static_cast<uint64_t>(content.FrameCount())) {
    status = kStatusInvalidArgument;
  }
  if (status != kStatusOk) return status;
  const SortedIndexArray& frames = task.submitted.Frames();
  const int32_t n = frames.Count();
  const int64_t target = params.position;
  int64_t before = 0;
  // Take frames 1, 4 and 6 moved to 5. Frame 6 goes to 5, frame 4 to 5 and frame 1 to 4. Two of
  // them came from before the target, so the block starts at 5 - 2 = 3 and the selection becomes 3
  // to 5.
  status = MoveSelectedTo(
      content, n, target, [&frames](int32_t k) { return int64_t(frames.At(k)); },
      [&content](int64_t from, int64_t to) { return content.MoveFrame(from, to); }, before);
  if (status != kStatusOk) return status;
  SelectFrames(task, target - before, target - before + n - 1, target - before);
  return content.ReportProgress(1);
}

Status DeleteFrames(DocOpTask& task) {
  Status status = CheckFrameDocument(task);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  const SortedIndexArray& frames = task.submitted.Frames();
  const int32_t n = frames.Count();
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    // Deleting from the highest index down keeps the remaining indexes valid, as only frames
    // behind the deleted one shift.
    status = content.DeleteFrames(frames.At(n - 1 - k), 1);
    if (status == kStatusOk) status = ReportSteps(content, k + 1, n);
  }
  if (status != kStatusOk) return status;
  if (content.FrameCount() == 0) {
    // A document is not left without frames: when all are deleted, one frame with a delay of 100
    // ms takes their place.
    status = content.InsertFrames(0, 1, TimeSpan(kEmptyFrameDelayNs), -1);
    if (status != kStatusOk) return status;
    SelectFrames(task, 0, 0, 0);
  } else {
    // The current frame keeps its index unless that now lies past the end: index 9 with six frames
    // left becomes 5.
    const int64_t current = std::min<int64_t>(task.submitted.CurrentFrame(), content.FrameCount() - 1);
    SelectFrames(task, current, current, current);
  }
  return content.ReportProgress(1);
}

// The new delay; 0x40002 for an unknown mode, 0x30002 for a result beyond 64 bits.
Status NewDelay(const FrameDelayParams& params, int64_t delay, int64_t& out) {
  bool overflow = false;
  switch (params.mode) {
    case kDelaySet:
      out = params.value;
      break;
    case kDelayIncrease:
      // The built-in returns true when the exact sum does not fit in 64 bits, so the overflow is
      // noticed without undefined behaviour.
      overflow = __builtin_add_overflow(delay, params.value, &out);
      break;
    case kDelayDecrease:
      overflow = __builtin_sub_overflow(delay, params.value, &out);
      break;
    case kDelayScale: {
      const double scaled = params.factor * static_cast<double>(delay);
      // 2^63 is the first double beyond the 64-bit range.
      overflow = !std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0;
      // The cast is reached only for values in range, because converting any other double would be
      // undefined. It cuts off the fraction, so 2.9 becomes 2.
      out = overflow ? 0 : static_cast<int64_t>(scaled);
      break;
    }
    default:
      return kStatusFailed;
  }
  if (overflow) return kStatusInvalidArgument;
  // Results under one millisecond, negative ones included, are raised to it: 30 ms decreased by 50
  // ms gives 1 ms, not -20 ms.
  out = std::max(out, kShortestDelayNs);
  return kStatusOk;
}

Status ChangeDelays(DocOpTask& task, const FrameDelayParams& params) {
  DocData& content = *task.working;
  if (!content.SelectionInRange(task.submitted)) return kStatusInvalidArgument;
  const SortedIndexArray& frames = task.submitted.Frames();
  const int32_t n = frames.Count();
  // Every new delay is known before the first is set, so a refused value changes nothing.
  std::vector<int64_t> delays(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const Status status = NewDelay(params, content.Frame(frames.At(i)).delay.nanoseconds, delays[size_t(i)]);
    if (status != kStatusOk) {
      // Progress is brought to its end, but its answer is ignored so that the caller gets the
      // reason for the refusal.
      content.ReportProgress(1);
      return status;
    }
  }
  // The first report comes before any delay is set, so a refusal here still leaves the frames
  // unchanged.
  Status status = content.ReportProgress(0);
  for (int32_t i = 0; i < n && status == kStatusOk; ++i) {
    content.SetFrameDelay(frames.At(i), TimeSpan(delays[size_t(i)]));
    status = ReportSteps(content, i + 1, n);
  }
  return status == kStatusOk ? content.ReportProgress(1) : status;
}

Status ChangeNames(DocOpTask& task, const FrameNamesParams& params) {
  DocData& content = *task.working;
  if (!content.SelectionInRange(task.submitted)) return kStatusInvalidArgument;
  const SortedIndexArray& frames = task.submitted.Frames();
  const int32_t n = frames.Count();
  Status status = content.ReportProgress(0);
  for (int32_t i = 0; i < n && status == kStatusOk; ++i) {
    // Every selected frame gets the same name.
    content.SetFrameName(frames.At(i), params.name.c_str());
    status = ReportSteps(content, i + 1, n);
  }
  return status == kStatusOk ? content.ReportProgress(1) : status;
}

Status ReverseFrames(DocOpTask& task) {
  Status status = CheckFrameDocument(task);
  if (status == kStatusOk) status = task.working->ReverseFrames(task.submitted);
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

}  // namespace

void InstallFrameExecutors(DocOpExecutors& executors) {
  executors.Set(kDocOpInsertFrames, WithRecord<FramesParams>(InsertFrames));
  // Plain and duplicating inserts share one executor; the record's duplicateSource is what can
  // differ between them.
  executors.Set(kDocOpInsertDuplicateFrames, WithRecord<FramesParams>(InsertFrames));
  executors.Set(kDocOpCopyFrames, WithRecord<FramesParams>(CopyFrames));
  executors.Set(kDocOpMoveFrames, WithRecord<FramesParams>(MoveFrames));
  executors.Set(kDocOpDeleteFrames, WithoutRecord(DeleteFrames));
  executors.Set(kDocOpChangeFrameDelays, WithRecord<FrameDelayParams>(ChangeDelays));
  executors.Set(kDocOpChangeFrameNames, WithRecord<FrameNamesParams>(ChangeNames));
  executors.Set(kDocOpReverseFrameOrder, WithoutRecord(ReverseFrames));
}
