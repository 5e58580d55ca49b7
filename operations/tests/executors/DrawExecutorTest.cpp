// The draw operation with the test server's polygon tool filling its
// rectangle through the colour filter, on fresh instances of a tool set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "operations/base/FreshPlugin.h"
#include "operations/executors/DrawExecutor.h"
#include "operations/progress/ProgressOwner.h"
#include "operations/tests/filters/TestFileFilters.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "platform/com.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/surface/DrawOpParams.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

// Opaque ink, written as alpha, red, green, blue, which a drawn pixel has to match exactly.
constexpr uint32_t kInk = 0xff2040c0;
constexpr int32_t kCopy = 1000;
// Inside the first 64-pixel tile; the tool counts rows from the bottom.
constexpr RECT kShape = {10, 6, 30, 20};

// The cell's row (from the top) of a tool's row.
int32_t CellRow(const DocData& content, int32_t toolRow) {
  // In a 48-row cell tool row 12, inside the shape, is cell row 48 - 1 - 12 = 35, and tool row 30,
  // outside it, is cell row 17.
  return static_cast<int32_t>(content.Info().height) - 1 - toolRow;
}

// The task's overall fraction after every report, which the frame's step makes.
class FractionOwner : public ProgressOwner {
 public:
  // The base is called first so that the fraction read afterwards already includes this report.
  // The base's status is passed on unchanged, as it may carry a cancel.
  Status ReportProgress(float fraction) override {
    const Status status = ProgressOwner::ReportProgress(fraction);
    if (RefPtr<ProgressTask> task = Channels().GetCurrentTask(0)) fractions.push_back(task->GetFraction());
    return status;
  }
  std::vector<float> fractions;
};

// Every report gets past the throttle.
uint32_t SteppingClock() {
  // Each call moves the clock one whole throttle interval ahead, so the results do not depend on
  // how fast the test runs.
  static uint32_t now = 0;
  return now += ProgressTask::kThrottleMs;
}

