/*
 * Checks how operations on one document are queued, refused, committed and undone, and which
 * frames, layers and texts a command hands to its executor. The fixture replaces the executors
 * with small ones, one of which blocks on an event, so a test can hold an operation in the
 * background while it tries others. Tests that need the operation held must open the gate
 * themselves before they pump for completions. The later tests run commands that finish within the
 * call and then read what the executor stored.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/layers/LayerCmds.h"
#include "operations/submission/DocOpSubmitter.h"
#include "operations/tests/helpers/OperationHost.h"

namespace {

constexpr int32_t kCmdDeleteLayer = 227;  // runs operation 2339
constexpr int32_t kCmdSelectAll = 290;    // runs operation 2353
constexpr int32_t kCmdDeselect = 291;

class DocOpSubmitterTest : public OperationHost {
 protected:
  void SetUp() override {
    OperationHost::SetUp();
    // A manual-reset event that starts closed: once set it stays open, so each later run of
    // operation A passes straight through.
    gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A: gated, paints 0x10. B: adds one to what it finds, so it shows whose result it ran on.
    queue->Executors().Set(2339, [this](DocOpThread&, DocOpTask& task, RefObject*) {
      ++ranA;
      WaitForSingleObject(gate, INFINITE);
      Paint(*task.working, 0, 0, 0x10);
      return kStatusOk;
    });
    queue->Executors().Set(2353, [this](DocOpThread&, DocOpTask& task, RefObject*) {
      ++ranB;
      Paint(*task.working, 0, 0, PixelOf(*task.working, 0, 0) + 1);
      return kStatusOk;
    });
    queue->Executors().Set(2354, [this](DocOpThread&, DocOpTask& task, RefObject* flag) {
      // The flag travels in the pointer argument as a plain number, so it is converted back and
      // must not be dereferenced.
      deselectFlag = reinterpret_cast<uintptr_t>(flag);
      deselectFrames = task.submitted.Frames().Items();
      return kStatusOk;
    });
  }
  void TearDown() override {
    // Opened before the base teardown, because an executor may still be blocked on the gate if a
    // test stopped early. The handle is closed last, since that executor waits on it.
    SetEvent(gate);
    OperationHost::TearDown();
    CloseHandle(gate);
  }
  uint32_t Pixel(TestDocument& document) { return PixelOf(*document.Content(), 0, 0); }

  HANDLE gate{};
  std::atomic<int> ranA{0};
  std::atomic<int> ranB{0};
  // Starts at a value that no case passes, so an executor that never ran cannot look like a match.
  uintptr_t deselectFlag = 99;
  std::vector<uint32_t> deselectFrames;
};

TEST_F(DocOpSubmitterTest, ASecondOperationWaitsForTheFirstAndRunsOnItsResult) {
  // The gate holds A past this wait, so the command returns kStatusOk while A is still running.
  settings.Progress_Tool_WaitAsync = 10;
  TestDocument* document = Open(1);
  const uint32_t original = Pixel(*document);
  ASSERT_EQ(ExecuteCommand(processor, kCmdDeleteLayer, 1), kStatusOk);  // in the background
  EXPECT_TRUE(document->Busy());
  EXPECT_EQ(ExecuteCommand(processor, kCmdSelectAll, 1), kStatusOk);  // waiting; the row passes no result
  EXPECT_EQ(submitter->WaitingCount(1), 1u);

  // Meanwhile undo, redo and the layer state change nothing.
  const uint32_t flags = document->Content()->Layer(1).flags;
  EXPECT_EQ(ExecuteCommand(processor, kCmdUndo, 1), kStatusDocumentBusy);
  EXPECT_EQ(ExecuteCommand(processor, kCmdRedo, 1), kStatusDocumentBusy);
  EXPECT_EQ(LayerCmds(frame).SetLayerVisible(document->windows[0].Get(), false, 1), kStatusDocumentBusy);
  EXPECT_EQ(document->Content()->Layer(1).flags, flags);
  EXPECT_EQ(processor.GetRecordCount(), 0);
  // The waiting operation has not started: its executor would have counted itself on entry.
  EXPECT_EQ(ranB, 0);

  SetEvent(gate);
  PumpUntil(2);
  // A painted 0x10 and B added one to the pixel it found, giving 0x11. Had B started from the
  // original content, the sum would differ. Each operation is its own undo step, so the first undo
  // goes back to 0x10 and the second to the original.
  EXPECT_EQ(Pixel(*document), 0x11u);
  EXPECT_FALSE(document->Busy());
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 2u);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(Pixel(*document), 0x10u);
  ExecuteCommand(processor, kCmdUndo, 1);
  EXPECT_EQ(Pixel(*document), original);
}

TEST_F(DocOpSubmitterTest, ClosingTheDocumentDropsTheResultAndTheWaitingOperation) {
  settings.Progress_Tool_WaitAsync = 10;
  TestDocument* document = Open(1);
  ASSERT_EQ(ExecuteCommand(processor, kCmdDeleteLayer, 1), kStatusOk);
  EXPECT_EQ(ExecuteCommand(processor, kCmdSelectAll, 1), kStatusOk);  // waiting; the row passes no result
  // The document goes away while A is still held at the gate, so A finishes with nowhere to
  // commit. The single completion pumped below is A's, and B is dropped without running.
  progress->RemoveOwner(&document->Owner());
  frame.Close(document);
  SetEvent(gate);
  PumpUntil(1);
  EXPECT_EQ(lastCompletion, kStatusInvalidArgument);
  EXPECT_EQ(processor.GetRecordCount(), 0);
  EXPECT_EQ(submitter->WaitingCount(1), 0u);
  EXPECT_FALSE(submitter->HasRunning(1));
  EXPECT_EQ(ranB, 0);
}

TEST_F(DocOpSubmitterTest, AWorkingCopyBroughtWhileBusyIsRefused) {
  settings.Progress_Tool_WaitAsync = 10;
  TestDocument* document = Open(1);
  ASSERT_EQ(ExecuteCommand(processor, kCmdDeleteLayer, 1), kStatusOk);
  auto request = std::make_unique<DocOpRequest>();
  request->document.Set(document);
  request->code = 2353;
  // A request that brings its own working copy cannot wait in line as Select All does above: the
  // copy was made without the result of the operation still running.
  request->working.Set(new DocData(manager));
  EXPECT_EQ(submitter->Submit(std::move(request)), kStatusDocumentBusy);
  SetEvent(gate);
  PumpUntil(1);
}

TEST_F(DocOpSubmitterTest, AQuickOperationNeverMarksTheDocumentWorking) {
  TestDocument* document = Open(1);
  // With the gate open beforehand A ends within the wait, so the completion is already counted
  // when the command returns and no pumping is needed.
  SetEvent(gate);
  EXPECT_EQ(ExecuteCommand(processor, kCmdDeleteLayer, 1), kStatusOk);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(document->Busy());
  EXPECT_EQ(Pixel(*document), 0x10u);
  EXPECT_NE(document->Owner().StatusText().c_str(), std::string());
}

TEST_F(DocOpSubmitterTest, ChecksRefuseBeforeAnythingIsSubmitted) {
  EXPECT_EQ(ExecuteCommand(processor, kCmdSelectAll, 5),
            kStatusOk);  // no document: the handler's 0x30002 is not passed on
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(queue->ThreadCount(), 0u);
  TestDocument* document = Open(2);
  auto request = std::make_unique<DocOpRequest>();
  request->document.Set(document);
  request->code = 2353;
  // Layer 7 lies outside this document, so the request is refused before the document is marked
  // busy or a worker thread is started.
  request->selection.AddLayer(7);
  EXPECT_EQ(submitter->Submit(std::move(request)), kStatusInvalidArgument);
  EXPECT_FALSE(document->Busy());
  EXPECT_EQ(queue->ThreadCount(), 0u);
}

TEST_F(DocOpSubmitterTest, DeselectTakesItsFramesFromTheDrawingSetting) {
  TestDocument* document = Open(1, 1, 4);
  TestWindow* window = document->windows[0].Get();
  window->frameSelection.AddFrame(1);
  window->frameSelection.AddFrame(3);
  window->frameSelection.SetCurrentFrame(3);
  window->viewSelection.AddFrame(2);
  // Flag 0 takes the view selection, frame 2, whatever the window's frame selection holds. Flag 1
  // takes the frame selection, and the setting decides how much of it: 0 gives the current frame
  // 3, 1 the selected frames 1 and 3, 2 all four frames.
  const struct {
    uintptr_t flag;
    uint32_t multiFrame;
    std::vector<uint32_t> frames;
  } cases[] = {
      {0, 0, {2}},
      {1, 0, {3}},
      {1, 1, {1, 3}},
      {1, 2, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    settings.View_MultiFrameDraw = c.multiFrame;
    CmdRecord record = MakeCommand(kCmdDeselect, 1);
    ASSERT_EQ(processor.Execute(&record, 1, c.flag), kStatusOk);
    EXPECT_EQ(deselectFlag, c.flag);
    EXPECT_EQ(deselectFrames, c.frames) << c.flag << " " << c.multiFrame;
  }
}

TEST_F(DocOpSubmitterTest, TheSelectionComesFromAWindowOfTheOperationsDocument) {
  TestDocument* first = Open(1);
  // Only the first document's window selects layer 1, so finding it in the submission proves that
  // the active window, which shows the second document, was not asked.
  first->windows[0]->viewSelection.AddLayer(1);
  TestDocument* second = Open(2);  // now the active window shows the second document
  ASSERT_EQ(frame.active->Document(), second);
  std::vector<uint32_t> layers;
  queue->Executors().Set(2353, [&layers](DocOpThread&, DocOpTask& task, RefObject*) {
    layers = task.submitted.Layers().Items();
    return kStatusOk;
  });
  ASSERT_EQ(ExecuteCommand(processor, kCmdSelectAll, 1), kStatusOk);
  EXPECT_EQ(layers, (std::vector<uint32_t>{1}));
}

TEST_F(DocOpSubmitterTest, TheCatalogueRowsSubmitTheirOperationWithTheirTexts) {
  struct Seen {
    UINT code = 0;
    std::string name;
    std::string undoName;
    std::vector<uint32_t> layers;
    uint32_t steps = 0;
  };
  Seen seen;
  for (UINT code : {2331u, 2335u, 2339u, 2340u, 2341u, 2342u, 2343u, 2353u, 2355u, 2359u, 2360u}) {
    queue->Executors().Set(code, [&seen, code](DocOpThread&, DocOpTask& task, RefObject*) {
      seen = {code, task.name.c_str(), task.undoName.c_str(), task.submitted.Layers().Items(),
              task.progress->GetStepCount()};
      return kStatusOk;
    });
  }
  TestDocument* document = Open(1, 3, 2);
  // Three different sources are set up so that the expected lists tell them apart: the window
  // selects layer 2, the panel selects layer 0, and layer 1 is hidden. Command 246 takes all
  // layers, 247 the visible ones {0, 2}, 248 the panel's {0}, and the other rows the window's {2}.
  document->Content()->Layer(1).SetVisible(false);
  document->windows[0]->viewSelection.AddLayer(2);
  frame.panel.selection.AddLayer(0);
  const struct {
    int32_t command;
    UINT code;
    const char* name;
    const char* undoName;
    std::vector<uint32_t> layers;
  } cases[] = {
      {227, 2339, "Deleting layer", "Delete Layer", {2}},
      {229, 2340, "Moving layer to top", "Move Layer to Top", {2}},
      {230, 2342, "Moving layer up", "Move Layer Up", {2}},
      {231, 2343, "Moving layer down", "Move Layer Down", {2}},
      {232, 2341, "Moving layer to bottom", "Move Layer to Bottom", {2}},
      {269, 2335, "Deleting frames", "Delete Frames", {2}},
      {290, 2353, "Selecting all", "Selection Select All", {2}},
      {292, 2355, "Inverting selection", "Invert Selection", {2}},
      {298, 2359, "Creating floating selection", "Float Selection", {2}},
      {299, 2360, "Defloating selection", "Defloat Selection", {2}},
      {246, 2331, "Merging layers", "Merge Layers", {0, 1, 2}},
      {247, 2331, "Merging layers", "Merge Layers", {0, 2}},
      {248, 2331, "Merging layers", "Merge Layers", {0}},
  };
  for (const auto& c : cases) {
    seen = Seen{};
    ASSERT_EQ(ExecuteCommand(processor, c.command, 1), kStatusOk) << c.command;
    EXPECT_EQ(seen.code, c.code) << c.command;
    EXPECT_EQ(seen.name, c.name);
    EXPECT_EQ(seen.undoName, c.undoName);
    EXPECT_EQ(seen.layers, c.layers) << c.command;
    EXPECT_EQ(seen.steps, 1u);
  }
  // A document that is neither bitmap nor animation submits nothing.
  frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(9, document->Content(), 4)));
  seen = Seen{};
  EXPECT_EQ(ExecuteCommand(processor, 227, 9), kStatusOk);
  // The status is kStatusOk even for a refusal here, so the untouched code is what shows that no
  // executor ran.
  EXPECT_EQ(seen.code, 0u);
}

}  // namespace
