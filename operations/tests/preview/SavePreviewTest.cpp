// The save preview through the real plug-in server's PNG pair: the worker
// writes a temporary file and reads it back, and the file goes with the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/preview/JobWorker.h"
#include "operations/progress/ProgressTask.h"
#include "platform/com.h"
#include "platform/messages.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"

namespace {

// A window procedure has no access to the fixture, so it reaches the answer list through this
// pointer. While it is null the message goes to DefWindowProcA.
std::vector<std::pair<WPARAM, LPARAM>>* answers = nullptr;

LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MsgJobSavePreview && answers) {
    // The lParam is a job pointer that still carries the reference taken for the post; Run or
    // TearDown has to release it.
    answers->push_back({wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class SavePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    folder_ = registry_.folder() + "/temporary/";
    std::filesystem::create_directory(folder_);
    settings_.Load("CorvTest");
    // Set after Load, so that loading cannot replace it. FilesLeft counts in this folder, so the
    // worker's temporary files have to land here.
    settings_.TemporaryFolder = folder_.c_str();
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
    answers = &answers_;
    task_.Set(new ProgressTask(ProgressTask::kModeOwner));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ReplyProc;
    windowClass.lpszClassName = "SaveReply";
    RegisterClassA(&windowClass);
    dialog_ = CreateWindowExA(0, "SaveReply", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetProgressWindow(dialog_);
    worker_ = std::make_unique<JobWorker>(catalog_);
    ASSERT_EQ(worker_->Start(), 0);
    // Run posts to the thread itself, and PostThreadMessage fails for a thread that has no message
    // queue yet.
    ASSERT_TRUE(WaitFor([&] { return worker_->IsRunning(); }));

    source_.Set(new DocData(manager_));
    ASSERT_EQ(source_->Create(SmallImage(1, 1, 17, 9)), kStatusOk);
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(source_->LockCell(cell, 0, 0), kStatusOk);
    for (int32_t y = 0; y < 9; ++y) {
      // x * 13 reaches at most 208, below the row step of 977, so all 153 pixels differ and a
      // shifted or swapped row would show. Pixel (2, 1) is 0xff0003eb; the largest sum, 8024,
      // leaves the opaque alpha alone.
      for (int32_t x = 0; x < 17; ++x) SetPixel32(*cell, x, y, 0xff000000u | static_cast<uint32_t>(x * 13 + y * 977));
    }
    source_->MarkCellModified(0, 0);
  }
  // The worker has to end first, as it may still post answers. One more Serve collects those, and
  // their references are released before the list is detached. The document and the catalog go
  // before COM is closed.
  void TearDown() override {
    PostThreadMessageA(worker_->GetThreadId(), WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !worker_->IsRunning(); }));
    Serve();
    for (auto& [status, job] : answers_) reinterpret_cast<RefObject*>(job)->Release();
    answers = nullptr;
    worker_.reset();
    SetProgressWindow(HWND());
    DestroyWindow(dialog_);
    source_.Set(nullptr);
    catalog_.Shutdown();
    CoUninitialize();
  }
  void Serve() {
    MSG msg;
    while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The answer to one job, its reference handed to the caller.
  std::pair<Status, RefPtr<SavePreviewJob>> Run(const char* exporter) {
    RefPtr<SavePreviewJob> job(new SavePreviewJob);
    job->source = source_;
    job->name = exporter;
    job->task = task_;
    // The message carries a bare pointer, so it needs a reference of its own. Dropping the local
    // one after the post leaves the job to the worker and its answer.
    job->AddRef();
    EXPECT_TRUE(PostThreadMessageA(worker_->GetThreadId(), MsgJobSavePreview, static_cast<WPARAM>(dialog_.raw()),
                                   reinterpret_cast<LPARAM>(job.Get())));
    job.Set(nullptr);
    EXPECT_TRUE(WaitFor([&] {
      Serve();
      return !answers_.empty();
    }));
    // Reached only when the wait ran out, which the check above has already reported; the job is
    // null then.
    if (answers_.empty()) return {kStatusFailed, {}};
    auto [status, answered] = answers_.back();
    answers_.pop_back();
    RefPtr<SavePreviewJob> held(reinterpret_cast<SavePreviewJob*>(answered));
    // held has taken its own reference, so this gives up the posted one. The caller ends up with
    // the only reference on the test's side, and dropping it can show that the file goes too.
    held->Release();
    return {static_cast<Status>(status), held};
  }
  size_t FilesLeft() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  TemporaryRegistry registry_;
  std::string folder_;
  FrameSettings settings_;
  PluginCatalog catalog_;
  BufferManager manager_;
  RefPtr<DocData> source_;
  RefPtr<ProgressTask> task_;
  HWND dialog_{};
  std::unique_ptr<JobWorker> worker_;
  std::vector<std::pair<WPARAM, LPARAM>> answers_;
};

TEST_F(SavePreviewTest, APngPreviewReadsBackThePixelsAndItsFileGoesWithTheJob) {
  auto [status, job] = Run("PAVIX.PNGExport");
  ASSERT_EQ(status, kStatusOk);
  ASSERT_TRUE(job->loaded);
  // Copied out, because the path is still needed after the job is released.
  const std::string path = job->tempPath.c_str();
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("PSO", 0), 0u);
  EXPECT_EQ(std::filesystem::path(path).extension(), ".png");
  EXPECT_TRUE(std::filesystem::exists(path));
  int32_t exporter = -1;
  ASSERT_EQ(catalog_.FindByName(&exporter, "PAVIX.PNGExport", kCategoryExport), kStatusOk);
  // The preview is read back by the exporter's companion plug-in, so both indices must name that
  // one and not the exporter.
  EXPECT_EQ(job->loaded->SourcePlugin(), catalog_.CompanionIndex(exporter));
  EXPECT_EQ(job->loaded->ImportPlugin(), catalog_.CompanionIndex(exporter));
  EXPECT_EQ(job->loaded->FromFile(), 1u);
  EXPECT_GT(task_->GetFraction(), 0.0f);
  EXPECT_EQ(source_->ProgressOwner(), nullptr);
  ASSERT_EQ(job->loaded->Info().width, 17u);
  ASSERT_EQ(job->loaded->Info().height, 9u);
  RefPtr<TiledBitmap> original;
  RefPtr<TiledBitmap> loaded;
  ASSERT_EQ(source_->LockCell(original, 0, 0), kStatusOk);
  ASSERT_EQ(job->loaded->LockCell(loaded, 0, 0), kStatusOk);
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 17; ++x) ASSERT_EQ(Pixel32(*loaded, x, y), Pixel32(*original, x, y)) << x << "," << y;
  }
  // The locked cell belongs to the loaded document and is let go before the job, so nothing here
  // keeps that document alive when the file is checked.
  loaded.Set(nullptr);
  job.Set(nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(FilesLeft(), 0u);
}

TEST_F(SavePreviewTest, ACancelledTaskStopsTheSaveAndLeavesNoFile) {
  // Cancelled before the job is posted, so the worker meets a cancelled task from the start and
  // the outcome does not depend on timing.
  task_->Cancel();
  auto [status, job] = Run("PAVIX.PNGExport");
  EXPECT_EQ(status, kStatusCancelled);
  // Either no document or one that was not read from a file is accepted.
  EXPECT_FALSE(job->loaded && job->loaded->FromFile());
  // The file is gone with the answer, while the job is still held.
  EXPECT_EQ(FilesLeft(), 0u);
}

TEST_F(SavePreviewTest, AnExporterThatIsNotThereAnswersFailureAndLeavesNoFile) {
  auto [status, job] = Run("PAVIX.NoSuchExport");
  EXPECT_EQ(status, kStatusFailed);
  // Unlike after a cancel, the file is only required to be gone once the job has been released.
  job.Set(nullptr);
  EXPECT_EQ(FilesLeft(), 0u);
}

}  // namespace