class DrawExecutorTest : public ExecutorHost {
 protected:
  void SetUp() override {
    // COM has to be ready before the plug-ins are created, and TearDown closes it again after the
    // catalog has shut down.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::pair<const CLSID*, const char*> classes[] = {{&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"},
                                                          {&CLSID_TestPolygonTool, "PAVIX.TestPolygonToolCF"},
                                                          {&CLSID_TestBrush, "PAVIX.TestBrushCF"}};
    for (const auto& [clsid, name] : classes) {
      // Each class needs two entries: the path of its server under CLSID, from which COM loads it,
      // and its place in the plug-in list that the catalog reads.
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    // The failing filter lives in a separate module, so it is registered with its own path next to
    // the test binaries.
    const std::string failing = GuidText(CLSID_TestFailingFilter);
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + failing + "\\InprocServer32", "",
            BinFolder() + "/" + kTestFileFiltersFileName);
    ListPlugin("Test.Failing", failing);
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    InstallDrawExecutor(executors);
  }
  void TearDown() override {
    // The catalog goes first because the plug-in objects it holds must be released while COM is
    // still initialised.
    catalog.Shutdown();
    CoUninitialize();
  }

  int32_t IndexOf(REFCLSID clsid, uint32_t category) {
    int32_t index = -1;
    EXPECT_EQ(catalog.FindByClsid(&index, clsid, category), kStatusOk);
    return index;
  }

  // The kept instance of the entry, loaded with the values.
  template <class Interface>
  void Keep(PluginRef<Interface>& holder, int32_t index, REFIID iid, std::initializer_list<int32_t> numbers) {
    Interface* p = nullptr;
    ASSERT_EQ(catalog.entry(index)->instance->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
    // The holder takes over the reference that QueryInterface added, so nothing is released here.
    // The interface type and iid must name the same interface, as the pointer is written through
    // void**.
    holder.Adopt(p);
    ParameterSet values;
    // An empty list is allowed: the brush and the failing filter get an empty parameter set.
    SetInts(values, numbers);
    ASSERT_EQ(SetValues(*p, values), S_OK);
  }

  // The tool filling kShape with the ink, as the surface hands it over:
  // the choice captured and fresh instances made.
  RefPtr<DrawOpParams> Drawing(uint32_t autoSelect = 0, bool failingFill = false) {
    RefPtr<ToolSet> tools(new ToolSet);
    tools->tool = IndexOf(CLSID_TestPolygonTool, kCategoryTool);
    tools->toolMode = tools->toolCategory = kCategoryTool;
    tools->brush = IndexOf(CLSID_TestBrush, 0x10);
    // The failing filter is looked up among the effects and the colour filter among the fills,
    // since an entry is found only under a category it belongs to.
    tools->fillFilter = failingFill ? IndexOf(CLSID_TestFailingFilter, kCategoryEffect)
                                    : IndexOf(CLSID_TestColorFilter, kCategoryFill);
    Keep(tools->toolInstance, tools->tool, IID_ITool, {kShape.left, kShape.top, kShape.right, kShape.bottom});
    Keep(tools->brushInstance, tools->brush, IID_IPixelFilter, {});
    if (failingFill) {
      Keep(tools->fillInstance, tools->fillFilter, IID_IColorFilter, {});
    } else {
      // The parameters are signed 32-bit numbers; the cast keeps the ink's bits although the value
      // is above the signed range.
      Keep(tools->fillInstance, tools->fillFilter, IID_IColorFilter, {static_cast<int32_t>(kInk), kCopy, kTestFill});
    }
    tools->prefs.autoSelectLastDrawn = autoSelect;
    // Comes after the Keep calls, whose values it captures, and before CreatePlugins makes the
    // fresh instances that the operation draws with.
    EXPECT_EQ(tools->CaptureParams(catalog, nullptr), kStatusOk);
    EXPECT_EQ(tools->CreatePlugins(catalog), S_OK);
    RefPtr<DrawOpParams> params(new DrawOpParams);
    params->tools = tools;
    return params;
  }

  // Counts the tiles of a cell that hold pixels. A null cell counts as 0.
  static int32_t TilesHeld(DocData& content, int32_t layer, int64_t f) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content.LockCell(cell, layer, f), kStatusOk);
    int32_t held = 0;
    for (int32_t i = 0; cell && i < cell->TileCount(); ++i) held += cell->Tile(i)->IsEmpty() ? 0 : 1;
    return held;
  }

  PluginCatalog catalog;
};

// The document keeps its content until the commit, the cells not drawn on
// stay shared, and undo and redo give both states exactly.
TEST_F(DrawExecutorTest, AShapeIsDrawnOnTheSelectedFramesAndUndoesExactly) {
  for (uint32_t format : {8u, 9u}) {
    for (bool floating : {false, true}) {
      SCOPED_TRACE(std::to_string(format) + (floating ? " floating" : ""));
      TestDocument* document = OpenPatterned(format);
      if (floating) Float(*document);
      RefPtr<DocData> content = document->Content();
      const DocSnapshot before = Snapshot(*content);
      const uint32_t outside = PixelAt(*content, 1, 0, 40, CellRow(*content, 30));
      RefPtr<DrawOpParams> params = Drawing();
      // Stops before the commit, leaving the result in the task's working copy so that it can be
      // compared with the untouched document.
      ASSERT_EQ(RunUncommitted(*document, kDocOpDrawOperation, params.Get(), Select({1}, 1, {0, 2})), kStatusOk);
      EXPECT_TRUE(Snapshot(*content) == before);
      // A cell that was drawn on has a new id in the working copy, while frame 1, which was not
      // selected, still shares the document's cell.
      for (int64_t f : {0, 2}) EXPECT_NE(task->working->Cell(f, 1)->id, content->Cell(f, 1)->id) << f;
      EXPECT_EQ(task->working->Cell(1, 1)->id, content->Cell(1, 1)->id);
      ASSERT_EQ(CommitOperation(processor, *task), kStatusOk);
      task.Set(nullptr);
      // Pixel values are compared for format 8 alone; format 9 is covered by the snapshots.
      if (format == 8) {
        for (int64_t f : {0, 2}) EXPECT_EQ(PixelAt(*content, 1, f, 20, CellRow(*content, 12)), kInk) << f;
        EXPECT_EQ(PixelAt(*content, 1, 0, 40, CellRow(*content, 30)), outside);
      }
      const DocSnapshot after = Snapshot(*content);
      // Without a real difference between the two states the undo and redo check would pass
      // without proving anything.
      EXPECT_FALSE(after == before);
      ExpectUndoRedo(*document, before, after);
      frame.Close(document);
    }
  }
}

