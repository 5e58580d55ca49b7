/*
 * Checks that long document edits report their progress as fractions to the owner set on the
 * document, and that they stop once the owner answers cancelled. One table of edits feeds two
 * tests: the first compares the full run of fractions, the second cancels at the first and at the
 * last report. The remaining tests cover who gets told: a copy has no owner, and a selection
 * surface passes reports on only while it is bound to a document.
 */
#include "imaging/document/DocData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "imaging/tests/helpers/DocTestHelpers.h"

namespace {

// Records every report; answers cancelled from the report numbered cancelAt on.
class RecordingOwner : public ProgressReporter {
 public:
  Status ReportProgress(float fraction) override {
    // Recorded before the count is compared, so the cancelled report is itself in the list: with
    // cancelAt 1, the first report is refused and the size is 1.
    fractions.push_back(fraction);
    return fractions.size() >= cancelAt ? kStatusCancelled : kStatusOk;
  }

  std::vector<float> fractions;
  size_t cancelAt = std::numeric_limits<size_t>::max();
};

struct ProgressCase {
  std::string what;
  uint32_t layers;
  uint32_t frames;
  std::function<Status(DocData&, BufferManager&)> edit;
  // Compared exactly, without a tolerance, so thirds are written as the same float division
  // instead of rounded decimals.
  std::vector<float> fractions;
  // What the edit answers once the owner says the task was cancelled.
  Status cancelled = kStatusCancelled;
};

// Built on the first call and shared by both tests, so an edit must not keep state from one run to
// the next.
const std::vector<ProgressCase>& Cases() {
  // The resize row shows the counting: 2 layers by 2 frames are 4 cells, so reports climb by 0.25
  // from 0 and end with 1. A resize to the same size has no cells to work on and gives only the
  // closing 1.
  static const std::vector<ProgressCase> cases = {
      {"merge two layers over two frames", 4, 2,
       [](DocData& doc, BufferManager&) {
         FrameLayerSelection selection;
         selection.AddLayer(1);
         selection.AddLayer(3);
         return doc.MergeLayers(selection);
       },
       {0, 0, 0.25f, 0.5f, 0.75f, 1}},
      {"slide one layer along three frames", 2, 4,
       [](DocData& doc, BufferManager&) {
         FrameLayerSelection selection;
         // Three frames are moved, so the steps are thirds; they count down from 2/3 to 0 before
         // the closing 1.
         selection.AddFrameRange(0, 2);
         selection.AddLayer(1);
         return doc.SlideLayers(selection, 1);
       },
       {2.0f / 3, 1.0f / 3, 0, 1}},
      {"resize two layers by two frames", 2, 2,
       [](DocData& doc, BufferManager&) { return doc.ResizeCanvas(20, 10, nullptr, 0); }, {0, 0.25f, 0.5f, 0.75f, 1}},
      {"resize to the same size", 2, 2,
       [](DocData& doc, BufferManager&) { return doc.ResizeCanvas(40, 24, nullptr, 0); }, {1}},
      {"insert two frames of another content", 2, 1,
       [](DocData& doc, BufferManager& manager) {
         RefPtr<DocData> src(new DocData(manager));
         const Status status = src->Create(SmallImage(1, 2, 10, 6));
         return status != kStatusOk ? status : doc.InsertFramesFrom(0, 0, *src, true, false);
       },
       {0, 0.5f, 1}},
      {"a writer's report through the document source", 1, 1,
       [](DocData& doc, BufferManager&) { return doc.Progress(0.5f) == S_OK ? kStatusOk : kStatusFailed; }, {0.5f},
       kStatusFailed},
  };
  return cases;
}

TEST(DocDataProgress, LongEditsReportEachStepToTheOwner) {
  for (const ProgressCase& c : Cases()) {
    BufferManager manager;
    DocData doc(manager);
    ASSERT_EQ(doc.Create(SmallImage(c.layers, c.frames)), kStatusOk) << c.what;
    RecordingOwner owner;
    // Set after Create, so that only the reports of the edit itself are recorded.
    doc.SetProgressOwner(&owner);
    EXPECT_EQ(c.edit(doc, manager), kStatusOk) << c.what;
    EXPECT_EQ(owner.fractions, c.fractions) << c.what;
  }
}

TEST(DocDataProgress, ACancelledReportEndsTheEditAtOnce) {
  for (const ProgressCase& c : Cases()) {
    // The last report matters too: even a refused closing 1 makes the edit answer cancelled. For
    // edits with a single report both values are 1.
    for (size_t cancelAt : {size_t{1}, c.fractions.size()}) {
      BufferManager manager;
      DocData doc(manager);
      ASSERT_EQ(doc.Create(SmallImage(c.layers, c.frames)), kStatusOk) << c.what;
      RecordingOwner owner;
      owner.cancelAt = cancelAt;
      doc.SetProgressOwner(&owner);
      EXPECT_EQ(c.edit(doc, manager), c.cancelled) << c.what << " at " << cancelAt;
      // No further report may follow the refused one.
      EXPECT_EQ(owner.fractions.size(), cancelAt) << c.what;
    }
  }
}

TEST(DocDataProgress, CopiesBelongToNoOwner) {
  BufferManager manager;
  DocData doc(manager);
  ASSERT_EQ(doc.Create(SmallImage(1, 1)), kStatusOk);
  RecordingOwner owner;
  doc.SetProgressOwner(&owner);
  DocData copy(manager);
  ASSERT_EQ(doc.CopyTo(copy, false), kStatusOk);
  EXPECT_EQ(copy.ProgressOwner(), nullptr);
  // Resizing normally reports, so the empty list below proves that the copy does not reach the
  // original's owner.
  EXPECT_EQ(copy.ResizeCanvas(8, 8, nullptr, 0), kStatusOk);
  EXPECT_TRUE(owner.fractions.empty());
}

TEST(DocDataProgress, SelectionFiltersReportInPartsWhileBound) {
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->Create(SmallImage(1, 1)), kStatusOk);
  RecordingOwner owner;
  doc->SetProgressOwner(&owner);
  BitmapSurface& selection = doc->Selection();

