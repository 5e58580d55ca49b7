// Saving through the real server's PNG writer: the target is replaced only
// by a rename of a complete file, keeps its permission bits, and a failed
// or cancelled save leaves it byte-identical with nothing temporary behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/DocumentSaver.h"
#include "operations/executors/SaveExecutor.h"
#include "operations/files/ExportPlan.h"
#include "operations/tests/helpers/RealServerHost.h"
#include "operations/tests/helpers/TestFilterServer.h"
#include "platform/com.h"
#include "platform/dialogs.h"

namespace {

constexpr uint32_t kWidth = 7;
constexpr uint32_t kHeight = 4;

// What ImageMagick reads from a file, as RGBA bytes.
std::string MagickPixels(const std::string& path) {
  // The exit status is not looked at: a decode that gives nothing simply differs from the 7 * 4 *
  // 4 = 112 bytes of DocumentPixels.
  const std::string command = "convert '" + path + "' -depth 8 rgba:- 2>/dev/null";
  std::string bytes;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) bytes.append(buffer, n);
    pclose(pipe);
  }
  return bytes;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator promises no order, so the names are sorted to be comparable with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Saves go through the saver, the submitter and the task queue, but the queue's save executor is a
// wrapper around the real one. Two flags let a test cancel a save before it starts or turn its
// result into a failure afterwards.
class SaveFilesTest : public RealServerHost {
 protected:
  void SetUp() override {
    RealServerHost::SetUp();
    saver_ = std::make_unique<DocumentSaver>(processor, *submitter, catalog_, questions, mainWindow);
    // The real executor goes into save_ and not into the queue, so that the wrapper set on the
    // queue can find and call it. With failAfter_ the real one has already run when its status is
    // replaced, so the failure comes late.
    InstallSaveExecutor(save_, catalog_);
    queue->Executors().Set(kDocOpSaveFile, [this](DocOpThread& thread, DocOpTask& task, RefObject* params) {
      if (cancelFirst_ && task.progress) task.progress->Cancel();
      const Status status = (*save_.Find(kDocOpSaveFile))(thread, task, params);
      return failAfter_ ? kStatusFailed : status;
    });
    folder_ = registry.folder() + "/out/";
    temporary_ = registry.folder() + "/temporary/";
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(temporary_);
    settings.TemporaryFolder = temporary_.c_str();

    RefPtr<DocData> content(new DocData(manager));
    ASSERT_EQ(content->Create(SmallImage(1, 1, kWidth, kHeight)), kStatusOk);
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content->LockCell(cell, 0, 0), kStatusOk);
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        // Rows alike: the row order at the plug-in boundary belongs to the pixel exchange, not to saving.
        SetPixel32(*cell, int32_t(x), int32_t(y), 0xff000000u | (x * 30) << 16 | (x * 7) << 8 | (x + 1));
      }
    }
    content->MarkCellModified(0, 0);
    // Id 1 is what the command test passes to SaveFile; the 7 there matches no document.
    // frame.documents holds the reference and document_ only borrows it.
    frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(1, content, kDocKindBitmap)));
    document_ = frame.documents.back().Get();
    frame.active.Set(document_->AddWindow());
    progress->AddOwner(&document_->Owner());
  }
  void TearDown() override {
    // The saver is released after the base has shut down, so it still exists for whatever that
    // tear-down finishes.
    RealServerHost::TearDown();
    saver_.reset();
  }

  // RGBA bytes of the document's pixels, as ImageMagick gives them.
  std::string DocumentPixels() {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(document_->Content()->LockCell(cell, 0, 0), kStatusOk);
    std::string bytes;
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        const uint32_t p = Pixel32(*cell, int32_t(x), int32_t(y));
        // 0xAARRGGBB becomes R, G, B, A: the pixel at x = 1 is 0xff1e0702 and gives the bytes 1e
        // 07 02 ff.
        bytes += {char(p >> 16), char(p >> 8), char(p), char(p >> 24)};
      }
    }
    return bytes;
  }

  Status Save(const std::string& target) {
    // Read before the save is submitted, so its completion counts as a new one however early it
    // comes. A refused save returns its status at once, because pumping would wait for a
    // completion that is not coming.
    const int before = completions;
    const Status submitted = saver_->SaveDocument(pngIndex_, nullptr, target.c_str(), *document_, "", true, 0);
    if (submitted == kStatusOk) PumpUntil(before + 1);
    return submitted == kStatusOk ? lastCompletion : submitted;
  }

  DocOpExecutors save_;
  std::unique_ptr<DocumentSaver> saver_;
  TestDocument* document_ = nullptr;
  std::string folder_;
  std::string temporary_;
  bool cancelFirst_ = false;
  bool failAfter_ = false;
};

