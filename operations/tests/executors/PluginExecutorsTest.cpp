// The colour filter, transition and selection modifier executors with the
// test server's colour filter, cross-fade and inverting modifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/base/Memory.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/params/PluginParams.h"
#include "operations/tests/filters/TestFileFilters.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "platform/com.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

// Alpha below 0x80 keeps the values positive, so interpolating them is exact at both ends.
constexpr uint32_t kRed = 0x7fff0000;
constexpr uint32_t kBlue = 0x7f0000ff;
constexpr int32_t kCopy = 1000;

// Registers the test plug-ins, loads them into a catalog and installs the plug-in executors on it.
// The helpers then build records that name a plug-in the way the catalog lists it.
class PluginExecutorsTest : public ExecutorHost {
 protected:
  // The order matters: COM is started first, the registry entries are written next, and only then
  // does the catalog load the list they form. A failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::pair<const CLSID*, const char*> classes[] = {{&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"},
                                                          {&CLSID_TestCrossFade, "PAVIX.TestCrossFadeCF"},
                                                          {&CLSID_TestInvertSelection, "PAVIX.TestInvertSelectionCF"}};
    for (const auto& [clsid, name] : classes) {
      // Each plug-in needs two entries: the class key tells COM which server file to load, and the
      // plug-in list tells the catalog that the class exists.
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    // The failing filter lives in a different server file from the other three, so it is
    // registered on its own with that file's path.
    const std::string failing = GuidText(CLSID_TestFailingFilter);
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + failing + "\\InprocServer32", "",
            BinFolder() + "/" + kTestFileFiltersFileName);
    ListPlugin("Test.Failing", failing);
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    InstallPluginExecutors(executors, catalog);
  }
  void TearDown() override {
    // The catalog is shut down while COM is still running, since COM objects must be released
    // before CoUninitialize.
    catalog.Shutdown();
    CoUninitialize();
  }

 public:
  // The case tables build their records through these.
  String Name(REFCLSID clsid, uint32_t category) {
    // The index stays at -1 when the lookup fails. The failure is recorded, and an empty name is
    // returned instead of reading an entry that does not exist.
    int32_t index = -1;
    EXPECT_EQ(catalog.FindByClsid(&index, clsid, category), kStatusOk);
    return index >= 0 ? String(catalog.entry(index)->name) : String();
  }

  // Each value set holds a colour, a code and a fill mode. The start and end sets differ in the
  // colour alone, which is also the one value marked animatable, so that is all that can change
  // from frame to frame when vary is set.
  RefPtr<FilterParams> Filter(uint32_t start, uint32_t end = 0, uint32_t vary = 0, int32_t code = kCopy) {
    RefPtr<FilterParams> params(new FilterParams);
    params->pluginName = Name(CLSID_TestColorFilter, kCategoryEffect);
    SetInts(params->startValues, {static_cast<int32_t>(start), code, kTestFill});
    SetInts(params->endValues, {static_cast<int32_t>(end), code, kTestFill});
    for (ParameterSet* set : {&params->startValues, &params->endValues}) set->values()[0].animatable = 1;
    params->vary = vary;
    return params;
  }

  // How often the test server's colour filters have applied so far.
  int Applies() const {
    // Loading a library the process already holds returns the same module, so this reads the
    // counters the running filters have written to. The total covers earlier tests too, so callers
    // compare two readings.
    HMODULE server = LoadLibraryA(ServerPath().c_str());
    EXPECT_NE(server, nullptr);
    auto getLog = server ? reinterpret_cast<TestDrawLogProc>(GetProcAddress(server, kTestDrawLogExport)) : nullptr;
    EXPECT_NE(getLog, nullptr);
    TestDrawLog log{};
    if (getLog) getLog(&log);
    // Gives back the reference taken by LoadLibraryA above, so that reading the log does not keep
    // the server loaded.
    if (server) FreeLibrary(server);
    return log.applies;
  }

  // The count is the length of the finished transition with both end frames included, so a count
  // of 5 asks for three new frames. Layers 0 and 1 take part, and new frames get a delay of 40 ms.
  RefPtr<TransitionParams> Transition(std::initializer_list<uint32_t> frames, uint32_t count, uint32_t rebuild) {
    RefPtr<TransitionParams> params(new TransitionParams);
    params->pluginName = Name(CLSID_TestCrossFade, kCategoryTransition);
    for (uint32_t f : frames) params->selection.AddFrame(f);
    params->selection.AddLayer(0);
    params->selection.AddLayer(1);
    params->frameCount = count;
    params->rebuildFrames = rebuild;
    params->delay = 40 * TimeSpan::kNsPerMillisecond;
    SetInts(params->values, {kTestFadeWorks});
    return params;
  }

 protected:


  PluginCatalog catalog;
};

