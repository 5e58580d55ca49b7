// The preview thread driven as a dialog drives it: records posted to a
// started worker, answers collected by a hidden window, the test server's
// colour filter and cross-fade as the plug-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/Memory.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "operations/preview/JobWorker.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "pluginhost/tests/helpers/DrawPluginFixture.h"

namespace {

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr int32_t kNormal = 1000;
// The colour of the preview that shows the worker has served what came before.
constexpr uint32_t kMarker = 0xff123456;

struct Answer {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Answer>* answers = nullptr;

LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == MsgJobResult || message == MsgJobSavePreview) && answers) {
    answers->push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class JobWorkerTest : public DrawPluginTest {
 protected:
  void SetUp() override {
    DrawPluginTest::SetUp();
    answers = &answers_;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ReplyProc;
    windowClass.lpszClassName = "JobReply";
    RegisterClassA(&windowClass);
    dialog_ = CreateWindowExA(0, "JobReply", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(dialog_);
    worker_ = std::make_unique<JobWorker>(catalog_);
    ASSERT_EQ(worker_->Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return worker_->IsRunning(); }));
    // Layer 0 red and layer 1 blue in frame 0, green in the other frames.
    source_.Set(new DocData(manager_));
    ASSERT_EQ(source_->Create(SmallImage(2, 3, 40, 20)), kStatusOk);
    for (int64_t frame = 0; frame < 3; ++frame) {
      Paint(0, frame, frame == 0 ? kRed : kGreen);
      Paint(1, frame, frame == 0 ? kBlue : kGreen);
    }
  }
  void TearDown() override {
    PostThreadMessageA(worker_->GetThreadId(), WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !worker_->IsRunning(); }));
    Serve();
    ReleaseAnswers();
    answers = nullptr;
    worker_.reset();
    marker_.Set(nullptr);
    DestroyWindow(dialog_);
    source_.Set(nullptr);
    DrawPluginTest::TearDown();
  }

  void Paint(int32_t layer, int64_t frame, uint32_t color) {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(source_->LockCell(cell, layer, frame), kStatusOk);
    const uint32_t colors[2] = {color, color};
    cell->Fill(colors, 0);
    source_->MarkCellModified(layer, frame);
  }
  void ReleaseAnswers() {
    for (const Answer& answer : answers_) {
      reinterpret_cast<RefObject*>(answer.message == MsgJobResult ? answer.wParam : answer.lParam)->Release();
    }
    answers_.clear();
  }
  void Serve() {
    MSG msg;
    while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Serves the answers until there are count of them; a bounded watch.
  void ServeUntil(size_t count) {
    EXPECT_TRUE(WaitFor([&] {
      Serve();
      return answers_.size() >= count;
    }));
  }
  // The worker serves its queue in order: once a later job answered, the
  // earlier ones are done. The test keeps the marker, so its release does
  // not race with what the test measures.
  void Settle() {
    const size_t from = answers_.size();
    RefPtr<FilterPreviewJob> marker = FilterJob({static_cast<int32_t>(kMarker), kNormal, kTestFill});
    Post(MsgJobFilterPreview, marker.Get());
    EXPECT_TRUE(WaitFor([&] {
      Serve();
      for (size_t i = from; i < answers_.size(); ++i) {
        FilterStepResult* result = ResultAt<FilterStepResult>(i);
        if (result && result->start.values()[0].i.value == static_cast<int32_t>(kMarker)) return true;
      }
      return false;
    }));
    marker_ = marker;
  }
  template <typename Record>
  void Post(UINT message, Record* record) {
    if (record) record->AddRef();
    ASSERT_TRUE(PostThreadMessageA(worker_->GetThreadId(), message, static_cast<WPARAM>(dialog_.raw()),
                                   reinterpret_cast<LPARAM>(record)));
  }
  template <typename Result>
  Result* ResultAt(size_t i) {
    return i < answers_.size() ? dynamic_cast<Result*>(reinterpret_cast<RefObject*>(answers_[i].wParam)) : nullptr;
  }
  std::string FilterName() { return catalog_.entry(IndexOf(CLSID_TestColorFilter, kCategoryEffect))->name; }
  RefPtr<FilterPreviewJob> FilterJob(std::initializer_list<int32_t> start, uint32_t frames = 2) {
    RefPtr<FilterPreviewJob> job(new FilterPreviewJob);
    SetInts(job->start, start);
    // Vary moves only the values marked animatable.
    for (int32_t n = 0; n < job->start.count(); ++n) job->start.values()[n].animatable = 1;
    job->name = FilterName().c_str();
    for (uint32_t f = 0; f < frames; ++f) job->selection.AddFrame(f * 2 > 2 ? 2 : f * 2);
    job->selection.AddLayer(1);
    job->rect = {0, 0, 20, 10};
    job->scale = 0.5;
    job->source = source_;
    return job;
  }
  RefPtr<FilterStepJob> StepOf(const FilterStepResult& result, int32_t framePos, int32_t layerPos) {
    RefPtr<FilterStepJob> step(new FilterStepJob);
    step->vary = result.vary;
    step->start.CopyFrom(result.start);
    step->end.CopyFrom(result.end);
    step->framePos = framePos;
    step->layerPos = layerPos;
    step->selection = result.selection;
    step->source = result.source;
    step->preview = result.preview;
    return step;
  }
  static uint32_t PixelAt(DocData& content, int32_t layer, int64_t frame, int32_t x = 3, int32_t y = 2) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content.LockCell(cell, layer, frame), kStatusOk);
    return cell ? Pixel32(*cell, x, y) : 0;
  }

  BufferManager manager_;
  RefPtr<DocData> source_;
  HWND dialog_{};
  std::unique_ptr<JobWorker> worker_;
  std::vector<Answer> answers_;
  RefPtr<FilterPreviewJob> marker_;
};

