// Opening files: the probe walks the import filters in catalogue order, the
// file thread reads the accepted one, and a list of files goes on or stops
// after one that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/tests/helpers/WaitFor.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/FileCommands.h"
#include "operations/files/FileIoThread.h"
#include "operations/files/LoadJob.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "operations/tests/helpers/TestFilterServer.h"
#include "platform/dialogs.h"

namespace {

// The sides differ, so a reader that swaps width and height cannot pass.
constexpr uint32_t kWidth = 5;
constexpr uint32_t kHeight = 3;

// Distinct in every pixel, so a row or column out of place shows.
uint32_t FilePixel(uint32_t x, uint32_t fileRow) { return 0xff000000u | (fileRow << 16) | (x << 8) | 0x5a; }

// Writes the test picture with FilePixel as its content; the pixel at x 2 in file row 1, for
// example, is 0xff01025a.
void WriteRaw(const std::string& path) { WriteRawFile(path, kWidth, kHeight, FilePixel); }

class OpenFilesTest : public OperationsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Probed in this order: the one without layers takes every file.
    server_.Register(catalog_, {&CLSID_TestNoLayers, &CLSID_TestNotImpl, &CLSID_TestRawImport});
    rawIndex_ = catalog_.IndexOfClsid(CLSID_TestRawImport);
    // Counted after the filters are registered and before any file is probed, so a live count
    // equal to this later means that every filter instance made for a file has been released.
    kept_ = Counts().live;
    thread_ = std::make_unique<FileIoThread>(manager, progress_, host_.window);
    // The thread must be running before its id is handed to the progress manager and the loader,
    // which post their work to that id.
    ASSERT_EQ(thread_->Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return thread_->IsRunning(); }));
    progress_.SetFileThread(thread_->GetThreadId());
    loader_.SetFileThread(thread_->GetThreadId());
    InstallFileCommands(processor, loader_);
    folder_ = registry.folder() + "/";
  }
  void TearDown() override {
    // The thread has to end before the queue is drained, otherwise it could still post a job that
    // nobody releases. The catalogue gives up its filters before COM is closed for this thread.
    PostThreadMessageA(thread_->GetThreadId(), WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !thread_->IsRunning(); }));
    thread_.reset();
    for (LPARAM job : Opened()) reinterpret_cast<LoadJob*>(job)->Release();
    catalog_.Shutdown();
    CoUninitialize();
  }

  TestFilterCounts Counts() { return server_.Counts(); }
  // The jobs the file thread handed back so far.
  std::vector<LPARAM> Opened() {
    std::vector<LPARAM> jobs;
    // Each message carries a LoadJob pointer and is removed as it is read, so a job is returned
    // once and whoever takes it must release it.
    MSG msg;
    while (PeekMessageA(&msg, host_.window, MsgFileOpened, MsgFileOpened, PM_REMOVE)) jobs.push_back(msg.lParam);
    return jobs;
  }
  // The end states of the file tasks, once n of them ended.
  std::vector<WPARAM> Ended(size_t n) {
    std::vector<WPARAM> ended;
    // Statuses found in earlier rounds are kept while the poll goes on. The result of WaitFor is
    // dropped: if too few tasks end, the shorter list shows in the caller's comparison.
    WaitFor([&] {
      for (WPARAM status : host_.Posted(MsgFileOpDone)) ended.push_back(status);
      return ended.size() >= n;
    });
    return ended;
  }

  // The order of these members matters: progress_ is built from the host, status bar and
  // questions, and loader_ from the catalogue and progress_, so each must be declared after what
  // it refers to.
  ProgressHost host_;
  TestStatusBar statusBar_;
  TestQuestions questions_;
  ProgressManager progress_{statusBar_, questions_, host_.window};
  PluginCatalog catalog_;
  DocumentLoader loader_{catalog_, progress_, questions_, nullptr, host_.window, 0};
  std::unique_ptr<FileIoThread> thread_;
  TestFilterServer server_;
  int32_t rawIndex_ = -1;
  // The catalogue's own instances.
  int kept_ = 0;
  std::string folder_;
};

