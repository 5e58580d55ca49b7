/*
 * Runs the layer operations on small documents and checks the stack, the selection and the undo
 * history they leave behind. A test opens a document, builds a parameter record where the
 * operation needs one, and runs one operation code with a layer selection through the inherited
 * host. Results are then read from the document's content and from task->after, the selection the
 * operation hands back. Runs that are cancelled or refused must leave both the content and the
 * undo count as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operations/executors/LayerExecutors.h"
#include "operations/params/LayerParams.h"
#include "operations/tests/helpers/ExecutorHost.h"

namespace {

// Adds named layers and two text renderings to the host, so that a whole stack or selection can be
// compared with one string and a failure prints both in full.
class LayerExecutorsTest : public ExecutorHost {
 protected:
  void SetUp() override { InstallLayerExecutors(executors); }

  // Layers named L0, L1, ... from the bottom.
  TestDocument* OpenNamed(int32_t layers) {
    // The arguments are pixel format 8, the layer count and three frames. The distinct names set
    // next let a test follow a layer after it moves.
    TestDocument* document = OpenPatterned(8, static_cast<uint32_t>(layers), 3);
    for (int32_t i = 0; i < layers; ++i) document->Content()->Layer(i).SetName(("L" + std::to_string(i)).c_str());
    return document;
  }

  // Joins the layer names from the bottom up with single spaces, so an untouched three-layer
  // document gives "L0 L1 L2".
  static std::string Order(DocData& content) {
    std::string order;
    for (int32_t i = 0; i < content.LayerCount(); ++i) order += std::string(order.empty() ? "" : " ") + content.Layer(i).name;
    return order;
  }

  // Puts a space after each selected index, then a slash and the current layer. Layers 3 and 4
  // with 4 current give "3 4 /4", and one layer gives "4 /4", so expected strings need the space
  // before the slash.
  static std::string Selected(const FrameLayerSelection& selection) {
    std::string text;
    for (int32_t i = 0; i < selection.Layers().Count(); ++i) text += std::to_string(selection.Layers().At(i)) + " ";
    return text + "/" + std::to_string(selection.CurrentLayer());
  }
};

// Turns a raw record into a counted pointer to the common base, which gives all the builders below
// one return type that the case tables can store.
RefPtr<RefObject> Record(OpParams* params) { return RefPtr<RefObject>(params); }

RefPtr<RefObject> AddRecord(uint32_t position, uint32_t count) {
  auto* params = new AddLayerParams;
  params->position = position;
  params->count = count;
  return Record(params);
}

// A copy value of 0 moves the layers and 1 copies them. The target is a slot in the stack as it
// stands before the operation.
RefPtr<RefObject> CopyMoveRecord(uint32_t target, uint32_t copy) {
  auto* params = new LayerCopyMoveParams;
  params->target = target;
  params->copy = copy;
  return Record(params);
}

// The blend mode is filled in whatever the mask says, so a mask without its bit shows whether the
// executor leaves the mode alone.
RefPtr<RefObject> AttributesRecord(uint32_t mask, double opacity, double tolerance) {
  auto* params = new LayerAttributesParams;
  params->changeMask = mask;
  params->blendMode = 3;
  params->opacity = opacity;
  params->tolerance = tolerance;
  return Record(params);
}

RefPtr<RefObject> NameRecord(const char* name) {
  auto* params = new LayerNameParams;
  params->name = name;
  return Record(params);
}

RefPtr<RefObject> SlideRecord(int32_t offset) {
  auto* params = new SlideLayersParams;
  params->offset = offset;
  return Record(params);
}

// The record is a function rather than a value, so each run gets a fresh one. The layer list does
// not own its elements: they live as long as the table the row was written in, so a row must not
// be copied out to outlive it.
struct OperationCase {
  const char* what;
  UINT code;
  RefPtr<RefObject> (*record)();
  std::initializer_list<uint32_t> layers;
  int32_t current;
  bool reportsProgress;
};

// The indices assume three layers. Only the copy's target of 3 goes higher, meaning the slot above
// the top layer. Rows with an empty record take all they need from the selection, and merge and
// rename are the two that expect no progress reports.
const OperationCase kOperations[] = {
    {"add", kDocOpAddLayer, [] { return AddRecord(1, 2); }, {0}, 0, true},
    {"delete", kDocOpDeleteLayer, [] { return RefPtr<RefObject>(); }, {1, 2}, 2, true},
    {"to top", kDocOpMoveLayerToTop, [] { return RefPtr<RefObject>(); }, {0}, 0, true},
    {"to bottom", kDocOpMoveLayerToBottom, [] { return RefPtr<RefObject>(); }, {2}, 2, true},
    {"up", kDocOpMoveLayerUp, [] { return RefPtr<RefObject>(); }, {0}, 0, true},
    {"down", kDocOpMoveLayerDown, [] { return RefPtr<RefObject>(); }, {1, 2}, 1, true},
    {"merge", kDocOpMergeLayers, [] { return RefPtr<RefObject>(); }, {0, 2}, 0, false},
    {"rename", kDocOpChangeLayerName, [] { return NameRecord("Renamed"); }, {1}, 1, false},
    {"move", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(0, 0); }, {2}, 2, true},
    {"copy", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(3, 1); }, {0, 1}, 0, true},
    {"slide", kDocOpSlideLayers, [] { return SlideRecord(-1); }, {1}, 1, true},
    {"attributes", kDocOpChangeLayerAttributes, [] { return AttributesRecord(7, 0.5, 0.25); }, {0, 2}, 1, true},
};

// Two formats, with and without a floating selection, times twelve operations make 48 runs. The
// trace text names the combination that failed.
TEST_F(LayerExecutorsTest, EveryOperationUndoesAndRedoesExactly) {
  for (uint32_t format : {8u, 9u}) {
    for (bool floating : {false, true}) {
      for (const OperationCase& c : kOperations) {
        SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format) + (floating ? " floating" : ""));
        RefPtr<RefObject> params = c.record();
        ExpectExactUndo(format, floating, c.code, params.Get(), Select(c.layers, c.current, {0, 1, 2}),
                        c.reportsProgress);
      }
    }
  }
}

TEST_F(LayerExecutorsTest, StructuralEditsDropTheFloatingSelectionFirst) {
  TestDocument* document = OpenPatterned(8);
  Float(*document);
  // The floating pixels belong to layer 1, which goes away.
  ASSERT_EQ(Run(*document, kDocOpDeleteLayer, nullptr, Select({1, 2}, 1)), kStatusOk);
  // The content is fetched after the run, not kept from before it, so the checks look at what the
  // document holds now.
  DocData& content = *document->Content();
  EXPECT_FALSE(content.Selection().IsFloating());
  EXPECT_EQ(content.LayerCount(), 1);
}

TEST_F(LayerExecutorsTest, StackOrderAndSelectionAfter) {
  // The current layer does not simply follow its old layer: moving 3 and 4 up changes nothing in
  // the stack, yet the current layer goes from 3 to 4. Deleting 1 and 4 of five leaves indices 0
  // to 2, so current layer 4 becomes 2. A merge of 1 and 3 keeps the lower layer's place and name.
  struct Case {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)();
    std::initializer_list<uint32_t> layers;
    int32_t current;
    const char* order;
    const char* selected;
  } cases[] = {
      {"top layer up", kDocOpMoveLayerUp, nullptr, {4}, 4, "L0 L1 L2 L3 L4", "4 /4"},
      {"2 and 3 up", kDocOpMoveLayerUp, nullptr, {2, 3}, 2, "L0 L1 L4 L2 L3", "3 4 /3"},
      {"3 and 4 up", kDocOpMoveLayerUp, nullptr, {3, 4}, 3, "L0 L1 L2 L3 L4", "3 4 /4"},
      {"0 and 2 down", kDocOpMoveLayerDown, nullptr, {0, 2}, 0, "L0 L2 L1 L3 L4", "0 1 /1"},
      {"0 and 1 down", kDocOpMoveLayerDown, nullptr, {0, 1}, 0, "L0 L1 L2 L3 L4", "0 1 /0"},
      {"to top", kDocOpMoveLayerToTop, nullptr, {0, 2}, 0, "L1 L3 L4 L0 L2", "3 4 /4"},
      {"to bottom", kDocOpMoveLayerToBottom, nullptr, {2, 4}, 2, "L2 L4 L0 L1 L3", "0 1 /0"},
      {"move 1 and 3 to 2", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(2, 0); }, {1, 3}, 1,
       "L0 L1 L3 L2 L4", "1 2 /1"},
      {"move 3 and 4 to 1", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(1, 0); }, {3, 4}, 3,
       "L0 L3 L4 L1 L2", "1 2 /1"},
      {"move 0 and 1 to 4", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(4, 0); }, {0, 1}, 0,
       "L2 L3 L0 L1 L4", "2 3 /2"},
      {"copy 0 to the top", kDocOpCopyMoveLayers, [] { return CopyMoveRecord(5, 1); }, {0}, 0,
       "L0 L1 L2 L3 L4 L0", "5 /5"},
      {"delete 1 and 4", kDocOpDeleteLayer, nullptr, {1, 4}, 4, "L0 L2 L3", "2 /2"},
      {"merge 1 and 3", kDocOpMergeLayers, nullptr, {1, 3}, 3, "L0 L1 L2 L4", "1 /1"},
  };
  // A move's target is counted before the layers are taken out. Moving 0 and 1 to slot 4 removes
  // two layers from below it, so the block lands at 4 - 2 = 2, just under L4. Moving 1 and 3 to
  // slot 2 removes one from below, so it lands at 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenNamed(5);
    // Rows without a builder yield an empty pointer, and the operation then receives a null
    // record.
    RefPtr<RefObject> params = c.record ? c.record() : RefPtr<RefObject>();
    ASSERT_EQ(Run(*document, c.code, params.Get(), Select(c.layers, c.current)), kStatusOk);
    EXPECT_EQ(Order(*document->Content()), c.order);
    EXPECT_EQ(Selected(task->after), c.selected);
    frame.Close(document);
  }
}

TEST_F(LayerExecutorsTest, DeletingEveryLayerLeavesOneNewLayer) {
  TestDocument* document = OpenNamed(3);
  // The counter has to be read before the run, because the replacement layer takes its name from
  // the value it had then.
  const uint32_t number = document->Content()->NewLayerCounter();
  ASSERT_EQ(Run(*document, kDocOpDeleteLayer, nullptr, Select({0, 1, 2}, 1)), kStatusOk);
  DocData& content = *document->Content();
  ASSERT_EQ(content.LayerCount(), 1);
  EXPECT_EQ(std::string(content.Layer(0).name), "Layer" + std::to_string(number));
  EXPECT_EQ(content.FrameCount(), 3);
  EXPECT_EQ(Selected(task->after), "0 /0");
}

// With L0 and L1 in the stack, two layers put in at position 1 push L1 up to index 3. The first
// new layer becomes both the selected and the current one.
TEST_F(LayerExecutorsTest, AddingInsertsNamedLayersAtThePosition) {
  TestDocument* document = OpenNamed(2);
  RefPtr<RefObject> params = AddRecord(1, 2);
  ASSERT_EQ(Run(*document, kDocOpAddLayer, params.Get(), Select({0}, 0)), kStatusOk);
  DocData& content = *document->Content();
  EXPECT_EQ(content.LayerCount(), 4);
  EXPECT_EQ(content.Layer(3).name, std::string("L1"));
  EXPECT_EQ(content.Layer(1).blend.opacity16, 0xFFFF);
  EXPECT_EQ(static_cast<AddLayerParams*>(params.Get())->converted, 0u);
  EXPECT_EQ(Selected(task->after), "1 /1");
  // The stack holds four layers by now, so position 5 lies beyond even the slot above the top
  // layer and is refused.
  RefPtr<RefObject> beyond = AddRecord(5, 1);
  EXPECT_EQ(Run(*document, kDocOpAddLayer, beyond.Get(), Select({0}, 0)), kStatusInvalidArgument);
}

// Opacity scales to 65535 and 255, tolerance to three times those, 196605 and 765. Halves round
// up: 0.5 gives 32767.5, stored as 32768, and 382.5, stored as 383. Values are first limited to
// the range 0 to 1, and NaN counts as 0.
TEST_F(LayerExecutorsTest, AttributesAreScaledAndClamped) {
  struct Case {
    double opacity, tolerance;
    uint16_t opacity16;
    uint8_t opacity8;
    uint32_t tolerance16;
    uint16_t tolerance8;
  } cases[] = {
      {1.0, 1.0, 65535, 255, 196605, 765},
      {0.5, 0.5, 32768, 128, 98303, 383},
      {2.0, -1.0, 65535, 255, 0, 0},
      {NAN, NAN, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    TestDocument* document = OpenNamed(3);
    RefPtr<RefObject> params = AttributesRecord(LayerAttributesParams::kOpacity | LayerAttributesParams::kTolerance,
                                                c.opacity, c.tolerance);
    // Layer 0 is selected and layer 2 is merely current. Both must change, while layer 1, which is
    // neither, keeps full opacity.
    ASSERT_EQ(Run(*document, kDocOpChangeLayerAttributes, params.Get(), Select({0}, 2)), kStatusOk);
    for (int32_t layer : {0, 2}) {
      const BlendDesc& blend = document->Content()->Layer(layer).blend;
      EXPECT_EQ(blend.opacity16, c.opacity16);
      EXPECT_EQ(blend.opacity8, c.opacity8);
      EXPECT_EQ(blend.tolerance16, c.tolerance16);
      EXPECT_EQ(blend.tolerance8, c.tolerance8);
      EXPECT_EQ(blend.mode, 11u) << "the blend mode was not in the mask";
    }
    EXPECT_EQ(document->Content()->Layer(1).blend.opacity16, 0xFFFF);
    frame.Close(document);
  }
}

// Renaming acts on the current layer, not the selected one: layer 0 is selected but layer 1 gets
// the name. Sixty characters are cut to 39 without an error, whereas current layer 2 in a
// two-layer document is refused.
TEST_F(LayerExecutorsTest, RenameKeepsThirtyNineCharacters) {
  TestDocument* document = OpenNamed(2);
  const std::string name(60, 'n');
  RefPtr<RefObject> params = NameRecord(name.c_str());
  ASSERT_EQ(Run(*document, kDocOpChangeLayerName, params.Get(), Select({0}, 1)), kStatusOk);
  EXPECT_EQ(std::string(document->Content()->Layer(1).name), name.substr(0, 39));
  EXPECT_EQ(Run(*document, kDocOpChangeLayerName, params.Get(), Select({0}, 2)), kStatusInvalidArgument);
}

TEST_F(LayerExecutorsTest, SlidingBackMovesCellsAndEmptiesTheLast) {
  TestDocument* document = OpenNamed(2);
  DocData& content = *document->Content();
  // Cell takes the frame first and the layer second, while LockCell below takes the layer first.
  // The bytes are copied out before the slide so there is something to compare with afterwards.
  const std::vector<uint8_t> frame1 = BlockBytes(manager, *content.Cell(1, 1));
  const std::vector<uint8_t> frame2 = BlockBytes(manager, *content.Cell(2, 1));
  const std::vector<uint8_t> untouched = BlockBytes(manager, *content.Cell(0, 0));
  RefPtr<RefObject> params = SlideRecord(-1);
  ASSERT_EQ(Run(*document, kDocOpSlideLayers, params.Get(), Select({1}, 1, {0, 1, 2})), kStatusOk);
  DocData& after = *document->Content();
  EXPECT_EQ(BlockBytes(manager, *after.Cell(0, 1)), frame1);
  EXPECT_EQ(BlockBytes(manager, *after.Cell(1, 1)), frame2);
  // An offset of -1 does not wrap round. Frame 2 has no later frame to take its cell from, so its
  // pixels become zero instead of those that left frame 0.
  RefPtr<TiledBitmap> last;
  ASSERT_EQ(after.LockCell(last, 1, 2), kStatusOk);
  EXPECT_EQ(Pixel32(*last, 5, 5), 0u);
  EXPECT_EQ(BlockBytes(manager, *after.Cell(0, 0)), untouched);
}

TEST_F(LayerExecutorsTest, CancelledOrRefusedWorkLeavesTheDocument) {
  // A cancelFrom of -1 lets the work run through, while 0 or more makes the progress sink cancel.
  // Kind 4 stands for any document that is not an animation, which these operations refuse.
  struct Case {
    const char* what;
    UINT code;
    uint32_t kind;
    int cancelFrom;
    Status expected;
  } cases[] = {
      {"delete cancelled", kDocOpDeleteLayer, kDocKindAnimation, 0, kStatusCancelled},
      {"to top cancelled", kDocOpMoveLayerToTop, kDocKindAnimation, 0, kStatusCancelled},
      {"merge cancelled", kDocOpMergeLayers, kDocKindAnimation, 1, kStatusCancelled},
      {"delete in another kind", kDocOpDeleteLayer, 4, -1, kStatusInvalidArgument},
      {"merge in another kind", kDocOpMergeLayers, 4, -1, kStatusInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageInfo info = SmallImage(3, 3, 64, 48);
    RefPtr<DocData> content(new DocData(manager));
    ASSERT_EQ(content->Create(info), kStatusOk);
    // The document is built directly instead of being opened through the frame, because each case
    // chooses its own document kind.
    RefPtr<TestDocument> document(new TestDocument(9, content, c.kind));
    const DocSnapshot before = Snapshot(*content);
    progress.cancelFrom = c.cancelFrom;
    EXPECT_EQ(Run(*document, c.code, nullptr, Select({0, 2}, 0)), c.expected);
    // The progress sink is shared by all the cases, so cancelling is switched off again before the
    // next one.
    progress.cancelFrom = -1;
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
  }
}

}  // namespace