// A drawn cell holds only the tiles drawn on, which the commit exchanges; a
// floating selection (the whole image here) gives the current frame the
// tiles of its rectangle, also when that frame is not among the drawn ones.
TEST_F(DrawExecutorTest, TheWorkingCellsHoldOnlyTheTilesThatChange) {
  struct Case {
    bool floating;
    int32_t currentFrame;
    // Tiles with pixels expected in each frame's working cell; -1 marks a cell still shared with
    // the document.
    int32_t tiles[3];
  } cases[] = {
      {false, 0, {1, -1, 1}},
      {true, 0, {8, -1, 1}},
      {true, 1, {1, 8, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floating) + " " + std::to_string(c.currentFrame));
    // At 256 by 128 the image has 4 by 2 tiles of 64 pixels, which is where the 8 comes from. The
    // shape itself fits into one tile.
    TestDocument* document = OpenPatterned(8, 2, 3, 256, 128);
    if (c.floating) Float(*document);
    RefPtr<DocData> content = document->Content();
    const DocSnapshot before = Snapshot(*content);
    RefPtr<DrawOpParams> params = Drawing();
    // In the last case frame 1 is current but not among the drawn frames 0 and 2, so its 8 tiles
    // come from the floating selection alone.
    ASSERT_EQ(RunUncommitted(*document, kDocOpDrawOperation, params.Get(), Select({1}, 1, {0, 2}, c.currentFrame)),
              kStatusOk);
    DocData& working = *task->working;
    for (int64_t f = 0; f < 3; ++f) {
      if (c.tiles[f] < 0) {
        EXPECT_EQ(working.Cell(f, 1)->id, content->Cell(f, 1)->id) << f;
      } else {
        EXPECT_EQ(TilesHeld(working, 1, f), c.tiles[f]) << f;
      }
    }
    ASSERT_EQ(CommitOperation(processor, *task), kStatusOk);
    task.Set(nullptr);
    EXPECT_EQ(PixelAt(*content, 1, 2, 20, CellRow(*content, 12)), kInk);
    ExpectUndoRedo(*document, before, Snapshot(*content));
    frame.Close(document);
  }
}

TEST_F(DrawExecutorTest, AutoSelectLastDrawnSelectsTheShapeOnce) {
  for (uint32_t autoSelect : {0u, 1u}) {
    SCOPED_TRACE(autoSelect);
    TestDocument* document = OpenPatterned(8);
    RefPtr<DocData> content = document->Content();
    const DocSnapshot before = Snapshot(*content);
    RefPtr<DrawOpParams> params = Drawing(autoSelect);
    ASSERT_EQ(Run(*document, kDocOpDrawOperation, params.Get(), Select({1}, 1, {0, 1, 2})), kStatusOk);
    BitmapSurface& selection = content->Selection();
    // HasSelection answers with an HRESULT whose value is 1 when something is selected, so it is
    // compared as a number and not tested with SUCCEEDED.
    EXPECT_EQ(selection.HasSelection(), static_cast<HRESULT>(autoSelect));
    if (autoSelect) {
      EXPECT_EQ(selection.IsPointSelected(20, CellRow(*content, 12)), 1);
      EXPECT_EQ(selection.IsPointSelected(40, CellRow(*content, 30)), 0);
    }
    for (int64_t f : {0, 1, 2}) EXPECT_EQ(PixelAt(*content, 1, f, 20, CellRow(*content, 12)), kInk) << f;
    // Three frames and perhaps a selection have changed, yet undo must bring back the state before
    // in full.
    ExpectUndoRedo(*document, before, Snapshot(*content));
    frame.Close(document);
  }
}