  // An unbound surface accepts the report and passes it to nobody.
  EXPECT_EQ(selection.Progress(0.5f), S_OK);
  EXPECT_TRUE(owner.fractions.empty());

  const int32_t references = doc->GetRefCount();
  // With two parts each covers half of the range. Half of part 0 gives (0 + 0.5) / 2 = 0.25,
  // switching to part 1 itself reports 1 / 2 = 0.5, and half of part 1 gives 0.75. Binding also
  // takes a reference on the document.
  selection.BindProgress(doc.Get(), 2);
  EXPECT_EQ(doc->GetRefCount(), references + 1);
  EXPECT_EQ(selection.Progress(0.5f), S_OK);
  EXPECT_EQ(selection.SetProgressPart(1), kStatusOk);
  EXPECT_EQ(selection.Progress(0.5f), S_OK);
  EXPECT_EQ(owner.fractions, (std::vector<float>{0.25f, 0.5f, 0.75f}));

  // Three reports are in the list, so the fourth is the first to be refused. The owner goes on
  // refusing after that, which is why the change of part fails as well.
  owner.cancelAt = owner.fractions.size() + 1;
  EXPECT_EQ(selection.Progress(0.9f), E_FAIL);
  EXPECT_EQ(selection.SetProgressPart(0), kStatusFailed);

  // Gives back the reference taken when binding; later reports succeed again without reaching the
  // owner.
  selection.UnbindProgress();
  EXPECT_EQ(doc->GetRefCount(), references);
  const size_t reported = owner.fractions.size();
  EXPECT_EQ(selection.Progress(0.5f), S_OK);
  EXPECT_EQ(owner.fractions.size(), reported);
}

}  // namespace
