// What an operation's draw surface reports to: the task's progress, keeping
// its step, and the task's freezing of it.
#pragma once

#include "operations/tasks/DocOpTask.h"
#include "pluginhost/surface/DrawSurface.h"

class TaskDrawProgress : public DrawProgress {
 public:
  explicit TaskDrawProgress(DocOpTask& task) : task_(task) {}
  Status Report(float fraction) override {
    const Status status = task_.working->ReportProgress(fraction);
    refused_ = refused_ || status != kStatusOk;
    return status;
  }
  void SetFrozen(bool frozen) override {
    if (task_.progress) task_.progress->SetFrozen(frozen);
  }
  bool IsEnabled() override { return !task_.progress || !task_.progress->IsFrozen(); }
  // A report was answered with a cancel.
  bool Refused() const { return refused_; }

 private:
  DocOpTask& task_;
  bool refused_ = false;
};

// The surface drawing into the task's working copy with the tool set, its progress on.
inline void BindSurface(DrawSurface& surface, DocOpTask& task, const RefPtr<ToolSet>& tools,
                        TaskDrawProgress& progress) {
  surface.Bind(task.working.Get());
  surface.SetToolSet(tools);
  surface.BindProgress(&progress);
  surface.EnableProgress(TRUE);
}