// Runs with the same-folder setting on and off, and looks for leftovers both beside the target and
// in the temporary folder.
TEST_F(SaveFilesTest, AGoodSaveRenamesANewFileOverTheTarget) {
  for (uint32_t sameFolder : {1u, 0u}) {
    SCOPED_TRACE(sameFolder);
    settings.Undo_SaveInSameDir = sameFolder;
    const std::string target = folder_ + "picture.png";
    std::ofstream(target) << "the old bytes";
    // 0640 differs from the 0644 a new file gets under the usual umask, so a target that merely
    // took over the new file's bits would show.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::ifstream heldOpen(target, std::ios::binary);
    ASSERT_EQ(Save(target), kStatusOk);
    // The handle opened before still reads the old file: it was replaced, not rewritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(heldOpen), std::istreambuf_iterator<char>()),
              "the old bytes");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(MagickPixels(target), DocumentPixels());
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.png"});
    EXPECT_TRUE(FolderNames(temporary_).empty());
    EXPECT_TRUE(questions.asked.empty());
    std::filesystem::remove(target);
  }
}

// Gives no path for any document, so in the command test the target can come only from the
// command's own argument.
class NoFilePaths : public DocumentPaths {
 public:
  String FilePath(OpDocument&) override { return String(); }
};

TEST_F(SaveFilesTest, TheSaveCommandSavesThroughTheSaver) {
  NoFilePaths paths;
  InstallSaveCommand(processor, *saver_, paths);
  const String target = (folder_ + "command.png").c_str();
  const int before = completions;
  // An OK here means the save was accepted; its outcome comes later, in lastCompletion.
  ASSERT_EQ(SaveFile(processor, 1, &target, pngIndex_, nullptr, 0, 0), kStatusOk);
  PumpUntil(before + 1);
  EXPECT_EQ(lastCompletion, kStatusOk);
  EXPECT_EQ(MagickPixels(target.c_str()), DocumentPixels());
  // No such document, or no target: refused, nothing written.
  EXPECT_EQ(SaveFile(processor, 7, &target, pngIndex_, nullptr, 0, 0), kStatusInvalidArgument);
  EXPECT_EQ(SaveFile(processor, 1, nullptr, pngIndex_, nullptr, 0, 0), kStatusInvalidArgument);
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"command.png"});
}

TEST_F(SaveFilesTest, AFailedOrCancelledSaveLeavesTheTargetAsItWas) {
  // Cancelling must end without a message box, while a failure must show exactly one.
  const struct {
    bool cancel;
    bool fail;
    size_t boxes;
  } cases[] = {{true, false, 0}, {false, true, 1}};
  const std::string target = folder_ + "picture.png";
  // Written once for all four rounds, so each later round also starts from what the one before
  // left behind.
  std::ofstream(target) << "the old bytes";
  for (const auto& c : cases) {
    for (uint32_t sameFolder : {1u, 0u}) {
      SCOPED_TRACE(std::to_string(c.cancel) + " " + std::to_string(sameFolder));
      settings.Undo_SaveInSameDir = sameFolder;
      cancelFirst_ = c.cancel;
      failAfter_ = c.fail;
      // The list keeps growing from save to save; clearing it makes the count below belong to this
      // round.
      questions.asked.clear();
      EXPECT_NE(Save(target), kStatusOk);
      EXPECT_EQ(Bytes(target), "the old bytes");
      EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.png"});
      EXPECT_TRUE(FolderNames(temporary_).empty());
      EXPECT_EQ(questions.asked.size(), c.boxes);
      EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    }
  }
}

// The answer decides: after IDNO the save ends as failed with the file untouched, after IDYES the
// same call goes through and the read-only mark is gone.
TEST_F(SaveFilesTest, AReadOnlyTargetIsMadeWritableOnlyWhenTheUserAgrees) {
  const std::string target = folder_ + "picture.png";
  std::ofstream(target) << "the old bytes";
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  questions.answer = IDNO;
  EXPECT_EQ(Save(target), kStatusFailed);
  EXPECT_EQ(Bytes(target), "the old bytes");
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "The file " + target + " is read only.\n\nDo you want to make it writable?");
  EXPECT_EQ(questions.boxId, 75u);
  questions.answer = IDYES;
  EXPECT_EQ(Save(target), kStatusOk);
  EXPECT_EQ(MagickPixels(target), DocumentPixels());
  // A missing file would fail this too, since GetFileAttributesA then returns a value with all
  // bits set.
  EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

}  // namespace