TEST_F(OpenFilesTest, TheFirstFilterThatDescribesLayersReadsTheFile) {
  const std::string path = folder_ + "picture.raw";
  WriteRaw(path);
  const TestFilterCounts before = Counts();
  ASSERT_EQ(loader_.LoadDocument(path.c_str(), "picture.raw", 0), kStatusOk);
  EXPECT_EQ(Ended(1), std::vector<WPARAM>{ProgressChannels::kStatusDone});
  // Read without a wait, so this relies on the job being in the queue by the time its done status
  // has been seen.
  const std::vector<LPARAM> jobs = Opened();
  ASSERT_EQ(jobs.size(), 1u);
  LoadJob& job = *reinterpret_cast<LoadJob*>(jobs[0]);
  EXPECT_EQ(job.filterIndex, rawIndex_);
  EXPECT_EQ(job.title, "picture.raw");
  EXPECT_EQ(job.docKind, kDocKindBitmap);
  EXPECT_FALSE(job.filter);
  ASSERT_TRUE(job.content);
  EXPECT_EQ(job.content->SourcePlugin(), rawIndex_);
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(job.content->LockCell(cell, 0, 0), kStatusOk);
  // Readers hand their rows over bottom row first, so the file's first row is the image's last.
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      // With three rows, image row 0 must show file row 2 and image row 2 file row 0.
      EXPECT_EQ(Pixel32(*cell, int32_t(x), int32_t(y)), FilePixel(x, kHeight - 1 - y)) << x << "," << y;
    }
  }
  // The layerless filter was opened, closed and given up; only the raw one read.
  const TestFilterCounts after = Counts();
  // Three filters are registered but only two opens may be counted, so the one registered between
  // the layerless and the raw filter must not open a .raw file.
  EXPECT_EQ(after.opened - before.opened, 2);
  EXPECT_EQ(after.pagesMade - before.pagesMade, after.pagesDestroyed - before.pagesDestroyed);
  EXPECT_TRUE(questions_.asked.empty());
  for (LPARAM handed : jobs) reinterpret_cast<LoadJob*>(handed)->Release();
}