TEST_F(JobWorkerTest, AFilterPreviewAndItsStepsRenderEachSelectedFrame) {
  RefPtr<FilterPreviewJob> job = FilterJob({static_cast<int32_t>(kRed), kNormal, kTestFill});
  Post(MsgJobFilterPreview, job.Get());
  ServeUntil(1);
  FilterStepResult* prepared = ResultAt<FilterStepResult>(0);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->framePos, 0);
  EXPECT_EQ(prepared->layerPos, -1);
  ASSERT_TRUE(prepared->preview);
  EXPECT_EQ(prepared->preview->Info().width, 20u);
  EXPECT_EQ(prepared->preview->Info().height, 10u);
  EXPECT_EQ(prepared->preview->FrameCount(), 2);

  for (int32_t framePos : {0, 1}) {
    RefPtr<FilterStepJob> step = StepOf(*prepared, framePos, 0);
    Post(MsgJobFilterBlock, step.Get());
  }
  ServeUntil(3);
  DocData& preview = *prepared->preview;
  for (int32_t framePos : {0, 1}) {
    SCOPED_TRACE(framePos);
    FilterStepResult* step = ResultAt<FilterStepResult>(1 + static_cast<size_t>(framePos));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->framePos, framePos);
    EXPECT_EQ(step->layerPos, 0);
    EXPECT_EQ(step->preview.Get(), &preview);
    // The filtered layer took the filter's colour; the other one shows the source frame, scaled.
    EXPECT_EQ(PixelAt(preview, 1, framePos), kRed);
    EXPECT_EQ(PixelAt(preview, 0, framePos), framePos == 0 ? kRed : kGreen);
    EXPECT_EQ(PixelAt(preview, 0, framePos, 19, 9), framePos == 0 ? kRed : kGreen);
  }
  EXPECT_EQ(Log().applies, 2);
  // A radius or a distance is applied in document pixels, scaled to the preview's.
  EXPECT_EQ(Log().lastApply.scale, 0.5);
}

// Half-transparent colours, so that their values stay positive as the
// integers the interpolation moves.
constexpr uint32_t kHalfRed = 0x7fff0000;
constexpr uint32_t kHalfGreen = 0x7f00ff00;

