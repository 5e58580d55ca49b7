/*
 * Runs the layer commands and the LayerCmds calls behind them against a document with three
 * layers. Commands act on the frame's active window, while direct calls name their window and so
 * can also reach one that is not active. The tests check three outcomes of a call: the layer flags
 * in the content, the redraws of the document's windows, and the refills, repaints and selections
 * noted by the panel double.
 */
#include <gtest/gtest.h>

#include "operations/commands/CmdCalls.h"
#include "operations/commands/LayerCommands.h"
#include "operations/layers/LayerCmds.h"
#include "operations/tests/helpers/OperationsFixture.h"

namespace {

class LayerCmdsTest : public OperationsFixture {
 protected:
  // Opens document 1 with three layers and two frames; its first window is the active one.
  void SetUp() override {
    document = frame.Open(manager, 1, 3, 2);
    window = document->windows[0].Get();
  }
  // Keeps three bits: 0x80 marks the exclusive layer, 0x40 the layers held back by it, and 0x10
  // follows the layer's own visibility.
  uint32_t Flags(int32_t layer) { return document->Content()->Layer(layer).flags & 0xD0; }
  int32_t Current() { return window->currentLayer; }

  TestDocument* document = nullptr;
  TestWindow* window = nullptr;
};

// Next and previous wrap around, so next from 2 gives 0. A direct index is clamped instead: 7
// gives 2, the last layer, and not 7 % 3 = 1.
TEST_F(LayerCmdsTest, TheCurrentLayerWrapsAndClamps) {
  const struct {
    int32_t start;
    int32_t code;
    uint32_t index;
    int32_t expected;
  } cases[] = {
      {2, CmdCode::SelectNextLayer, 0, 0}, {0, CmdCode::SelectPreviousLayer, 0, 2},
      {0, CmdCode::SelectLastLayer, 0, 2}, {2, CmdCode::SelectFirstLayer, 0, 0},
      {0, CmdCode::SelectLayer, 1, 1},     {0, CmdCode::SelectLayer, 7, 2},
      {1, CmdCode::SelectNextLayer, 0, 2},
  };
  for (const auto& c : cases) {
    window->currentLayer = c.start;
    // The double's counter runs on through all cases, so each compares with the count from just
    // before its command.
    const int fills = frame.panel.fills;
    ASSERT_EQ(ExecuteLayerCommand(processor, c.code, c.index), kStatusOk) << c.code;
    EXPECT_EQ(Current(), c.expected) << c.code << " from " << c.start;
    // The active window's panel list is refilled keeping its selection; nothing redraws.
    EXPECT_EQ(frame.panel.fills, fills + 1);
    EXPECT_TRUE(frame.panel.keptSelection);
    EXPECT_EQ(window->updates, 0);
  }
  // Choosing a layer leaves no record, so undo never has to step over it.
  EXPECT_EQ(processor.GetRecordCount(), 0);
}

TEST_F(LayerCmdsTest, ExclusivityHidesTheOthersAndRestoresTheirVisibility) {
  LayerCmds layers(frame);
  // Layer 2 is hidden beforehand so that the restore is tested on mixed visibility and not just on
  // three visible layers.
  ASSERT_EQ(layers.SetLayerVisible(window, false, 2), kStatusOk);
  const uint32_t before[3] = {Flags(0), Flags(1), Flags(2)};
  ASSERT_EQ(ExecuteLayerCommand(processor, CmdCode::SetLayerExclusive, 1), kStatusOk);
  EXPECT_EQ(Flags(0) & 0xC0, 0x40u);
  EXPECT_EQ(Flags(1) & 0xC0, 0x80u);
  EXPECT_EQ(Flags(2) & 0xC0, 0x40u);
  EXPECT_EQ(layers.IsLayerExclusive(window, 1), 1u);
  // Making layer 1 exclusive doesn't make it the current layer.
  EXPECT_EQ(layers.IsCurrentLayerExclusive(window), 0u);
  // Hiding a layer while one is exclusive changes nothing.
  ExecuteLayerCommand(processor, CmdCode::HideLayer, 0);
  EXPECT_EQ(Flags(0) & 0x10, before[0] & 0x10);
  // The index given is 2 although layer 1 is the exclusive one; clearing ends the exclusive state
  // all the same.
  ExecuteLayerCommand(processor, CmdCode::ClearLayerExclusive, 2);
  EXPECT_EQ(Flags(0), before[0]);
  EXPECT_EQ(Flags(1), before[1]);
  EXPECT_EQ(Flags(2), before[2]);
}

// The rows build on each other: each starts from the visibility the row before left, so they can't
// be reordered or removed singly. The last one hides layer 9, which doesn't exist, and must change
// nothing.
TEST_F(LayerCmdsTest, VisibilityCommands) {
  LayerCmds layers(frame);
  const struct {
    int32_t code;
    uint32_t index;
    bool expected[3];
  } cases[] = {
      {CmdCode::ShowOnlyLayer, 1, {false, true, false}},     {CmdCode::ShowAllLayers, 0, {true, true, true}},
      {CmdCode::HideLayer, 2, {true, true, false}},          {CmdCode::ToggleLayerVisible, 2, {true, true, true}},
      {CmdCode::ToggleLayerVisible, 0, {false, true, true}}, {CmdCode::ShowLayer, 0, {true, true, true}},
      {CmdCode::HideLayer, 9, {true, true, true}},
  };
  for (const auto& c : cases) {
    ExecuteLayerCommand(processor, c.code, c.index);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(layers.IsLayerVisible(window, i), c.expected[i] ? 1u : 0u) << c.code << " layer " << i;
    }
  }
  // Index 3 is one past the last layer and reads as not visible, without being clamped.
  EXPECT_EQ(layers.IsLayerVisible(window, 3), 0u);
}