TEST_F(PluginExecutorsTest, AFilterChangesTheSelectedCellsAndUndoesExactly) {
  for (uint32_t format : {8u, 9u}) {
    for (bool floating : {false, true}) {
      SCOPED_TRACE(std::to_string(format) + (floating ? " floating" : ""));
      TestDocument* document = OpenPatterned(format);
      if (floating) Float(*document);
      RefPtr<DocData> content = document->Content();
      const DocSnapshot before = Snapshot(*content);
      // Frame 1 is not among the selected frames 0 and 2, so its cell must come through byte for
      // byte.
      const std::vector<uint8_t> untouched = BlockBytes(manager, *content->Cell(1, 0));
      RefPtr<FilterParams> params = Filter(kRed);
      ASSERT_EQ(Run(*document, kDocOpApplyFilter, params.Get(), Select({0, 2}, 0, {0, 2})), kStatusOk);
      content = document->Content();
      // Applying a filter ends the floating state, also in the runs that began with floating
      // pixels.
      EXPECT_FALSE(content->Selection().IsFloating());
      if (!floating) ExpectProgressRises();
      // The exact 32-bit colour is compared in format 8 only. Format 9 is covered by the untouched
      // cell and the undo and redo check.
      if (format == 8) {
        for (int32_t layer : {0, 2}) {
          for (int64_t f : {0, 2}) EXPECT_EQ(PixelAt(*content, layer, f, 63, 47), kRed);
        }
      }
      EXPECT_TRUE(BlockBytes(manager, *content->Cell(1, 0)) == untouched);
      ExpectUndoRedo(*document, before, Snapshot(*content));
      frame.Close(document);
    }
  }
}

TEST_F(PluginExecutorsTest, AFilterInsideASelectionKeepsEveryTileOutsideIt) {
  TestDocument* document = frame.Open(manager, 1, SmallImage(1, 1, 300, 200));
  RefPtr<DocData> content = document->Content();
  // Random pixels make a stray write outside the selection very likely to show, which a flat
  // colour could hide.
  PaintRandom(manager, *content->Cell(0, 0), 5);
  SelectRect(*content, {140, 90, 150, 100});
  const std::vector<uint8_t> beforeBytes = BlockBytes(manager, *content->Cell(0, 0));
  RefPtr<TiledBitmap> old;
  // Keeps the old cell within reach, so that single pixels can be compared after the filter has
  // run.
  ASSERT_EQ(content->LockCell(old, 0, 0), kStatusOk);
  RefPtr<FilterParams> params = Filter(kBlue);
  ASSERT_EQ(Run(*document, kDocOpApplyFilter, params.Get(), Select({0}, 0, {0})), kStatusOk);
  content = document->Content();
  // The selection covers x from 140 up to but not including 150. Besides two image corners, the
  // points sit directly outside its left and right edges: 139 and 150 must keep their old colour,
  // while 145 turns blue.
  for (POINT p : {POINT{0, 0}, POINT{299, 199}, POINT{139, 95}, POINT{150, 95}}) {
    EXPECT_EQ(PixelAt(*content, 0, 0, p.x, p.y), Pixel32(*old, p.x, p.y)) << p.x << "," << p.y;
  }
  EXPECT_EQ(PixelAt(*content, 0, 0, 145, 95), kBlue);
  // The block lay at the selection's corner and bounds were the selection's.
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 1u);
  // The old cell is let go before the undo, so the test no longer holds it while the document is
  // put back.
  old.Set(nullptr);
  ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, 1), kStatusOk);
  content = document->Content();
  EXPECT_TRUE(BlockBytes(manager, *content->Cell(0, 0)) == beforeBytes);
}

// Only the filtered cell is new: the others stay shared with the step, and the undo copies nothing.
TEST_F(PluginExecutorsTest, AFilterOnOneFrameOfAHundredAddsThatCellAlone) {
  TestDocument* document = OpenPatterned(8, 1, 100, 256, 256);
  RefPtr<DocData> content = document->Content();
  // Measures what one cell costs. The probe is a copy that shares its cells, and detaching one of
  // them allocates just that cell. The probe is gone before the real measurement starts.
  int64_t cell = GetAllocatedBytes();
  {
    RefPtr<DocData> probe(new DocData(manager));
    ASSERT_EQ(content->CopyTo(*probe, false), kStatusOk);
    const int64_t copied = GetAllocatedBytes();
    ASSERT_EQ(probe->DetachCell(0, 5, true), kStatusOk);
    cell = GetAllocatedBytes() - copied;
  }
  // A cost of zero would make the limits below meaningless.
  ASSERT_GT(cell, 0);
  const int64_t before = GetAllocatedBytes();
  RefPtr<FilterParams> params = Filter(kRed);
  ASSERT_EQ(Run(*document, kDocOpApplyFilter, params.Get(), Select({0}, 0, {5})), kStatusOk);
  // The task, the record and this content pointer could keep memory alive by themselves. They are
  // dropped so that the figure covers what the document and its undo step hold.
  task.Set(nullptr);
  params.Set(nullptr);
  content.Set(nullptr);
  const int64_t afterCommit = GetAllocatedBytes();
  // The growth must lie between 0.9 and 1.5 cells. A filter that copied a second cell would add
  // about two and fail, and one that kept no old cell for the undo would fall below the lower
  // limit.
  EXPECT_GE(afterCommit - before, cell * 9 / 10);
  EXPECT_LT(afterCommit - before, cell * 3 / 2);
  ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, 1), kStatusOk);
  // Undo swaps cells that already exist, so memory may shift by less than half a cell in either
  // direction.
  EXPECT_LT(std::llabs(GetAllocatedBytes() - afterCommit), cell / 2);
}