// One step a frame: the fraction goes up frame by frame and ends at 1.
TEST_F(DrawExecutorTest, ProgressRisesFrameByFrameToTheEnd) {
  // The clock is shared by the whole process, so it is set back to the default after the run.
  SetProgressClock(&SteppingClock);
  TestDocument* document = OpenPatterned(8);
  FractionOwner owner;
  RefPtr<DrawOpParams> params = Drawing();
  // The task is put together by hand because the progress has to go to the recording owner and not
  // to the fixture's own.
  task.Set(new DocOpTask);
  task->document.Set(document);
  task->working.Set(new DocData(manager));
  ASSERT_EQ(document->Content()->CopyTo(*task->working, false), kStatusOk);
  Select({1}, 1, {0, 1, 2}).FillIn(task->submitted);
  // Three steps, one for each selected frame, so a frame is worth a third of the whole.
  task->progress = BeginProgressTask(owner, "Drawing", 3, false);
  task->working->SetProgressOwner(&owner);
  EXPECT_EQ((*executors.Find(kDocOpDrawOperation))(*runner, *task, params.Get()), kStatusOk);
  // The task is a fixture member and outlives the local owner, so the pointer to it has to be
  // cleared before this function ends.
  task->working->SetProgressOwner(nullptr);
  SetProgressClock(nullptr);
  ASSERT_GE(owner.fractions.size(), 4u);
  for (size_t i = 1; i < owner.fractions.size(); ++i) EXPECT_GE(owner.fractions[i], owner.fractions[i - 1]) << i;
  // Each frame starts its own third.
  for (float start : {1.0f / 3, 2.0f / 3}) {
    EXPECT_TRUE(std::any_of(owner.fractions.begin(), owner.fractions.end(),
                            [start](float f) { return std::fabs(f - start) < 1e-6f; }))
        << start;
  }
  // The end is compared exactly, while the thirds above allow for rounding.
  EXPECT_EQ(owner.fractions.back(), 1.0f);
}

TEST_F(DrawExecutorTest, FailuresAndCancelsCommitNothing) {
  struct Case {
    const char* what;
    bool failingFill;
    bool withTools;
    // Number of the first report that answers with a cancel, counted from 0; -1 never cancels.
    int cancelFrom;
    Status expected;
  } cases[] = {
      {"fill filter fails", true, true, -1, kStatusSourceFailed},
      {"no tool set", false, false, -1, kStatusFailed},
      // The second frame's report answers the cancel.
      {"cancelled", false, true, 1, kStatusCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<DrawOpParams> params = Drawing(0, c.failingFill);
    // Drops the tool set from otherwise complete parameters, so its absence is the one cause of
    // the failure.
    if (!c.withTools) params->tools = nullptr;
    progress.cancelFrom = c.cancelFrom;
    EXPECT_EQ(Run(*document, kDocOpDrawOperation, params.Get(), Select({1}, 1, {0, 1, 2})), c.expected);
    // Set back at once so that the cancel does not reach the next case.
    progress.cancelFrom = -1;
    // In the cancelled case the first frame may already be drawn in the working copy; the document
    // must still be as it was, with no undo step.
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    frame.Close(document);
  }
}

}  // namespace