// Each selected layer is flipped by itself: hidden layer 0 appears and shown layer 1 disappears.
// Layer 2 is not selected and stays as it was.
TEST_F(LayerCmdsTest, ToggleSelectedShowsTheHiddenAndHidesTheShown) {
  LayerCmds layers(frame);
  layers.SetLayerVisible(window, false, 0);
  frame.panel.selection.AddLayer(0);
  frame.panel.selection.AddLayer(1);
  // No layer index is passed; the command takes its layers from the panel's selection.
  ASSERT_EQ(ExecuteCommand(processor, CmdCode::ToggleSelectedLayersVisible, kCmdAnyKey), kStatusOk);
  EXPECT_EQ(layers.IsLayerVisible(window, 0), 1u);
  EXPECT_EQ(layers.IsLayerVisible(window, 1), 0u);
  EXPECT_EQ(layers.IsLayerVisible(window, 2), 1u);
}

// Visibility belongs to the document, so both windows must redraw, whichever of them the change
// came from.
TEST_F(LayerCmdsTest, AVisibilityChangeRedrawsEveryWindowOfTheDocument) {
  TestWindow* second = document->AddWindow();
  const int repaints = frame.panel.repaints;
  ExecuteLayerCommand(processor, CmdCode::HideLayer, 1);
  EXPECT_EQ(window->updates, 1);
  EXPECT_EQ(second->updates, 1);
  EXPECT_EQ(frame.panel.repaints, repaints + 1);
  // From a window that is not the active one the panel is left alone.
  LayerCmds(frame).SetLayerVisible(second, true, 1);
  EXPECT_EQ(second->updates, 2);
  EXPECT_EQ(frame.panel.repaints, repaints + 1);
}

TEST_F(LayerCmdsTest, NoPictureDocumentOrABusyOneChangesNothing) {
  LayerCmds layers(frame);
  const uint32_t flags = Flags(1);
  document->busy = true;
  // A busy document is refused before flags or windows are touched, with a status that differs
  // from the one for a window without a picture.
  EXPECT_EQ(layers.SetLayerVisible(window, false, 1), kStatusDocumentBusy);
  EXPECT_EQ(layers.SetLayerExclusive(window, true, 1), kStatusDocumentBusy);
  EXPECT_EQ(Flags(1), flags);
  EXPECT_EQ(window->updates, 0);
  document->busy = false;
  window->picture = false;
  EXPECT_EQ(layers.ShowOnlyLayer(window, 1), kStatusInvalidArgument);
  // The query answers with a status here in place of 0 or 1, so a caller should compare with 1 and
  // not test for non-zero.
  EXPECT_EQ(layers.IsLayerVisible(window, 1), kStatusInvalidArgument);
  EXPECT_EQ(layers.GetLayerCount(window), 0);
  EXPECT_EQ(layers.SetAllLayersVisible(nullptr, true), kStatusInvalidArgument);
  // With no active window the commands still return kStatusOk, whereas the direct call with a null
  // window is refused.
  frame.active.Set(nullptr);
  EXPECT_EQ(ExecuteLayerCommand(processor, CmdCode::SelectNextLayer, 0), kStatusOk);
  EXPECT_EQ(ExecuteLayerCommand(processor, CmdCode::HideLayer, 0), kStatusOk);
}

TEST_F(LayerCmdsTest, SelectionsGoToThePanelForTheActiveWindowAndToTheViewOtherwise) {
  LayerCmds layers(frame);
  TestWindow* second = document->AddWindow();
  FrameLayerSelection selection;
  selection.AddLayer(2);
  layers.SetWindowFrameSelection(window, selection);
  EXPECT_EQ(frame.panel.selection.Layers().Items(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(frame.panel.filledFrom, window);
  // The second window is not active, so its selection is kept in its own view, from where the read
  // below gets it back.
  layers.SetWindowFrameSelection(second, selection);
  EXPECT_EQ(second->viewSelection.Layers().Items(), (std::vector<uint32_t>{2}));
  FrameLayerSelection read;
  ASSERT_EQ(layers.GetWindowFrameSelection(second, read), kStatusOk);
  EXPECT_EQ(read.Layers().Items(), (std::vector<uint32_t>{2}));
}

TEST_F(LayerCmdsTest, TheListSelectionsReachThePanelWithOrWithoutAWindow) {
  // The codes 250 to 252 are run through the processor, so the handlers have to be installed
  // first.
  InstallLayerCommands(processor);
  using Rows = LayerPanel::Rows;
  // The second pass has no active window and must give the same list, as the row selection
  // concerns the panel alone.
  for (RefPtr<OpWindow> active : {RefPtr<OpWindow>(window), RefPtr<OpWindow>()}) {
    frame.active = active;
    frame.panel.selectedRows.clear();
    // 250 selects all rows, 252 inverts and 251 selects none. The mixed order shows that each code
    // reaches its own action.
    for (int32_t code : {250, 252, 251}) EXPECT_EQ(ExecuteCommand(processor, code, kCmdAnyKey), kStatusOk) << code;
    EXPECT_EQ(frame.panel.selectedRows, (std::vector<Rows>{Rows::kAll, Rows::kInverted, Rows::kNone}));
  }
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u) << "nothing is stored";
}

}  // namespace