TEST_F(PluginExecutorsTest, VaryMovesFromTheStartValuesToTheEndValues) {
  struct Case {
    std::initializer_list<uint32_t> frames;
    uint32_t vary;
    uint32_t first;
    uint32_t last;
  } cases[] = {
      // One frame has nowhere to vary to: the start values.
      {{1}, 1, kRed, kRed},
      {{0, 2}, 1, kRed, kBlue},
      {{0, 2}, 0, kRed, kRed},
  };
  for (const Case& c : cases) {
    TestDocument* document = OpenPatterned(8);
    RefPtr<DocData> content = document->Content();
    RefPtr<FilterParams> params = Filter(kRed, kBlue, c.vary);
    ASSERT_EQ(Run(*document, kDocOpApplyFilter, params.Get(), Select({1}, 1, c.frames)), kStatusOk);
    content = document->Content();
    // The first and last listed frames are read, as these are the two that must match the start
    // and end colours exactly. With a single frame both reads hit the same cell.
    EXPECT_EQ(PixelAt(*content, 1, *c.frames.begin(), 5, 5), c.first);
    EXPECT_EQ(PixelAt(*content, 1, *(c.frames.end() - 1), 5, 5), c.last);
    frame.Close(document);
  }
}

TEST_F(PluginExecutorsTest, FailuresAndCancelsCommitNothing) {
  // The builders are plain function pointers and cannot capture the fixture, so it is passed in as
  // an argument. This is also why the helpers they call are public.
  struct Case {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)(PluginExecutorsTest&);
    int cancelFrom;
    Status expected;
    // The colour filter's Apply calls, when they are counted.
    int applies = -1;
  } cases[] = {
      {"filter that fails", kDocOpApplyFilter,
       [](PluginExecutorsTest& t) {
         RefPtr<FilterParams> p = t.Filter(kRed);
         p->pluginName = t.Name(CLSID_TestFailingFilter, kCategoryEffect);
         // These values were made for the colour filter, so they are cleared once the record names
         // another plug-in.
         p->startValues.Clear();
         return RefPtr<RefObject>(p.Get());
       },
       -1, kStatusFailed},
      // Its block is committed into the working copy before the failure: the
      // loop stops there and nothing reaches the document.
      {"filter that fails after committing", kDocOpApplyFilter,
       [](PluginExecutorsTest& t) {
         RefPtr<FilterParams> p = t.Filter(kRed);
         // Replaces the fill mode, the third value, with the one that makes the test filter fill
         // its block and then report failure.
         p->startValues.values()[2].i.value = kTestFillThenFail;
         return RefPtr<RefObject>(p.Get());
       },
       -1, kStatusFailed, 1},
      {"unknown filter", kDocOpApplyFilter,
       [](PluginExecutorsTest& t) {
         RefPtr<FilterParams> p = t.Filter(kRed);
         p->pluginName = "PAVIX.NoSuchFilter";
         return RefPtr<RefObject>(p.Get());
       },
       -1, kStatusFailed},
      {"filter cancelled", kDocOpApplyFilter, [](PluginExecutorsTest& t) { return RefPtr<RefObject>(t.Filter(kRed).Get()); },
       1, kStatusFailed},
      {"transition of one frame to make", kDocOpTransition,
       [](PluginExecutorsTest& t) { return RefPtr<RefObject>(t.Transition({0, 2}, 1, 1).Get()); }, -1,
       kStatusInvalidArgument},
      {"transition beyond the frames", kDocOpTransition,
       [](PluginExecutorsTest& t) { return RefPtr<RefObject>(t.Transition({0, 3}, 2, 0).Get()); }, -1,
       kStatusInvalidArgument},
      {"transition cancelled", kDocOpTransition,
       [](PluginExecutorsTest& t) { return RefPtr<RefObject>(t.Transition({0, 2}, 5, 1).Get()); }, 2,
       kStatusCancelled},
      {"modifier without a selection", kDocOpModifySelection,
       [](PluginExecutorsTest& t) {
         RefPtr<ModifySelectionParams> p(new ModifySelectionParams);
         p->pluginName = t.Name(CLSID_TestInvertSelection, kCategorySelectionFilter);
         return RefPtr<RefObject>(p.Get());
       },
       -1, kStatusFailed},
  };
  // A cancelled filter is expected to return kStatusFailed, but a cancelled transition
  // kStatusCancelled. The refused transitions ask for one frame, fewer than the two ends, or name
  // frame 3 in a document whose frames are 0 to 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<RefObject> params = c.record(*this);
    progress.cancelFrom = c.cancelFrom;
    const int appliesBefore = Applies();
    // Two frames are selected, so a filter has two cells to visit. The single Apply expected of
    // the fill-then-fail case therefore shows that the second cell was never reached.
    EXPECT_EQ(Run(*document, c.code, params.Get(), Select({0}, 0, {0, 1})), c.expected);
    if (c.applies >= 0) {
      EXPECT_EQ(Applies() - appliesBefore, c.applies);
    }
    progress.cancelFrom = -1;
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    // No undo step may remain, since a failed operation has nothing to take back.
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    frame.Close(document);
  }
}

