/*
 * Runs the selection operations through their executors on small patterned documents and checks
 * the document content they leave. A test opens a document, puts its selection into a starting
 * state, passes Run an operation code with a parameter record or a bare flag, and then compares
 * snapshots or cell bytes from before and after. The parameter records are held by RefPtr but
 * handed to Run as raw pointers, so the RefPtr has to stay in scope until Run returns. Documents
 * are opened fresh for each case, so no undo state or stored selection carries over from one to
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "operations/executors/SelectionExecutors.h"
#include "operations/params/SelectionParams.h"
#include "operations/tests/helpers/ExecutorHost.h"

namespace {

class SelectionExecutorsTest : public ExecutorHost {
 protected:
  void SetUp() override { InstallSelectionExecutors(executors); }

  // Appends a fully selected surface under the given name. It copies the descriptor of the
  // document's own selection, so the stored one has the same geometry, and passing the current
  // count as the index puts it at the end.
  void Store(TestDocument& document, const char* name) {
    BitmapSurface surface(manager);
    surface.SetBufferDescriptor(document.Content()->Selection().Geometry().descriptor);
    ASSERT_EQ(surface.SelectAll(), kStatusOk);
    surface.SetName(name);
    ASSERT_EQ(document.Content()->AddStoredSelection(surface, document.Content()->StoredSelectionCount()), kStatusOk);
  }
};

RefPtr<RefObject> SaveRecord(const std::string& name) {
  auto* params = new SaveSelectionParams;
  params->name = name.c_str();
  return RefPtr<RefObject>(params);
}

RefPtr<RefObject> LoadRecord(const char* name) {
  auto* params = new LoadSelectionParams;
  params->name = name;
  return RefPtr<RefObject>(params);
}

// Float flag 1 lifts the pixels; the matrix is built by the setter given.
RefPtr<RefObject> TransformRecord(double x, double y, void (*set)(Matrix2D&)) {
  auto* params = new SelTransformParams;
  params->floatFlag = 1;
  params->state.target = {x, y};
  if (set) set(params->state.transform);
  return RefPtr<RefObject>(params);
}

// The selection state a case starts from: as opened, everything selected, or pixels already lifted
// by Float.
enum class Start { kNone, kSelected, kFloating };

TEST_F(SelectionExecutorsTest, EveryOperationUndoesAndRedoesExactly) {
  // A case with a record function gets a new record for each run, since the table holds the
  // function and not the object. A case with nullptr there passes its flag in place of the record.
  const struct {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)();
    uintptr_t flag;
    Start start;
  } cases[] = {
      {"select all", kDocOpSelectAll, nullptr, 0, Start::kNone},
      {"select all floating", kDocOpSelectAll, nullptr, 0, Start::kFloating},
      {"deselect", kDocOpDeselect, nullptr, 0, Start::kFloating},
      {"deselect every frame", kDocOpDeselect, nullptr, 1, Start::kFloating},
      {"invert", kDocOpInvertSelection, nullptr, 0, Start::kSelected},
      {"feather floating", kDocOpFeatherSelection, nullptr, 0, Start::kFloating},
      {"float", kDocOpFloatSelection, nullptr, 0, Start::kSelected},
      {"defloat", kDocOpDefloatSelection, nullptr, 0, Start::kFloating},
      {"save", kDocOpSaveSelection, [] { return SaveRecord("Kept"); }, 0, Start::kSelected},
      {"load", kDocOpLoadSelection, [] { return LoadRecord("Stored"); }, 0, Start::kFloating},
      {"move", kDocOpMoveSelection, [] { return TransformRecord(5, 3, nullptr); }, 0, Start::kSelected},
      {"move floating", kDocOpMoveSelection, [] { return TransformRecord(-7, 2, nullptr); }, 0, Start::kFloating},
      {"rotate", kDocOpRotateSelection,
       [] { return TransformRecord(0, 0, [](Matrix2D& m) { m.SetRotation(0.5); }); }, 0, Start::kSelected},
      {"resize floating", kDocOpResizeSelection,
       [] { return TransformRecord(2, 2, [](Matrix2D& m) { m.SetScale(0.5, 0.75); }); }, 0, Start::kFloating},
      {"skew", kDocOpSkewSelection,
       [] { return TransformRecord(1, 0, [](Matrix2D& m) { m.SetShear(0.25, 0); }); }, 0, Start::kSelected},
  };
  for (uint32_t format : {8u, 9u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format));
      TestDocument* document = OpenPatterned(format);
      // Stored in every case and ahead of the first snapshot, so "load" finds its name and the
      // extra entry never counts as a change made by the operation.
      Store(*document, "Stored");
      if (c.start == Start::kSelected) {
        ASSERT_EQ(document->Content()->Selection().SelectAll(), kStatusOk);
      }
      if (c.start == Start::kFloating) Float(*document);
      // Taken after the starting state is set up, so undo has to bring back the selected or
      // floating state and not the document as it was opened.
      const DocSnapshot before = Snapshot(*document->Content());
      RefPtr<RefObject> params = c.record ? c.record() : RefPtr<RefObject>();
      // The flag travels as the pointer value itself: 1 becomes address 1, which is a number to
      // the executor and must not be followed.
      RefObject* argument = c.record ? params.Get() : reinterpret_cast<RefObject*>(c.flag);
      ASSERT_EQ(Run(*document, c.code, argument, Select({1}, 1)), kStatusOk);
      const DocSnapshot after = Snapshot(*document->Content());
      // An operation that did nothing would pass the undo and redo check below without effort, so
      // a difference is required first.
      EXPECT_FALSE(after == before);
      if (c.start != Start::kFloating) ExpectProgressRises();
      ExpectUndoRedo(*document, before, after);
      frame.Close(document);
    }
  }
}

TEST_F(SelectionExecutorsTest, ATargetThatIsNotANumberChangesNothing) {
  for (UINT code : {kDocOpMoveSelection, kDocOpResizeSelection, kDocOpSkewSelection}) {
    TestDocument* document = OpenPatterned(8);
    ASSERT_EQ(document->Content()->Selection().SelectAll(), kStatusOk);
    const DocSnapshot before = Snapshot(*document->Content());
    // Only x is not a number; y is a plain 1 and the matrix stays as constructed, so the target
    // alone has to cause the refusal.
    RefPtr<RefObject> params = TransformRecord(std::nan(""), 1, nullptr);
    EXPECT_EQ(Run(*document, code, params.Get(), Select({1}, 1)), kStatusInvalidArgument);
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    frame.Close(document);
  }
}

TEST_F(SelectionExecutorsTest, FloatingPixelsOfAVanishedLayerGoToTheLastLayer) {
  TestDocument* document = OpenPatterned(8);
  Float(*document);
  // Index 7 lies past the last layer, which is 2 here. The run below selects layer 0, and that
  // cell must keep its bytes, so the pixels may not simply fall to the selected layer.
  document->Content()->Selection().Geometry().sourceLayer = 7;
  const std::vector<uint8_t> last = BlockBytes(manager, *document->Content()->Cell(0, 2));
  const std::vector<uint8_t> other = BlockBytes(manager, *document->Content()->Cell(0, 0));
  ASSERT_EQ(Run(*document, kDocOpDefloatSelection, nullptr, Select({0}, 0)), kStatusOk);
  DocData& content = *document->Content();
  EXPECT_FALSE(content.Selection().IsFloating());
  EXPECT_NE(BlockBytes(manager, *content.Cell(0, 2)), last);
  EXPECT_EQ(BlockBytes(manager, *content.Cell(0, 0)), other);
}

TEST_F(SelectionExecutorsTest, DeselectingIntoEveryFramePastesEachSelectedFrame) {
  TestDocument* document = OpenPatterned(8);
  Float(*document);
  DocData& content = *document->Content();
  const std::vector<uint8_t> frame2 = BlockBytes(manager, *content.Cell(2, 1));
  const std::vector<uint8_t> frame1 = BlockBytes(manager, *content.Cell(1, 1));
  // Flag 1 asks for every selected frame. Frames 0 and 2 are selected on layer 1, so frame 2 must
  // change while frame 1, between them, stays as it was.
  ASSERT_EQ(Run(*document, kDocOpDeselect, reinterpret_cast<RefObject*>(1), Select({1}, 1, {0, 2})), kStatusOk);
  // Fetched again after the run, so the checks do not rest on the reference taken before it.
  DocData& after = *document->Content();
  EXPECT_FALSE(after.Selection().IsFloating());
  EXPECT_NE(BlockBytes(manager, *after.Cell(2, 1)), frame2);
  EXPECT_EQ(BlockBytes(manager, *after.Cell(1, 1)), frame1);
}

TEST_F(SelectionExecutorsTest, StoredSelectionsByName) {
  TestDocument* document = OpenPatterned(8);
  ASSERT_EQ(document->Content()->Selection().SelectAll(), kStatusOk);
  // Longer than a stored name can be: of the 70 characters the first 63 are kept. Saving twice
  // under this name gives two entries with the same cut name; the second neither replaces the
  // first nor is refused.
  const std::string name(70, 's');
  RefPtr<RefObject> save = SaveRecord(name);
  ASSERT_EQ(Run(*document, kDocOpSaveSelection, save.Get(), Select({0}, 0)), kStatusOk);
  ASSERT_EQ(Run(*document, kDocOpSaveSelection, save.Get(), Select({0}, 0)), kStatusOk);
  DocData& content = *document->Content();
  ASSERT_EQ(content.StoredSelectionCount(), 2);
  EXPECT_EQ(std::string(content.StoredSelection(0).Name()), name.substr(0, 63));
  EXPECT_EQ(std::string(content.StoredSelection(1).Name()), name.substr(0, 63));

  RefPtr<RefObject> missing = LoadRecord("Missing");
  EXPECT_EQ(Run(*document, kDocOpLoadSelection, missing.Get(), Select({0}, 0)), kStatusFailed);
  // With the selection gone, the save that worked twice above must now fail, since there is
  // nothing to store.
  ASSERT_EQ(Run(*document, kDocOpDeselect, nullptr, Select({0}, 0)), kStatusOk);
  EXPECT_EQ(Run(*document, kDocOpSaveSelection, save.Get(), Select({0}, 0)), kStatusFailed);
}

}  // namespace