TEST_F(JobWorkerTest, VaryTakesTheStartValuesOnTheFirstFrameAndTheEndValuesOnTheLast) {
  // What each colour alone leaves on the frames, as the reference.
  auto render = [&](uint32_t frames, uint32_t vary, std::vector<uint32_t>& pixels) {
    const size_t first = answers_.size();
    RefPtr<FilterPreviewJob> job = FilterJob({static_cast<int32_t>(kHalfRed), kNormal, kTestFill}, frames);
    job->vary = vary;
    SetInts(job->end, {static_cast<int32_t>(kHalfGreen), kNormal, kTestFill});
    for (int32_t n = 0; n < job->end.count(); ++n) job->end.values()[n].animatable = 1;
    Post(MsgJobFilterPreview, job.Get());
    ServeUntil(first + 1);
    FilterStepResult* prepared = ResultAt<FilterStepResult>(first);
    ASSERT_NE(prepared, nullptr);
    for (int32_t framePos = 0; framePos < static_cast<int32_t>(frames); ++framePos) {
      RefPtr<FilterStepJob> step = StepOf(*prepared, framePos, 0);
      Post(MsgJobFilterBlock, step.Get());
    }
    ServeUntil(first + 1 + frames);
    pixels.clear();
    for (int64_t f = 0; f < frames; ++f) pixels.push_back(PixelAt(*prepared->preview, 1, f));
  };
  std::vector<uint32_t> still;
  std::vector<uint32_t> varied;
  render(2, 0, still);
  render(2, 1, varied);
  ASSERT_EQ(varied.size(), 2u);
  EXPECT_EQ(varied[0], still[0]);
  EXPECT_NE(varied[1], still[1]);
  // The source's frames 0 and 2 are blue and green under the layer; green
  // under green shows only the blend of the same colour.
  EXPECT_EQ(varied[1] & 0x00ffffff, 0x0000ff00u);
  // A single frame has nowhere to vary to and must not divide by zero.
  std::vector<uint32_t> single;
  render(1, 1, single);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0], still[0]);
}

TEST_F(JobWorkerTest, StalePreviewWorkEndsWithoutAnAnswer) {
  // The worker waits on the source's lock inside the first preview while a
  // second one and a flush queue up behind it: the second finds the flush.
  RefPtr<FilterPreviewJob> first = FilterJob({static_cast<int32_t>(kRed), kNormal, kTestFill});
  RefPtr<FilterPreviewJob> second = FilterJob({static_cast<int32_t>(kRed), kNormal, kTestFill});
  const int live = Log().liveInstances;
  source_->Lock();
  Post(MsgJobFilterPreview, first.Get());
  // Its fresh filter instance exists just before it waits for the source.
  ASSERT_TRUE(WaitFor([&] { return Log().liveInstances > live; }));
  Post(MsgJobFilterPreview, second.Get());
  Post<RefObject>(MsgJobFlushFilter, nullptr);
  source_->Unlock();
  Settle();
  ASSERT_EQ(answers_.size(), 2u);
  FilterStepResult* stale = ResultAt<FilterStepResult>(0);
  ASSERT_NE(stale, nullptr);

  // A step for a preview that a newer one replaced.
  RefPtr<FilterStepJob> step = StepOf(*stale, 0, 0);
  Post(MsgJobFilterBlock, step.Get());
  Settle();
  EXPECT_EQ(answers_.size(), 3u);
}

TEST_F(JobWorkerTest, WorkThatCannotBeDoneIsAnsweredAsFailed) {
  RefPtr<FilterPreviewJob> job = FilterJob({static_cast<int32_t>(kRed), kNormal, kTestFill});
  Post(MsgJobFilterPreview, job.Get());
  ServeUntil(1);
  FilterStepResult* current = ResultAt<FilterStepResult>(0);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->failed, 0u);
  const int applies = Log().applies;
  // Positions outside the selection's lists.
  for (auto [framePos, layerPos] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0}}) {
    RefPtr<FilterStepJob> outside = StepOf(*current, framePos, layerPos);
    Post(MsgJobFilterBlock, outside.Get());
  }
  // A plug-in that is not there, and a transition that is not there.
  RefPtr<FilterPreviewJob> missing = FilterJob({0, kNormal, kTestFill});
  missing->name = "PAVIX.NoSuchFilter";
  Post(MsgJobFilterPreview, missing.Get());
  RefPtr<TransitionParams> transition(new TransitionParams);
  transition->selection.AddFrameRange(0, 2);
  transition->selection.AddLayer(0);
  transition->pluginName = "PAVIX.NoSuchFade";
  transition->content = source_;
  Post(MsgJobTransitionPreview, transition.Get());
  ServeUntil(6);
  ASSERT_EQ(answers_.size(), 6u);
  for (size_t i = 1; i < 5; ++i) {
    FilterStepResult* failed = ResultAt<FilterStepResult>(i);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->failed, 1u);
  }
  TransitionStepResult* failedTransition = ResultAt<TransitionStepResult>(5);
  ASSERT_NE(failedTransition, nullptr);
  EXPECT_EQ(failedTransition->failed, 1u);
  EXPECT_EQ(Log().applies, applies);
}

