// An animation saved over the file it is read from: the frames its content
// and its undo states have not read yet stay readable through the undo copy
// of the old file, also after an undo, whatever the new file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/base/Array.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/base/OperationStatus.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/DocumentSaver.h"
#include "operations/executors/FrameExecutors.h"
#include "operations/executors/SaveExecutor.h"
#include "operations/files/DocumentLoader.h"
#include "operations/tests/helpers/RealServerHost.h"
#include "platform/timers.h"

namespace {

constexpr uint32_t kFrames = 3;

class AnimationSaveTest : public RealServerHost {
 protected:
  void SetUp() override {
    RealServerHost::SetUp();
    saver_ = std::make_unique<DocumentSaver>(processor, *submitter, catalog_, questions, mainWindow);
    InstallSaveExecutor(queue->Executors(), catalog_);
    InstallFrameExecutors(queue->Executors());
    ASSERT_EQ(catalog_.FindByName(&crvExport_, "PAVIX.CRVExport", kCategoryExport), kStatusOk);
    ASSERT_EQ(catalog_.FindByName(&crvImport_, "PAVIX.CRVImport", kCategoryImport), kStatusOk);
    folder_ = registry.folder() + "/out/";
    temporary_ = registry.folder() + "/temporary/";
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(temporary_);
    settings.TemporaryFolder = temporary_.c_str();
    settings.Undo_KeepUndoAfterSave = 1;
    target_ = folder_ + "walk.crv";
  }
  void TearDown() override {
    reader_.Reset();
    RealServerHost::TearDown();
    saver_.reset();
  }

  TestDocument* Add(uint32_t id, const RefPtr<DocData>& content) {
    frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(id, content, kDocKindAnimation)));
    TestDocument* document = frame.documents.back().Get();
    frame.active.Set(document->AddWindow());
    progress->AddOwner(&document->Owner());
    return document;
  }

  Status Save(TestDocument& document, const char* sourcePath, bool readBack = false) {
    const int before = completions;
    const Status submitted =
        saver_->SaveDocument(crvExport_, nullptr, target_.c_str(), document, sourcePath, readBack, 0);
    if (submitted == kStatusOk) PumpUntil(before + 1);
    return submitted == kStatusOk ? lastCompletion : submitted;
  }

  // Every unlocked block that can be read again from its source lets go of its pixels.
  void DropUnchangedBlocks() {
    manager.SetPhysicalMemory(1);
    manager.SetSwapClock(timeGetTime() + 100000);
    manager.SwapPass();
  }

  // Frames of random pixels, each of its own seed.
  RefPtr<DocData> PaintedFrames() {
    RefPtr<DocData> content(new DocData(manager));
    EXPECT_EQ(content->Create(SmallImage(1, kFrames, 16, 8)), kStatusOk);
    for (int64_t f = 0; f < content->FrameCount(); ++f) PaintRandom(manager, *content->Cell(f, 0), uint32_t(f + 1));
    return content;
  }

  std::vector<uint32_t> FramePixels(DocData& content) {
    std::vector<uint32_t> pixels;
    for (int64_t f = 0; f < content.FrameCount(); ++f) {
      RefPtr<TiledBitmap> cell;
      EXPECT_EQ(content.LockCell(cell, 0, f), kStatusOk);
      for (POINT p : {POINT{0, 0}, POINT{7, 3}, POINT{15, 7}}) pixels.push_back(cell ? Pixel32(*cell, p.x, p.y) : 0);
    }
    return pixels;
  }

  std::unique_ptr<DocumentSaver> saver_;
  PluginRef<IImportReader> reader_;
  int32_t crvExport_ = -1;
  int32_t crvImport_ = -1;
  std::string folder_;
  std::string temporary_;
  std::string target_;
};

TEST_F(AnimationSaveTest, UnreadFramesStayReadableThroughTheUndoCopy) {
  RefPtr<DocData> original = PaintedFrames();
  const std::vector<uint32_t> expected = FramePixels(*original);
  TestDocument* first = Add(1, original);
  ASSERT_EQ(Save(*first, ""), kStatusOk);

  // The file opened again: its cells are read from the file when first used.
  RefPtr<DocData> loaded(new DocData(manager));
  ASSERT_EQ(LoadFileWithFilter(catalog_, target_.c_str(), crvImport_, *loaded, reader_, 2), kStatusOk);
  loaded->SetSourcePlugin(crvImport_);
  ASSERT_NE(loaded->SourceId(), 0u);
  reader_.Reset();
  TestDocument* document = Add(2, loaded);
  // An undo step that drops frame 0: the new file's frames no longer match the old file's.
  U32Array list(4, 4);
  list.Add(0);
  const int before = completions;
  ASSERT_EQ(DeleteFrameList(processor, 2, &list), kStatusOk);
  PumpUntil(before + 1);
  ASSERT_EQ(document->Content()->FrameCount(), kFrames - 1);

  ASSERT_EQ(Save(*document, target_.c_str()), kStatusOk);
  DropUnchangedBlocks();
  EXPECT_EQ(FramePixels(*document->Content()), std::vector<uint32_t>(expected.begin() + 3, expected.end()));
  ASSERT_EQ(ExecuteCommand(processor, kCmdUndo, 2), kStatusOk);
  DropUnchangedBlocks();
  EXPECT_EQ(FramePixels(*document->Content()), expected);
}

TEST_F(AnimationSaveTest, AReadBackFileThatCannotReplaceTheTargetUndoesTheSave) {
  RefPtr<DocData> original = PaintedFrames();
  const std::vector<uint32_t> expected = FramePixels(*original);
  TestDocument* document = Add(1, original);
  // Only a file can be replaced, whoever runs the test.
  std::filesystem::create_directory(target_);

  EXPECT_EQ(Save(*document, "", true), kStatusSaveUndone);
  EXPECT_EQ(document->Content().Get(), original.Get()) << "the read-back content was committed";
  EXPECT_EQ(FramePixels(*document->Content()), expected);
  EXPECT_TRUE(std::filesystem::is_directory(target_));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"walk.crv"}) << "the written file stayed";
  EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
}

}  // namespace
