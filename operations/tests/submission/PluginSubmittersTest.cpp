// The filter, transition and selection-modifier commands against the test
// plug-in server's colour filter and cross-fade: the lookup, the texts named
// after the plug-in and the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/commands/DrawSubmission.h"
#include "operations/params/FrameParams.h"
#include "operations/params/PluginParams.h"
#include "operations/tests/helpers/OperationHost.h"
#include "platform/com.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

struct Seen {
  UINT code;
  RefPtr<RefObject> record;
  std::string text;
  std::string undoName;
  uint32_t steps;
};

class PluginSubmittersTest : public OperationHost {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    OperationHost::SetUp();
    ServeAndList({{&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"},
                  {&CLSID_TestCrossFade, "PAVIX.TestCrossFadeCF"},
                  {&CLSID_TestExport, "PAVIX.TestExportCF"}});
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    frame.catalog = &catalog;
    for (UINT code : {2327u, 2328u, 2329u, 2330u, 2344u}) {
      queue->Executors().Set(code, [this, code](DocOpThread&, DocOpTask& task, RefObject* params) {
        seen.push_back({code, RefPtr<RefObject>(params), task.name.c_str(), task.undoName.c_str(),
                        task.progress->GetStepCount()});
        return kStatusOk;
      });
    }
    Open(1);
  }
  void TearDown() override {
    OperationHost::TearDown();
    seen.clear();
    catalog.Shutdown();
    CoUninitialize();
  }

  PluginCatalog catalog;
  std::vector<Seen> seen;
};

TEST_F(PluginSubmittersTest, AFilterIsRecordedLookedUpAndNamedAfterItself) {
  const String name = "PAVIX.TestColorFilterCF";
  ParameterSet start;
  ParameterSet end;
  SetInts(start, {1, 2, 3});
  SetInts(end, {4, 5, 6});
  FrameLayerSelection frames;
  frames.AddFrame(0);
  frames.AddFrame(1);
  ASSERT_EQ(ApplyFilter(processor, 1, &name, 1, &start, &end, &frames, nullptr), kStatusOk);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 2328u);
  EXPECT_EQ(seen[0].text, "Test Color");
  EXPECT_EQ(seen[0].undoName, "Test Color");
  auto* record = dynamic_cast<FilterParams*>(seen[0].record.Get());
  ASSERT_NE(record, nullptr);
  // Deep copies: the caller's sets may go at once.
  EXPECT_NE(record->startValues.values(), start.values());
  EXPECT_EQ(record->endValues.values()[2].i.value, 6);
  EXPECT_EQ(record->vary, 1u);

  // One frame cannot vary; a filter that is not there is still remembered, and its lookup's status returned.
  FrameLayerSelection one;
  one.AddFrame(0);
  const String missing = "PAVIX.NoSuchFilter";
  EXPECT_NE(ApplyFilter(processor, 1, &missing, 1, &start, &end, &one, nullptr), kStatusOk);
  ASSERT_EQ(frame.recentFilters.size(), 2u);
  EXPECT_EQ(frame.recentFilters[0], (std::pair<std::string, uint32_t>{"PAVIX.TestColorFilterCF", 1}));
  EXPECT_EQ(frame.recentFilters[1], (std::pair<std::string, uint32_t>{"PAVIX.NoSuchFilter", 0}));
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PluginSubmittersTest, ATransitionTakesItsValuesTheContentAndTheDelay) {
  FrameLayerSelection frames;
  frames.AddFrameRange(0, 2);
  frames.AddLayer(0);
  ParameterSet values;
  SetInts(values, {kTestFadeWorks});
  // The content at submission, which the commit replaces afterwards.
  RefPtr<DocData> submitted = frame.documents[0]->Content();
  ASSERT_EQ(ApplyTransition(processor, 1, "PAVIX.TestCrossFadeCF", &frames, values.values(), values.count(), 1, 5,
                            0x1'0000'0002),
            kStatusOk);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Creating Test Fade Transition");
  EXPECT_EQ(seen[0].undoName, "Test Fade Transition");
  auto* record = dynamic_cast<TransitionParams*>(seen[0].record.Get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->delay, 0x1'0000'0002);
  EXPECT_EQ(record->frameCount, 5u);
  EXPECT_EQ(record->rebuildFrames, 1u);
  EXPECT_EQ(record->values.count(), 1);
  EXPECT_EQ(record->content.Get(), submitted.Get());
  EXPECT_EQ(std::string(record->pluginName.c_str()), "PAVIX.TestCrossFadeCF");
  // A transition looked up among the filters is not found.
  EXPECT_NE(ApplyTransition(processor, 1, "PAVIX.TestColorFilterCF", &frames, nullptr, 0, 0, 3, 0), kStatusOk);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PluginSubmittersTest, ModifySelectionTakesTwoSteps) {
  const String name = "PAVIX.TestInvertSelectionCF";
  ParameterSet values;
  SetInts(values, {7});
  ASSERT_EQ(ModifySelection(processor, 1, &name, &values, nullptr), kStatusOk);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Modifying selection");
  EXPECT_EQ(seen[0].steps, 2u);
  auto* record = dynamic_cast<ModifySelectionParams*>(seen[0].record.Get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->values.values()[0].i.value, 7);
}

