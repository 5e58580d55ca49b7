/*
 * Runs the frame operations on small documents and checks frame order, selection, delays, pixels
 * and undo steps afterwards. OpenNamed gives each frame a name and delay of its own, so a moved or
 * lost frame shows up in the text that Order builds. The record functions make the parameter
 * objects, Run executes an operation code with a record and a selection, and the results are read
 * from the document's content and from task->after. Refused and cancelled runs must leave both the
 * content and the undo list as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "operations/executors/FrameExecutors.h"
#include "operations/params/FrameParams.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "operations/tests/helpers/TestOperations.h"

namespace {

constexpr int64_t kMs = TimeSpan::kNsPerMillisecond;

class FrameExecutorsTest : public ExecutorHost {
 protected:
  void SetUp() override { InstallFrameExecutors(executors); }

  // Frames named F0, F1, ... with delays of 10, 20, ... ms.
  TestDocument* OpenNamed(uint32_t format, int64_t frames) {
    TestDocument* document = OpenPatterned(format, 3, static_cast<uint32_t>(frames));
    // Frame 0 is F0 with 10 ms and frame 2 is F2 with 30 ms; the delay tests count on these
    // numbers.
    for (int64_t f = 0; f < frames; ++f) {
      document->Content()->SetFrameName(f, ("F" + std::to_string(f)).c_str());
      document->Content()->SetFrameDelay(f, TimeSpan((f + 1) * 10 * kMs));
    }
    return document;
  }

  // Joins the names with single spaces. A frame without a name adds only its separator, so two
  // unnamed frames after F7 show as two trailing spaces, while unnamed frames at the very front
  // leave no trace.
  static std::string Order(DocData& content) {
    std::string order;
    for (int64_t f = 0; f < content.FrameCount(); ++f) {
      order += std::string(order.empty() ? "" : " ") + content.GetFrameName(f);
    }
    return order;
  }

  // Each selected frame is followed by a space, then comes a slash and the current frame: frames 3
  // and 4 with 3 current give "3 4 /3".
  static std::string Selected(const FrameLayerSelection& selection) {
    std::string text;
    for (int32_t i = 0; i < selection.Frames().Count(); ++i) text += std::to_string(selection.Frames().At(i)) + " ";
    return text + "/" + std::to_string(selection.CurrentFrame());
  }
};

// Frame records are packed, so the delay is read by value.
int64_t DelayOf(const DocData& content, int64_t frame) { return content.Frame(frame).delay.nanoseconds; }

// One record type serves insert, duplicate and move. Position is the target index, count applies
// to inserting, and source names the frame to duplicate, with -1 where there is none.
RefPtr<RefObject> FramesRecord(uint32_t position, uint32_t count, int32_t source) {
  auto* params = new FramesParams;
  params->position = position;
  params->insertCount = count;
  params->duplicateSource = source;
  params->delay = 40 * kMs;
  return RefPtr<RefObject>(params);
}

// Set, increase and decrease take value in nanoseconds, while scaling takes factor. The test rows
// leave the other one at 0.
RefPtr<RefObject> DelayRecord(uint32_t mode, int64_t value, double factor = 0) {
  auto* params = new FrameDelayParams;
  params->mode = mode;
  params->value = value;
  params->factor = factor;
  return RefPtr<RefObject>(params);
}

RefPtr<RefObject> NameRecord(const char* name) {
  auto* params = new FrameNamesParams;
  params->name = name;
  return RefPtr<RefObject>(params);
}

// For operations that need no parameters, and for checking that a move without a record is
// refused.
RefPtr<RefObject> NoRecord() { return RefPtr<RefObject>(); }

TEST_F(FrameExecutorsTest, EveryOperationUndoesAndRedoesExactly) {
  const struct {
    const char* what;
    UINT code;
    // A function rather than a finished record, so that each run gets a fresh one and nothing an
    // executor writes into it reaches the next run.
    RefPtr<RefObject> (*record)();
    std::initializer_list<uint32_t> frames;
  } cases[] = {
      {"insert", kDocOpInsertFrames, [] { return FramesRecord(1, 2, -1); }, {0}},
      {"duplicate", kDocOpInsertDuplicateFrames, [] { return FramesRecord(3, 1, 0); }, {0}},
      {"delete", kDocOpDeleteFrames, NoRecord, {0, 2}},
      {"move", kDocOpMoveFrames, [] { return FramesRecord(0, 0, -1); }, {2}},
      {"delays", kDocOpChangeFrameDelays, [] { return DelayRecord(kDelayScale, 0, 1.5); }, {0, 2}},
      {"names", kDocOpChangeFrameNames, [] { return NameRecord("Walk"); }, {1, 2}},
      {"reverse", kDocOpReverseFrameOrder, NoRecord, {0, 1, 2}},
  };
  for (uint32_t format : {8u, 9u}) {
    for (bool floating : {false, true}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format) + (floating ? " floating" : ""));
        TestDocument* document = OpenNamed(format, 3);
        // Floated before the snapshot is taken, so undo has to bring back the document together
        // with its floating selection.
        if (floating) Float(*document);
        const DocSnapshot before = Snapshot(*document->Content());
        RefPtr<RefObject> params = c.record();
        ASSERT_EQ(Run(*document, c.code, params.Get(), Select({0}, 0, c.frames)), kStatusOk);
        const DocSnapshot after = Snapshot(*document->Content());
        // Without this check an operation that did nothing would pass the undo test.
        EXPECT_FALSE(after == before);
        if (!floating) ExpectProgressRises();
        ExpectUndoRedo(*document, before, after);
        frame.Close(document);
      }
    }
  }
}

TEST_F(FrameExecutorsTest, CopyingInsertsTheRecordsFramesAndReleasesThem) {
  TestDocument* document = OpenNamed(8, 3);
  auto* params = new FramesParams;
  RefPtr<RefObject> record(params);
  params->source.Set(new DocData(manager));
  FrameLayerSelection last;
  last.AddFrame(2);
  last.AddLayerRange(0, 2);
  // Puts frame 2 into the record's own content. Run below gets a selection of frame 0, so F2 at
  // the front shows that the frames come from the record and not from the selection.
  ASSERT_EQ(document->Content()->CopySelectionTo(*params->source, last, false), kStatusOk);
  params->position = 0;
  ASSERT_EQ(Run(*document, kDocOpCopyFrames, record.Get(), Select({0}, 0, {0})), kStatusOk);
  EXPECT_EQ(Order(*document->Content()), "F2 F0 F1 F2");
  // The record is still alive here, so an empty source means the executor itself let the content
  // go.
  EXPECT_FALSE(params->source);
}

TEST_F(FrameExecutorsTest, SequenceAndSelectionAfter) {
  const struct {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)();
    std::initializer_list<uint32_t> frames;
    // The current frame before the run. In the first row frame 7 is current, and with frames 2 and
    // 5 gone F7 sits at index 5, so "5 /5" is expected.
    int32_t current;
    const char* order;
    const char* selected;
  } cases[] = {
      {"delete 2 and 5 of 8", kDocOpDeleteFrames, NoRecord, {2, 5}, 7, "F0 F1 F3 F4 F6 F7", "5 /5"},
      {"move 1 and 2 to 5", kDocOpMoveFrames, [] { return FramesRecord(5, 0, -1); }, {1, 2}, 1,
       "F0 F3 F4 F1 F2 F5 F6 F7", "3 4 /3"},
      {"move 6 and 7 to 0", kDocOpMoveFrames, [] { return FramesRecord(0, 0, -1); }, {6, 7}, 6,
       "F6 F7 F0 F1 F2 F3 F4 F5", "0 1 /0"},
      {"reverse three", kDocOpReverseFrameOrder, NoRecord, {1, 3, 5}, 1, "F0 F5 F2 F3 F4 F1 F6 F7", "1 3 5 /1"},
      {"insert two", kDocOpInsertFrames, [] { return FramesRecord(8, 2, -1); }, {0}, 0,
       "F0 F1 F2 F3 F4 F5 F6 F7  ", "8 9 /8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenNamed(8, 8);
    RefPtr<RefObject> params = c.record();
    ASSERT_EQ(Run(*document, c.code, params.Get(), Select({0}, 0, c.frames, c.current)), kStatusOk);
    EXPECT_EQ(Order(*document->Content()), c.order);
    EXPECT_EQ(Selected(task->after), c.selected);
    frame.Close(document);
  }
}

TEST_F(FrameExecutorsTest, DeletingEveryFrameLeavesOneEmptyFrame) {
  TestDocument* document = OpenNamed(8, 3);
  ASSERT_EQ(Run(*document, kDocOpDeleteFrames, nullptr, Select({0}, 0, {0, 1, 2}, 2)), kStatusOk);
  DocData& content = *document->Content();
  // A document keeps at least one frame, so deleting all three puts in a blank one with a delay of
  // 100 ms, selected and current.
  ASSERT_EQ(content.FrameCount(), 1);
  EXPECT_EQ(DelayOf(content, 0), 100 * kMs);
  EXPECT_EQ(PixelOf(content, 1, 0), 0u);
  EXPECT_EQ(Selected(task->after), "0 /0");
}

// Results under 1 ms are raised to 1 ms: 10 - 15 gives 1 ms, while 20 - 15 gives 5 ms. Scaling
// drops the fraction, so 20000000 ns / 3 becomes 6666666. A factor of 1e12 turns 10000000 ns into
// 1e19, above the signed 64-bit limit of about 9.2e18, and is refused with no delay changed.
TEST_F(FrameExecutorsTest, DelaysFollowTheirModeAndStayAboveOneMillisecond) {
  const struct {
    const char* what;
    uint32_t mode;
    int64_t value;
    double factor;
    int64_t first, second;  // from 10 and 20 ms
    Status status;
  } cases[] = {
      {"set", kDelaySet, 7 * kMs, 0, 7 * kMs, 7 * kMs, kStatusOk},
      {"set 0", kDelaySet, 0, 0, kMs, kMs, kStatusOk},
      {"increase", kDelayIncrease, 5 * kMs, 0, 15 * kMs, 25 * kMs, kStatusOk},
      {"decrease below 1 ms", kDelayDecrease, 15 * kMs, 0, kMs, 5 * kMs, kStatusOk},
      {"halve", kDelayScale, 0, 0.5, 5 * kMs, 10 * kMs, kStatusOk},
      {"a third truncates", kDelayScale, 0, 1.0 / 3, 3333333, 6666666, kStatusOk},
      {"unknown mode", 278, 0, 0, 10 * kMs, 20 * kMs, kStatusFailed},
      {"infinite factor", kDelayScale, 0, INFINITY, 10 * kMs, 20 * kMs, kStatusInvalidArgument},
      {"NaN factor", kDelayScale, 0, NAN, 10 * kMs, 20 * kMs, kStatusInvalidArgument},
      {"beyond 64 bits", kDelayScale, 0, 1e12, 10 * kMs, 20 * kMs, kStatusInvalidArgument},
      {"sum beyond 64 bits", kDelayIncrease, INT64_MAX, 0, 10 * kMs, 20 * kMs, kStatusInvalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenNamed(8, 3);
    RefPtr<RefObject> params = DelayRecord(c.mode, c.value, c.factor);
    ASSERT_EQ(Run(*document, kDocOpChangeFrameDelays, params.Get(), Select({0}, 0, {0, 1})), c.status);
    DocData& content = *document->Content();
    EXPECT_EQ(DelayOf(content, 0), c.first);
    EXPECT_EQ(DelayOf(content, 1), c.second);
    // Frame 2 is not selected and must keep its 30 ms in every row.
    EXPECT_EQ(DelayOf(content, 2), 30 * kMs);
    // The document's default delay has to match frame 0 in each row; after a refusal that is still
    // 10 ms.
    const uint64_t defaultDelay = content.Info().defaultFrameDelayNs;
    EXPECT_EQ(defaultDelay, static_cast<uint64_t>(c.first));
    frame.Close(document);
  }
}

TEST_F(FrameExecutorsTest, CancelledOrRefusedWorkLeavesTheDocument) {
  const struct {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)();
    uint32_t kind;
    // The progress step from which cancelling starts; -1 means the run is not cancelled.
    int cancelFrom;
    Status expected;
  } cases[] = {
      {"delete cancelled", kDocOpDeleteFrames, NoRecord, kDocKindAnimation, 0, kStatusCancelled},
      {"move cancelled", kDocOpMoveFrames, [] { return FramesRecord(0, 0, -1); }, kDocKindAnimation, 0,
       kStatusCancelled},
      {"names cancelled", kDocOpChangeFrameNames, [] { return NameRecord("x"); }, kDocKindAnimation, 1,
       kStatusCancelled},
      {"delete in another kind", kDocOpDeleteFrames, NoRecord, 4, -1, kStatusInvalidArgument},
      {"reverse in another kind", kDocOpReverseFrameOrder, NoRecord, 4, -1, kStatusInvalidArgument},
      {"no record", kDocOpMoveFrames, NoRecord, kDocKindAnimation, -1, kStatusInvalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RefPtr<DocData> content(new DocData(manager));
    ASSERT_EQ(content->Create(SmallImage(2, 4, 64, 48)), kStatusOk);
    // Built by hand and not through OpenNamed, because the row chooses the document kind.
    RefPtr<TestDocument> document(new TestDocument(9, content, c.kind));
    const DocSnapshot before = Snapshot(*content);
    progress.cancelFrom = c.cancelFrom;
    RefPtr<RefObject> params = c.record();
    EXPECT_EQ(Run(*document, c.code, params.Get(), Select({0}, 0, {1, 3})), c.expected);
    // The reporter is shared by all rows, so a value left here would cancel a later run.
    progress.cancelFrom = -1;
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
  }
}

}  // namespace