TEST_F(JobWorkerTest, TheFlushGivesBackThePreviewAndItsBlockBuffer) {
  // A marker preview stays cached on both sides of the measure, so only what
  // the preview in between took counts.
  Settle();
  ReleaseAnswers();
  const int64_t before = GetAllocatedBytes();
  Post<RefObject>(MsgJobFlushFilter, nullptr);
  {
    RefPtr<FilterPreviewJob> job = FilterJob({static_cast<int32_t>(kRed), kNormal, kTestFill});
    Post(MsgJobFilterPreview, job.Get());
  }
  ServeUntil(1);
  {
    RefPtr<FilterStepJob> step = StepOf(*ResultAt<FilterStepResult>(0), 0, 0);
    ReleaseAnswers();
    Post(MsgJobFilterBlock, step.Get());
  }
  ServeUntil(1);
  ReleaseAnswers();
  Post<RefObject>(MsgJobFlushFilter, nullptr);
  Settle();
  ReleaseAnswers();
  // The thread queues' own bookkeeping moves by a few bytes; the preview's
  // block buffer alone is 20 x 10 x 8 bytes and its document far more.
  EXPECT_LE(std::llabs(GetAllocatedBytes() - before), 256);
}

TEST_F(JobWorkerTest, ATransitionPreviewBlendsTheMiddleFrameAtItsPosition) {
  RefPtr<TransitionParams> job(new TransitionParams);
  job->selection.AddFrameRange(0, 2);
  job->selection.AddLayer(0);
  job->pluginName = catalog_.entry(IndexOf(CLSID_TestCrossFade, kCategoryTransition))->name;
  job->content = source_;
  job->frameCount = 3;
  job->scale = 0.5f;
  SetInts(job->values, {kTestFadeWorks});
  // The first and last frames differ: red and green.
  Paint(0, 2, kGreen);
  Post(MsgJobTransitionPreview, job.Get());
  ServeUntil(1);
  TransitionStepResult* prepared = ResultAt<TransitionStepResult>(0);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->itemPos, -1);
  ASSERT_TRUE(prepared->preview);
  EXPECT_EQ(prepared->preview->Info().width, 20u);
  EXPECT_EQ(prepared->preview->FrameCount(), 3);
  EXPECT_EQ(PixelAt(*prepared->preview, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*prepared->preview, 0, 2), kGreen);

  RefPtr<TransitionPreviewJob> item(new TransitionPreviewJob);
  item->framePos = 1;
  item->itemPos = 0;
  item->selection = prepared->selection;
  item->source = prepared->source;
  item->preview = prepared->preview;
  Post(MsgJobRenderItem, item.Get());
  ServeUntil(2);
  TransitionStepResult* rendered = ResultAt<TransitionStepResult>(1);
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(rendered->framePos, 1);
  EXPECT_FLOAT_EQ(Log().lastT, 0.5f);
  const uint32_t middle = PixelAt(*prepared->preview, 0, 1);
  EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xff), 128, 1);
  EXPECT_NEAR(static_cast<int>((middle >> 8) & 0xff), 128, 1);
  EXPECT_EQ(middle >> 24, 0xffu);

  // After the flush a frame job for that preview answers nothing.
  Post<RefObject>(MsgJobFlushTransition, nullptr);
  Post(MsgJobRenderItem, item.Get());
  Settle();
  EXPECT_EQ(answers_.size(), 3u);
}

}  // namespace