// The draw surface's record goes as it is: its frames and layers, one step
// per frame, named by its undo name; only pictures are drawn on.
TEST_F(PluginSubmittersTest, ADrawingIsSubmittedWithItsFramesAndName) {
  RefPtr<DrawOpParams> params(new DrawOpParams);
  params->tools.Set(new ToolSet);
  params->undoName = "Test Polygon on multiple frames";
  for (uint32_t f : {0u, 2u}) params->selection.AddFrame(f);
  params->selection.AddLayer(1);
  ASSERT_EQ(SubmitDrawOperation(*submitter, *frame.documents[0], params), kStatusOk);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 2330u);
  EXPECT_EQ(seen[0].record.Get(), params.Get());
  EXPECT_EQ(seen[0].text, "Test Polygon on multiple frames");
  EXPECT_EQ(seen[0].undoName, "Test Polygon on multiple frames");
  EXPECT_EQ(seen[0].steps, 2u);

  RefPtr<TestDocument> other(new TestDocument(7, frame.documents[0]->Content(), 3));
  EXPECT_EQ(SubmitDrawOperation(*submitter, *other, params), kStatusInvalidArgument);
  params->tools = nullptr;
  EXPECT_EQ(SubmitDrawOperation(*submitter, *frame.documents[0], params), kStatusInvalidArgument);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PluginSubmittersTest, FrameExportTakesTheFiltersValuesAndRefusesANameTooLong) {
  int32_t exporter = -1;
  ASSERT_EQ(catalog.FindByName(&exporter, "PAVIX.TestExportCF", kCategoryExport), kStatusOk);
  // The values the catalogue holds for it, as a save would have left them.
  SetInts(catalog.entry(exporter)->StartParams, {42});
  FrameLayerSelection frames;
  frames.AddFrameRange(0, 2);
  ExportFramesRecord choice{};
  choice.filterIndex = exporter;
  for (size_t length : {size_t{259}, size_t{5}}) {
    std::fill(std::begin(choice.baseName), std::end(choice.baseName), WCHAR{});
    std::fill(choice.baseName, choice.baseName + length, WCHAR{'b'});
    ASSERT_EQ(ExportFrames(processor, 1, &choice, &frames), kStatusOk) << length;
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, "Exporting frames");
  EXPECT_EQ(seen[1].steps, 3u);
  auto* record = dynamic_cast<ExportFramesParams*>(seen[1].record.Get());
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->baseName, "bbbbb");
  EXPECT_EQ(record->filterIndex, exporter);
  EXPECT_EQ(record->filterSettings.values()[0].i.value, 42);
  EXPECT_EQ(std::string(dynamic_cast<ExportFramesParams*>(seen[0].record.Get())->baseName).size(), 259u);

  // The row passes no result, so a refusal shows as nothing submitted:
  // 259 characters of two bytes each do not fit the 259 bytes of the record,
  // and an export filter that is not there has no values.
  std::fill(choice.baseName, choice.baseName + 259, WCHAR{0xe9});
  ExportFrames(processor, 1, &choice, &frames);
  choice.baseName[0] = 'b';
  choice.baseName[1] = 0;
  choice.filterIndex = 9999;
  ExportFrames(processor, 1, &choice, &frames);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
