// Runs real executors on a working copy of a test document, commits them
// through the real commit and compares whole documents byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/OperationCommit.h"
#include "operations/tests/helpers/OperationsFixture.h"

// Every byte that makes up a content: cells, records, information, selections.
struct DocSnapshot {
  std::vector<uint8_t> bytes;

  bool operator==(const DocSnapshot&) const = default;
};

template <typename T>
void AppendBytes(std::vector<uint8_t>& bytes, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

inline void AppendSurface(std::vector<uint8_t>& bytes, BufferManager& manager, const BitmapSurface& surface) {
  for (const BufferHandle* handle : {&surface.Mask(), &surface.Pixels()}) {
    bytes.push_back(handle->IsEmpty() ? 0 : 1);
    if (!handle->IsEmpty()) {
      const std::vector<uint8_t> block = BlockBytes(manager, *handle);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
  }
  AppendBytes(bytes, surface.Geometry().sourceLayer);
  AppendBytes(bytes, surface.Geometry().offset);
  bytes.insert(bytes.end(), surface.Name(), surface.Name() + BitmapSurface::kNameSize);
}

inline DocSnapshot Snapshot(DocData& content) {
  DocSnapshot snapshot;
  std::vector<uint8_t>& bytes = snapshot.bytes;
  AppendBytes(bytes, content.Info());
  for (int32_t layer = 0; layer < content.LayerCount(); ++layer) {
    AppendBytes(bytes, content.Layer(layer));
    for (int64_t frame = 0; frame < content.FrameCount(); ++frame) {
      const std::vector<uint8_t> cell = BlockBytes(content.Manager(), *content.Cell(frame, layer));
      AppendBytes(bytes, cell.size());
      bytes.insert(bytes.end(), cell.begin(), cell.end());
    }
  }
  for (int64_t frame = 0; frame < content.FrameCount(); ++frame) {
    // The record is packed: the delay is read by value.
    const int64_t delay = content.Frame(frame).delay.nanoseconds;
    AppendBytes(bytes, delay);
    bytes.insert(bytes.end(), content.Frame(frame).name, content.Frame(frame).name + FrameRecord::kNameSize);
  }
  AppendSurface(bytes, content.Manager(), content.Selection());
  for (int32_t i = 0; i < content.StoredSelectionCount(); ++i) {
    AppendSurface(bytes, content.Manager(), content.StoredSelection(i));
  }
  return snapshot;
}

// The fractions an executor reports; from the given report on it answers cancel.
class RecordingProgress : public ProgressReporter {
 public:
  Status ReportProgress(float fraction) override {
    fractions.push_back(fraction);
    return cancelFrom >= 0 && static_cast<int>(fractions.size()) > cancelFrom ? kStatusCancelled : kStatusOk;
  }
  std::vector<float> fractions;
  int cancelFrom = -1;
};

// The operation selection an executor is handed.
struct Selected {
  std::vector<uint32_t> layers;
  int32_t currentLayer = 0;
  std::vector<uint32_t> frames;
  int32_t currentFrame = 0;

  void FillIn(FrameLayerSelection& selection) const {
    for (uint32_t layer : layers) selection.AddLayer(layer);
    for (uint32_t f : frames) selection.AddFrame(f);
    selection.SetCurrentLayer(currentLayer);
    selection.SetCurrentFrame(currentFrame);
  }
};

class ExecutorHost : public OperationsFixture {
 protected:
  // 3 layers by 3 frames of 64 x 48 at the format, every cell its own seeded noise.
  TestDocument* OpenPatterned(uint32_t format, uint32_t layers = 3, uint32_t frames = 3, int32_t width = 64,
                              int32_t height = 48) {
    ImageInfo info = SmallImage(layers, frames, width, height);
    info.pixelFormat = format;
    TestDocument* document = frame.Open(manager, 1, info);
    DocData& content = *document->Content();
    for (int32_t layer = 0; layer < content.LayerCount(); ++layer) {
      for (int64_t f = 0; f < content.FrameCount(); ++f) {
        PaintRandom(manager, *content.Cell(f, layer), static_cast<uint32_t>(layer * 100 + f + 1));
      }
    }
    return document;
  }

  // Lifts the pixels of layer 1, frame 0 into a floating selection covering the image.
  void Float(TestDocument& document) {
    DocData& content = *document.Content();
    ASSERT_EQ(content.Selection().SelectAll(), kStatusOk);
    ASSERT_EQ(content.DetachCell(1, 0, true), kStatusOk);
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content.LockCell(cell, 1, 0), kStatusOk);
    ASSERT_EQ(content.Selection().CapturePixels(*cell, true, ColorValue::From32(0)), kStatusOk);
    content.Selection().Geometry().sourceLayer = 1;
    ASSERT_TRUE(content.Selection().IsFloating());
  }

  // A fully selected rectangle added to the content's selection.
  static void SelectRect(DocData& content, RECT r) {
    std::vector<uint32_t> ink(static_cast<size_t>((r.right - r.left) * (r.bottom - r.top)), 0xFF000000u);
    FilterBlock block;
    block.area = r;
    block.pixels = ink.data();
    ASSERT_EQ(content.Selection().AddRectToMask(block), kStatusOk);
  }

  static uint32_t PixelAt(DocData& content, int32_t layer, int64_t f, int32_t x, int32_t y) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content.LockCell(cell, layer, f), kStatusOk);
    return cell ? Pixel32(*cell, x, y) : 0;
  }

  // Runs the executor on a working copy, left in the task uncommitted.
  Status RunUncommitted(TestDocument& document, UINT code, RefObject* params, const Selected& selected) {
    FrameLayerSelection selection;
    selected.FillIn(selection);
    task.Set(new DocOpTask);
    task->document.Set(&document);
    task->working.Set(new DocData(manager));
    EXPECT_EQ(document.Content()->CopyTo(*task->working, false), kStatusOk);
    task->submitted = selection;
    task->before = selection;
    task->after = selection;
    task->name = "Operation";
    task->undoName = "Operation";
    task->opcode = code;
    progress.fractions.clear();
    task->working->SetProgressOwner(&progress);
    const DocOpExecutor* executor = executors.Find(code);
    EXPECT_TRUE(executor);
    const Status status = executor ? (*executor)(*runner, *task, params) : kStatusUnsupported;
    task->working->SetProgressOwner(nullptr);
    return status;
  }

  // Runs the executor on a working copy; a success is committed as a step.
  Status Run(TestDocument& document, UINT code, RefObject* params, const Selected& selected) {
    const Status status = RunUncommitted(document, code, params, selected);
    if (status == kStatusOk) {
      EXPECT_EQ(CommitOperation(processor, *task), kStatusOk);
    }
    return status;
  }

  // Undo gives the state before, redo the state after, twice.
  void ExpectUndoRedo(TestDocument& document, const DocSnapshot& before, const DocSnapshot& after) {
    const int32_t id = static_cast<int32_t>(document.Id());
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, id), kStatusOk);
      EXPECT_TRUE(Snapshot(*document.Content()) == before) << "undo, round " << round;
      ASSERT_EQ(ExecuteCommand(processor, kCmdRedo, id), kStatusOk);
      EXPECT_TRUE(Snapshot(*document.Content()) == after) << "redo, round " << round;
    }
  }

  // On the patterned fixture at the format, floating or not: the apply
  // changes the document, undo and redo restore it exactly.
  void ExpectExactUndo(uint32_t format, bool floating, UINT code, RefObject* params, const Selected& selected,
                       bool progressRises) {
    TestDocument* document = OpenPatterned(format);
    if (floating) Float(*document);
    const DocSnapshot before = Snapshot(*document->Content());
    ASSERT_EQ(Run(*document, code, params, selected), kStatusOk);
    const DocSnapshot after = Snapshot(*document->Content());
    EXPECT_FALSE(after == before);
    // A floating selection is put back first, with progress of its own.
    if (progressRises && !floating) ExpectProgressRises();
    ExpectUndoRedo(*document, before, after);
    frame.Close(document);
  }

  // Fractions never go back, and the last is 1.
  void ExpectProgressRises() {
    ASSERT_FALSE(progress.fractions.empty());
    for (size_t i = 1; i < progress.fractions.size(); ++i) EXPECT_GE(progress.fractions[i], progress.fractions[i - 1]);
    EXPECT_EQ(progress.fractions.back(), 1.0f);
  }

  static Selected Select(std::initializer_list<uint32_t> layers, int32_t current,
                         std::initializer_list<uint32_t> frames = {0, 1, 2}, int32_t currentFrame = -1) {
    return Selected{layers, current, frames, currentFrame < 0 ? static_cast<int32_t>(*frames.begin()) : currentFrame};
  }

  DocOpExecutors executors;
  DocOpThread thread{executors, HWND()};
  // The thread the executors are handed; a test needing a main window sets its own.
  DocOpThread* runner = &thread;
  RecordingProgress progress;
  RefPtr<DocOpTask> task;
};
