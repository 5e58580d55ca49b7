/*
 * Checks how a finished operation turns into redraws: its opcode finds a table row, the row's
 * change kind decides which frames or windows are redrawn, and its follow-up decides what is
 * refreshed after the commit. RedrawDocument records the calls made on it, so the expectations
 * compare arguments and not pixels. The last tests cover how a committed selection reaches the
 * windows and the Layers panel, and when a picture counts as having changed its size.
 */
#include "app/results/OperationResults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/tests/helpers/TestDocuments.h"

namespace {

// Records the redraws with their arguments.
class RedrawDocument : public TestDocument {
 public:
  RedrawDocument() : TestDocument(1, RefPtr<DocData>()) {}
  void InvalidateFrames(const FrameLayerSelection& selection) override {
    invalidated.push_back(selection.Frames().Items());
  }
  void UpdateAllWindows(uint32_t changed, uint32_t invalid, uint32_t now) override {
    updates.push_back({changed, invalid, now});
  }
  void RefreshWindows() override { calls.push_back("refresh"); }

  // One entry per InvalidateFrames call, so the outer size counts the calls and each inner list
  // holds the frames of one call.
  std::vector<std::vector<uint32_t>> invalidated;
  // One entry per UpdateAllWindows call, in the order changed, invalid, now.
  std::vector<std::vector<uint32_t>> updates;
  std::vector<std::string> calls;
};

void Frames(FrameLayerSelection& selection, std::initializer_list<uint32_t> frames) {
  for (uint32_t frame : frames) selection.AddFrame(frame);
}

TEST(OperationResults, TableRowsOfTheOperations) {
  struct Case {
    uint32_t opcode;
    uint32_t kind;
    bool undo;
    ResultFollowUp followUp;
  };
  // Kinds are stored whole, with their bits above the low byte.
  // WholeDocumentKindsUpdateEveryWindow shows how they act: 0x10105 updates like 5, while 0x100
  // redraws nothing.
  for (const Case& c : {
           Case{2316, 5, false, ResultFollowUp::None},             // Print keeps the history
           Case{2365, 0, false, ResultFollowUp::None},             // CopySelection
           Case{2369, 2, false, ResultFollowUp::None},             // CopyFramesToClip
           Case{2325, 5, true, ResultFollowUp::RefreshWindows},    // ResizeImage
           Case{2326, 0x10105, true, ResultFollowUp::UpdateWindows},
           Case{2328, 1, true, ResultFollowUp::None},              // ApplyFilter
           Case{2337, 2, true, ResultFollowUp::None},              // MoveFrames
           Case{2338, 0x100, true, ResultFollowUp::None},          // AddLayer without conversion
           Case{2345, 0x10103, true, ResultFollowUp::RefreshWindows},
           Case{2354, 1, true, ResultFollowUp::None},
           Case{2375, 6, true, ResultFollowUp::None},
           Case{2307, 0, false, ResultFollowUp::CompleteSave},
           Case{2330, 0, true, ResultFollowUp::CommitDrawing},
           Case{2371, 0, false, ResultFollowUp::OpenDroppedDocument},
       }) {
    const OperationResult* row = FindOperationResult(c.opcode);
    // A fatal check, because the row is dereferenced right below.
    ASSERT_NE(row, nullptr) << c.opcode;
    EXPECT_EQ(row->changeKind, c.kind) << c.opcode;
    EXPECT_EQ(row->recordsUndo, c.undo) << c.opcode;
    EXPECT_EQ(row->followUp, c.followUp) << c.opcode;
  }
  // An opcode without a row gives null, also when it lies between known ones as 2358 and 2372 do,
  // so the result must be tested before use.
  for (uint32_t unknown : {2305u, 2358u, 2372u, 2376u}) EXPECT_EQ(FindOperationResult(unknown), nullptr) << unknown;
}

TEST(OperationResults, ApplyFilterRedrawsTheFramesOfBothSelectionsOnly) {
  RedrawDocument document;
  UndoState state;
  Frames(state.before, {2, 7});
  Frames(state.after, {4});
  // The submitted selection covers all nine frames on purpose: if it took part in the redraw, the
  // lists below would hold more than 2, 7 and 4.
  Frames(state.submitted, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  NotifyUndoStateChange(document, FindOperationResult(2328)->changeKind, state);
  // Kind 1 makes one call per selection, before and then after, and does not join them.
  EXPECT_EQ(document.invalidated, (std::vector<std::vector<uint32_t>>{{2, 7}, {4}}));
  EXPECT_TRUE(document.updates.empty());
}

TEST(OperationResults, MoveFramesRedrawsTheSpanOfBothSelections) {
  RedrawDocument document;
  UndoState state;
  Frames(state.before, {5, 6});
  Frames(state.after, {1, 2});
  NotifyUndoStateChange(document, FindOperationResult(2337)->changeKind, state);
  // Kind 2 makes a single call from the lowest to the highest frame of both selections: 1 comes
  // from after and 6 from before, so 3 and 4 are redrawn although neither lists them.
  EXPECT_EQ(document.invalidated, (std::vector<std::vector<uint32_t>>{{1, 2, 3, 4, 5, 6}}));

  RedrawDocument oneSided;
  UndoState onlyAfter;
  // With before empty, the span comes from after alone: 3 and 9 give 3 to 9. An empty selection
  // must not pull the low end down to 0.
  Frames(onlyAfter.after, {3, 9});
  NotifyUndoStateChange(oneSided, 2, onlyAfter);
  EXPECT_EQ(oneSided.invalidated, (std::vector<std::vector<uint32_t>>{{3, 4, 5, 6, 7, 8, 9}}));

  RedrawDocument none;
  NotifyUndoStateChange(none, 2, UndoState());
  EXPECT_TRUE(none.invalidated.empty()) << "two empty selections redraw nothing";
}

TEST(OperationResults, WholeDocumentKindsUpdateEveryWindow) {
  struct Case {
    uint32_t kind;
    std::vector<uint32_t> update;
  };
  // The undo state passed below is empty, so these three masks follow from the kind alone. 0x10103
  // and 0x10105 give the same masks as 3 and 5.
  for (const Case& c : {Case{3, {255, 255, 0}}, Case{0x10103, {255, 255, 0}}, Case{4, {0, 0x2040, 64}},
                        Case{5, {767, 255, 0}}, Case{0x10105, {767, 255, 0}}, Case{6, {0, 8, 0}}}) {
    RedrawDocument document;
    NotifyUndoStateChange(document, c.kind, UndoState());
    ASSERT_EQ(document.updates.size(), 1u) << c.kind;
    EXPECT_EQ(document.updates[0], c.update) << c.kind;
    EXPECT_TRUE(document.invalidated.empty());
  }
  // 0x100 is the kind in the AddLayer row, so that operation redraws nothing through this path; 7
  // lies just past the highest plain kind tested above.
  for (uint32_t nothing : {0u, 0x100u, 7u}) {
    RedrawDocument document;
    NotifyUndoStateChange(document, nothing, UndoState());
    EXPECT_TRUE(document.updates.empty() && document.invalidated.empty()) << nothing;
  }
}

TEST(OperationResults, RefreshesAfterTheCommit) {
  RedrawDocument refreshed;
  RefreshAfterCommit(refreshed, ResultFollowUp::RefreshWindows);
  EXPECT_EQ(refreshed.calls, std::vector<std::string>{"refresh"});
  // RefreshWindows does two things, the refresh and one update with 128 in all three masks;
  // UpdateWindows below does an update without the refresh.
  EXPECT_EQ(refreshed.updates, (std::vector<std::vector<uint32_t>>{{128, 128, 128}}));

  RedrawDocument updated;
  RefreshAfterCommit(updated, ResultFollowUp::UpdateWindows);
  EXPECT_TRUE(updated.calls.empty());
  EXPECT_EQ(updated.updates.size(), 1u);

  RedrawDocument untouched;
  RefreshAfterCommit(untouched, ResultFollowUp::None);
  EXPECT_TRUE(untouched.calls.empty() && untouched.updates.empty());
}

// A new layer shows in the Layers panel as the current layer at once, and a
// window in the background takes it too; frames keep what the commit left
// out.
TEST(OperationResults, TheSelectionAfterACommitReachesTheWindowsAndTheLayersPanel) {
  BufferManager manager;
  TestFrame frame;
  TestDocument* animation = frame.Open(manager, 1, 3, 4);
  // A second window on the same document. The panel is expected to be filled from windows[0], so
  // this one shows what a window in the background receives.
  TestWindow* behind = animation->AddWindow();
  // Both selections start with values that differ from the ones applied later, so an unwanted
  // overwrite or clearing shows up.
  Frames(behind->viewSelection, {1});
  behind->frameSelection.AddFrame(1);
  behind->frameSelection.AddLayer(0);
  // Lists layers and no frames. The empty frame list has to be read as no change, not as a request
  // to clear the frames.
  FrameLayerSelection after;
  after.AddLayer(2);
  after.SetCurrentLayer(2);
  ApplySelection(frame, *animation, after);
  EXPECT_EQ(frame.panel.fills, 1);
  EXPECT_EQ(frame.panel.filledFrom, animation->windows[0].Get());
  EXPECT_EQ(frame.panel.selection.Layers().Items(), std::vector<uint32_t>{2});
  EXPECT_EQ(frame.panel.selection.CurrentLayer(), 2);
  EXPECT_EQ(behind->viewSelection.Layers().Items(), std::vector<uint32_t>{2});
  EXPECT_EQ(behind->viewSelection.Frames().Items(), std::vector<uint32_t>{1}) << "frames it did not list stay";
  EXPECT_EQ(behind->frameSelection.Frames().Items(), std::vector<uint32_t>{1}) << "no frames listed, none passed";

  // The reverse case, frames without layers. The fill count has to stay at the 1 left by the first
  // call.
  FrameLayerSelection frames;
  Frames(frames, {2, 3});
  frames.SetCurrentFrame(3);
  ApplySelection(frame, *animation, frames);
  EXPECT_EQ(frame.panel.fills, 1) << "no layers listed, the panel stays";
  EXPECT_EQ(behind->frameSelection.Frames().Items(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(behind->frameSelection.CurrentFrame(), 3);
  // Layer 0 has stood since the set-up: the first call passed layer 2 to viewSelection but left
  // the layers of frameSelection alone, and this call lists none.
  EXPECT_EQ(behind->frameSelection.Layers().Items(), std::vector<uint32_t>{0});

  // A picture has no frames to pass.
  TestDocument picture(2, RefPtr<DocData>(), kDocKindBitmap);
  TestWindow* pictureWindow = picture.AddWindow();
  FrameLayerSelection pictureAfter;
  Frames(pictureAfter, {0});
  ApplySelection(frame, picture, pictureAfter);
  EXPECT_TRUE(pictureWindow->frameSelection.Frames().Items().empty());
}

TEST(OperationResults, OnlyAPictureOfAnotherSizeIsFittedAgain) {
  const ImageInfo small = SmallImage(1, 1, 20, 10);
  const ImageInfo moreFrames = SmallImage(3, 9, 20, 10);
  const ImageInfo wider = SmallImage(1, 1, 40, 10);
  const ImageInfo higher = SmallImage(1, 1, 20, 11);
  // The two pictures differ only in the first two arguments and are both 20 by 10, so nothing has
  // to be fitted again.
  EXPECT_FALSE(ImageSizeChanged(kDocKindAnimation, small, moreFrames));
  EXPECT_TRUE(ImageSizeChanged(kDocKindAnimation, small, wider));
  EXPECT_TRUE(ImageSizeChanged(kDocKindBitmap, small, higher));
  // Kind 0 is neither of the two picture kinds, so the answer is false even though the width goes
  // from 20 to 40.
  EXPECT_FALSE(ImageSizeChanged(0, small, wider));
}

}  // namespace