TEST_F(OpenFilesTest, RefusedFilesAnswerTheirBoxAndPostNothing) {
  WriteRaw(folder_ + "x.notimpl");
  std::ofstream(folder_ + "text.txt") << "not an image";
  // A real file whose path needs more than the 520 units plug-ins are given.
  const std::string deep = folder_ + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c');
  std::filesystem::create_directories(deep);
  const std::string tooLong = deep + "/picture.raw";
  WriteRaw(tooLong);
  // A null box means that no message may appear, as with kLoadQuiet. Where probed is false, the
  // file must be refused before any filter is opened for it.
  const struct {
    std::string path;
    uint32_t flags;
    const char* box;
    bool probed = true;
  } cases[] = {
      // The filter that cannot describe the file ends the probe: the raw one, which could, is never tried.
      {folder_ + "x.notimpl", 0, "The file (%s) cannot be loaded because it contains unsupported data."},
      {folder_ + "text.txt", 0, "The file %s is not a supported file type, or is corrupt."},
      {folder_ + "text.txt", kLoadQuiet, nullptr},
      {folder_ + "missing.raw", kLoadQuiet, nullptr, false},
      // Cut to fit, it would name another file.
      {tooLong, 0, "The file %s is not a supported file type, or is corrupt.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(folder_.size(), 40));
    questions_.asked.clear();
    const TestFilterCounts before = Counts();
    // All refusals share one status, whether quiet or not; only the box tells them apart.
    EXPECT_EQ(loader_.LoadDocument(c.path.c_str(), "x", c.flags), kStatusFileFailed);
    if (c.box) {
      String expected;
      expected.Format(c.box, c.path.c_str());
      ASSERT_EQ(questions_.asked.size(), 1u);
      EXPECT_EQ(questions_.asked[0], expected.c_str());
      EXPECT_EQ(questions_.boxId, 9u);
      EXPECT_EQ(questions_.type, 0x30u);
      EXPECT_EQ(questions_.caption, "Corvane");
    } else {
      EXPECT_TRUE(questions_.asked.empty());
    }
    const TestFilterCounts after = Counts();
    // The refusal has to come from the description of the file, before pixels are read, and each
    // filter opened on the way must be closed again.
    EXPECT_EQ(after.pixelReads, before.pixelReads);
    EXPECT_EQ(after.opened - before.opened, after.closed - before.closed);
    if (!c.probed) {
      EXPECT_EQ(after.opened, before.opened);
    }
    EXPECT_EQ(after.live, kept_);
  }
  // Checked after all cases, so none of them may have handed a job to the window.
  EXPECT_TRUE(Opened().empty());
}

TEST_F(OpenFilesTest, AReadThatFailsEndsTheFileTaskFailedAndComesBackToBeTold) {
  // The suffix selects a file that the filter accepts and describes but whose pixels it fails to
  // read, which moves the failure from the probe to the file thread.
  const std::string path = folder_ + std::string("x") + kBadPixelsSuffix;
  WriteRaw(path);
  for (const uint32_t flags : {kLoadQuiet, 0u}) {
    SCOPED_TRACE(flags);
    questions_.asked.clear();
    // Success here only says that the probe accepted the file and the job was passed on; the
    // failed read shows up later in the task's end state.
    ASSERT_EQ(loader_.LoadDocument(path.c_str(), "x", flags), kStatusOk);
    EXPECT_EQ(Ended(1), std::vector<WPARAM>{ProgressChannels::kStatusError});
    std::vector<LPARAM> jobs;
    // Waits for the job separately, in case it arrives later than the end state of its task.
    ASSERT_TRUE(WaitFor([&] {
      for (LPARAM job : Opened()) jobs.push_back(job);
      return !jobs.empty();
    }));
    ASSERT_EQ(jobs.size(), 1u);
    LoadJob& job = *reinterpret_cast<LoadJob*>(jobs[0]);
    EXPECT_FALSE(job.content) << "nothing half read is handed on";
    // The message is given here, by the side that receives the job, and not by the thread that
    // failed to read. The job remembers the flags it was loaded with, so a quiet one stays silent.
    loader_.TellUnreadable(job);
    if (flags == kLoadQuiet) {
      EXPECT_TRUE(questions_.asked.empty());
    } else {
      String expected;
      expected.Format("The file %s is not a supported file type, or is corrupt.", path.c_str());
      EXPECT_EQ(questions_.asked, std::vector<std::string>{expected.c_str()});
    }
    job.Release();
    EXPECT_TRUE(WaitFor([&] { return Counts().live == kept_; }));
  }
}

TEST_F(OpenFilesTest, AJobCancelledBeforeTheThreadReadsNothing) {
  const std::string path = folder_ + "picture.raw";
  WriteRaw(path);
  // The job comes to this thread first, so it can be cancelled before the file thread has it.
  loader_.SetFileThread(GetCurrentThreadId());
  ASSERT_EQ(loader_.LoadDocument(path.c_str(), "picture.raw", 0), kStatusOk);
  MSG msg;
  // A message posted to a thread belongs to no window, so it is fetched with a null handle. Its
  // lParam is the job.
  ASSERT_TRUE(PeekMessageA(&msg, HWND(), MsgOpenFile, MsgOpenFile, PM_REMOVE));
  LoadJob* job = reinterpret_cast<LoadJob*>(msg.lParam);
  job->progress->Cancel();
  // Taken after the probe, so the differences below cover only what the file thread does with the
  // job.
  const TestFilterCounts before = Counts();
  // The job's reference goes along with the message. The test does not release it, and nothing is
  // posted back, so the live count can only return to kept_ if the thread lets go of the job.
  ASSERT_TRUE(PostThreadMessageA(thread_->GetThreadId(), MsgOpenFile, 0, msg.lParam));
  EXPECT_EQ(Ended(1), std::vector<WPARAM>{ProgressChannels::kStatusCancelled});
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(WaitFor([&] { return Counts().live == kept_; }));
  const TestFilterCounts after = Counts();
  // The filter left open by the probe is closed once although its pixels were never read.
  EXPECT_EQ(after.closed - before.closed, 1);
  EXPECT_EQ(after.pixelReads, before.pixelReads);
}

// The middle file is missing, so the question comes with one file still to go. Yes loads c.raw as
// well, which makes two jobs and success; No and Cancel both stop with the one job from a.raw and
// report the failure.
TEST_F(OpenFilesTest, AListGoesOnAfterAFailedFileOnlyWhenTheAnswerIsYes) {
  WriteRaw(folder_ + "a.raw");
  WriteRaw(folder_ + "c.raw");
  const std::vector<String> list = {(folder_ + "a.raw").c_str(), (folder_ + "missing.raw").c_str(),
                                    (folder_ + "c.raw").c_str()};
  const struct {
    int answer;
    Status result;
    size_t opened;
  } cases[] = {{IDYES, kStatusOk, 2}, {IDNO, kStatusFileFailed, 1}, {IDCANCEL, kStatusFileFailed, 1}};
  for (const auto& c : cases) {
    questions_.asked.clear();
    questions_.answer = c.answer;
    // Loaded quietly, so the missing file shows no box of its own and the single entry in asked is
    // the question about going on.
    EXPECT_EQ(OpenFiles(processor, list, kLoadQuiet, questions_, host_.window), c.result);
    // Waits until the started reads have ended, so that their jobs can be collected on the next
    // line.
    Ended(c.opened);
    std::vector<LPARAM> jobs = Opened();
    EXPECT_EQ(jobs.size(), c.opened);
    for (LPARAM job : jobs) reinterpret_cast<LoadJob*>(job)->Release();
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0],
              "There are still 1 files remaining the open queue.\n\nContinue loading these files?  ");
    EXPECT_EQ(questions_.boxId, 11u);
    EXPECT_EQ(questions_.type, 0x23u);
  }
  // The last file failing leaves nothing to ask about.
  questions_.asked.clear();
  // The result is success even though the second file failed: a failure is reported only when it
  // makes the user stop with files left.
  EXPECT_EQ(OpenFiles(processor, {list[0], list[1]}, kLoadQuiet, questions_, host_.window), kStatusOk);
  Ended(1);
  for (LPARAM job : Opened()) reinterpret_cast<LoadJob*>(job)->Release();
  EXPECT_TRUE(questions_.asked.empty());
}

}  // namespace
