// What every executor shares: the typed record, the document kind, steps of progress.
#pragma once

#include <cstdint>
#include <utility>

#include "operations/tasks/DocOpThread.h"

// Layer and frame structure exists only in pictures and animations.
bool IsLayeredDocument(DocOpTask& task);

// Progress done / total on the working copy's owner.
Status ReportSteps(DocData& content, int64_t done, int64_t total);

double ClampUnit(double value);

// Sets the layers first..last (none when last < first) as the selection after.
void SelectLayers(DocOpTask& task, int32_t first, int32_t last, int32_t current);

// Progress at one step of the task (-1 its last); the working copy's owner answers.
Status ReportAtStep(DocOpTask& task, int32_t step, float fraction);

// An executor of a record of kind R; a missing or foreign record is refused.
template <typename R, typename F>
DocOpExecutor WithRecord(F run) {
  return [run](DocOpThread&, DocOpTask& task, RefObject* params) -> Status {
    R* record = dynamic_cast<R*>(params);
    return record ? run(task, *record) : kStatusInvalidArgument;
  };
}

template <typename F>
DocOpExecutor WithoutRecord(F run) {
  return [run](DocOpThread&, DocOpTask& task, RefObject*) -> Status { return run(task); };
}

// Moves the n selected items (ascending, at(k) the k-th) to the insert
// position, walking from the last: an item behind the position has moved by
// the k already moved. `before` counts the items that came from before it.
template <typename At, typename Move>
Status MoveSelectedTo(DocData& content, int32_t n, int64_t target, At at, Move move, int64_t& before) {
  int64_t to = target;
  before = 0;
  Status status = kStatusOk;
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    const int64_t x = at(n - 1 - k);
    status = move(x < target ? x : x + k, to);
    if (x < target) {
      --to;
      ++before;
    }
    if (status == kStatusOk) status = ReportSteps(content, k + 1, n);
  }
  return status;
}