TEST_F(PluginExecutorsTest, ATransitionBuildsItsFramesBetweenTheEnds) {
  // The document starts with three frames. Those between the ends are deleted and count - 2 are
  // inserted: ends 0 and 1 with count 5 give 3 + 3 = 6, ends 0 and 2 with count 4 give 3 - 1 + 2 =
  // 4, and with count 2 give 3 - 1 = 2.
  struct Case {
    std::initializer_list<uint32_t> frames;
    uint32_t count;
    int64_t framesAfter;
  } cases[] = {
      // Adjacent ends: nothing deleted, three frames inserted.
      {{0, 1}, 5, 6},
      // The frame between the ends makes way.
      {{0, 2}, 4, 4},
      {{0, 2}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TestDocument* document = OpenPatterned(8);
    RefPtr<DocData> content = document->Content();
    const DocSnapshot before = Snapshot(*content);
    const uint32_t firstPixel = PixelAt(*content, 0, 0, 3, 3);
    RefPtr<TransitionParams> params = Transition(c.frames, c.count, 1);
    // The selection passed here names frame 0 alone. The transition takes its range from the
    // record instead.
    ASSERT_EQ(Run(*document, kDocOpTransition, params.Get(), Select({0}, 0, {0}, 0)), kStatusOk);
    content = document->Content();
    ASSERT_EQ(content->FrameCount(), c.framesAfter);
    // Visits just the frames between the ends, which carry the record's delay. With a count of 2
    // there are none and the loop does nothing.
    for (int64_t f = 1; f + 1 < c.count; ++f) {
      const int64_t delay = content->Frame(f).delay.nanoseconds;
      EXPECT_EQ(delay, 40 * TimeSpan::kNsPerMillisecond) << f;
    }
    // The record's range is the caller's, untouched.
    EXPECT_EQ(params->selection.Frames().Count(), static_cast<int32_t>(c.frames.size()));
    // The selection afterwards spans the whole transition, ends included.
    EXPECT_EQ(task->after.Frames().Count(), static_cast<int32_t>(c.count));
    EXPECT_EQ(PixelAt(*content, 0, 0, 3, 3), firstPixel);
    ExpectUndoRedo(*document, before, Snapshot(*content));
    frame.Close(document);
  }
}

TEST_F(PluginExecutorsTest, AModifierInvertsTheSelectionAndUndoesExactly) {
  TestDocument* document = OpenPatterned(8);
  RefPtr<DocData> content = document->Content();
  // One point inside this square and one outside it are checked below, because a modifier that
  // merely cleared or filled the selection would pass on one of them.
  SelectRect(*content, {0, 0, 10, 10});
  const DocSnapshot before = Snapshot(*content);
  RefPtr<ModifySelectionParams> params(new ModifySelectionParams);
  params->pluginName = Name(CLSID_TestInvertSelection, kCategorySelectionFilter);
  ASSERT_EQ(Run(*document, kDocOpModifySelection, params.Get(), Select({0}, 0, {0})), kStatusOk);
  content = document->Content();
  EXPECT_EQ(content->Selection().IsPointSelected(5, 5), 0);
  EXPECT_EQ(content->Selection().IsPointSelected(30, 30), 1);
  // The last report must be exactly 1, so the progress display ends full.
  EXPECT_EQ(progress.fractions.back(), 1.0f);
  ExpectUndoRedo(*document, before, Snapshot(*content));
}

}  // namespace