namespace {

// The raw writer's misbehaviours, each over an existing target.
class SaveWithWritersTest : public OperationHost {
 protected:
  // COM has to be up before the plug-ins are registered and used. TearDown goes the other way and
  // calls CoUninitialize last, once the saver is gone and the catalogue is shut down.
  void SetUp() override {
    OperationHost::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // The reader is registered along with the writer because a good save is expected to leave it
    // as the document's source plug-in.
    server_.Register(catalog_, {&CLSID_TestRawImport, &CLSID_TestRawExport});
    frame.catalog = &catalog_;
    writerIndex_ = catalog_.IndexOfClsid(CLSID_TestRawExport);
    saver_ = std::make_unique<DocumentSaver>(processor, *submitter, catalog_, questions, mainWindow);
    InstallSaveExecutor(queue->Executors(), catalog_);
    folder_ = registry.folder() + "/out/";
    std::filesystem::create_directories(folder_);
    settings.TemporaryFolder = (registry.folder() + "/").c_str();
    settings.Progress_Tool_WaitAsync = 10;
    document_ = frame.Open(manager, 1, SmallImage(1, 1, 6, 4));
    progress->AddOwner(&document_->Owner());
  }
  void TearDown() override {
    OperationHost::TearDown();
    saver_.reset();
    catalog_.Shutdown();
    CoUninitialize();
  }

  PluginCatalog catalog_;
  TestFilterServer server_;
  std::unique_ptr<DocumentSaver> saver_;
  int32_t writerIndex_ = -1;
  TestDocument* document_ = nullptr;
  std::string folder_;
};

TEST_F(SaveWithWritersTest, EveryFailureLeavesTheTargetByteIdentical) {
  const std::string target = folder_ + "picture.raw";
  std::ofstream(target) << "the old bytes";
  // The writer is opened within SaveDocument, so the two open failures come back from the call
  // itself; the later ones are accepted first and arrive as a completion. An aborted open and a
  // cancelled save show no box.
  const struct {
    int32_t mode;
    Status submitted;
    size_t boxes;
  } cases[] = {{kWriterFailsOpen, kStatusFailed, 1},
               {kWriterAbortsOpen, kStatusFailed, 0},
               {kWriterFailsHalfway, kStatusOk, 1},
               {kWriterFailsClose, kStatusOk, 1},
               {kWriterCrawls, kStatusOk, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    questions.asked.clear();
    ParameterSet options;
    SetInts(options, {c.mode});
    const int before = completions;
    EXPECT_EQ(saver_->SaveDocument(writerIndex_, &options, target.c_str(), *document_, "", true, 0), c.submitted);
    // This writer loops until Progress fails, so without the cancel the pump below would wait for
    // a completion that never comes.
    if (c.mode == kWriterCrawls) {
      ASSERT_TRUE(document_->Busy());
      CancelProgressTask(document_->Owner(), true);
    }
    if (c.submitted == kStatusOk) PumpUntil(before + 1);
    EXPECT_EQ(Bytes(target), "the old bytes");
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.raw"});
    EXPECT_EQ(questions.asked.size(), c.boxes);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
  }
  // And a good one replaces it, read back through the raw reader.
  ParameterSet good;
  SetInts(good, {kWriterGood});
  const int before = completions;
  ASSERT_EQ(saver_->SaveDocument(writerIndex_, &good, target.c_str(), *document_, "", true, 0), kStatusOk);
  PumpUntil(before + 1);
  EXPECT_EQ(lastCompletion, kStatusOk);
  EXPECT_EQ(Bytes(target).substr(0, 4), "CRAW");
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.raw"});
  // TestWriter names the raw reader as its companion, and after the save that reader is the
  // document's source plug-in.
  EXPECT_EQ(document_->Content()->SourcePlugin(), catalog_.IndexOfClsid(CLSID_TestRawImport));
}

// Calls ExportFrame directly, without saver or queue. In this mode the writer puts out the whole
// picture and only its Close fails, so even a file with all its bytes must not reach the target.
TEST_F(SaveWithWritersTest, AFrameWhoseWriterFailsToCloseLeavesTheTarget) {
  const std::string target = folder_ + "frame.raw";
  std::ofstream(target) << "the old bytes";
  ParameterSet options;
  SetInts(options, {kWriterFailsClose});
  ExportEntry entry;
  entry.file = target.c_str();
  EXPECT_EQ(ExportFrame(catalog_, *document_->Content(), entry, writerIndex_, options), kStatusSourceFailed);
  EXPECT_EQ(Bytes(target), "the old bytes");
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"frame.raw"});
}

}  // namespace
