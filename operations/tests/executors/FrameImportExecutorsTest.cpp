// Frame import and Insert Special: images of a file list go in as frames,
// fitted to the document; failed files are listed afterwards.
#include <gtest/gtest.h>

#include <string>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/executors/FrameImportExecutors.h"
#include "operations/params/FrameParams.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "operations/tests/helpers/TestFilterServer.h"
#include "operations/tests/helpers/TestOperations.h"

namespace {

constexpr int64_t kMs = TimeSpan::kNsPerMillisecond;

class FrameImportExecutorsTest : public ExecutorHost {
 protected:
  // The executors get the same catalog into which FileImportTest later registers its filters.
  void SetUp() override { InstallFrameImportExecutors(executors, catalog_); }

  // A one-frame image of w x h whose pixels name their place.
  RefPtr<DocData> Image(uint32_t w, uint32_t h) {
    RefPtr<DocData> image(new DocData(manager));
    EXPECT_EQ(image->Create(SmallImage(1, 1, w, h)), kStatusOk);
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(image->LockCell(cell, 0, 0), kStatusOk);
    for (uint32_t y = 0; y < h; ++y) {
      // Opaque, with the row above the low byte and the column plus one in it: x = 1, y = 0 gives
      // 0xff000002. Past column 254 the sum spills into the row bits, so places are told apart
      // only in images up to 255 pixels wide.
      for (uint32_t x = 0; x < w; ++x) SetPixel32(*cell, int32_t(x), int32_t(y), 0xff000000u | (y << 8) | (x + 1));
    }
    image->MarkCellModified(0, 0);
    return image;
  }

  // The tests hold a reference to the list as well, so they can still ask it for loaded and failed
  // files after the run.
  RefPtr<RefObject> Record(FileList* list, uint32_t position, uint32_t layer = 0) {
    auto* params = new ImportFramesParams;
    params->files.Set(list);
    params->insertPosition = position;
    params->layer = layer;
    return RefPtr<RefObject>(params);
  }

  PluginCatalog catalog_;
};

TEST_F(FrameImportExecutorsTest, ImagesGoInAsFramesAndUndoRestoresTheDocument) {
  for (uint32_t format : {8u, 9u}) {
    SCOPED_TRACE(format);
    TestDocument* document = OpenPatterned(format);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<FileList> list(new FileList);
    InsertOptions options{};
    options.frameDelayNs = 70 * kMs;
    options.placement = 1;
    list->SetInsertOptions(options);
    ASSERT_EQ(list->AddImage(Image(8, 6).Get()), kStatusOk);
    ASSERT_EQ(list->AddImage(Image(64, 48).Get()), kStatusOk);
    ASSERT_EQ(Run(*document, kDocOpInsertSpecial, Record(list.Get(), 1).Get(), Select({0}, 0)), kStatusOk);
    DocData& content = *document->Content();
    // The patterned document has three frames and the list adds one for each of its two images.
    EXPECT_EQ(content.FrameCount(), 5);
    // The delay comes from the insert options.
    EXPECT_EQ(content.Frame(1).delay.nanoseconds, 70 * kMs);
    // The inserted frames, at index 1 and 2, become the selection, and the first of them becomes
    // current.
    EXPECT_EQ(task->after.Frames().Count(), 2);
    EXPECT_EQ(task->after.Frames().At(0), 1u);
    EXPECT_EQ(task->after.CurrentFrame(), 1);
    ExpectProgressRises();
    ExpectUndoRedo(*document, before, Snapshot(content));
    frame.Close(document);
  }
}

TEST_F(FrameImportExecutorsTest, AnUnscaledImageIsPlacedByItsAlignment) {
  // A 2 x 1 image on a 4 x 3 document: vertical 0 is the bottom row, which DocData counts last.
  const struct {
    // The low byte places the image horizontally and the high byte vertically, each from 0 to 2.
    // There are 4 - 2 = 2 spare columns and 3 - 1 = 2 spare rows, so x is the low byte and y is 2
    // minus the high byte: 0x0101 gives 1, 1 and 0x0200 gives 0, 0.
    uint32_t anchor;
    int32_t x;
    int32_t y;
  } cases[] = {{0x0000, 0, 2}, {0x0101, 1, 1}, {0x0202, 2, 0}, {0x0200, 0, 0}, {0x0002, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    TestDocument* document = frame.Open(manager, 1, SmallImage(1, 1, 4, 3));
    RefPtr<FileList> list(new FileList);
    InsertOptions options{};
    options.anchor = c.anchor;
    list->SetInsertOptions(options);
    ASSERT_EQ(list->AddImage(Image(2, 1).Get()), kStatusOk);
    ASSERT_EQ(Run(*document, kDocOpInsertSpecial, Record(list.Get(), 0).Get(), Select({0}, 0, {0})), kStatusOk);
    RefPtr<TiledBitmap> cell;
    // Inserting at position 0 makes the imported image frame 0, and the original frame moves to
    // index 1.
    ASSERT_EQ(document->Content()->LockCell(cell, 0, 0), kStatusOk);
    EXPECT_EQ(Pixel32(*cell, c.x, c.y), 0xff000001u);
    EXPECT_EQ(Pixel32(*cell, c.x + 1, c.y), 0xff000002u);
    frame.Close(document);
  }
}

TEST_F(FrameImportExecutorsTest, GrowingStopsAtTheLargestSide) {
  TestDocument* document = frame.Open(manager, 1, SmallImage(1, 1, 64, 48));
  RefPtr<FileList> list(new FileList);
  InsertOptions options{};
  // Lets the document grow to the size of the image. The width of 5000 is cut to 4000, while the
  // height stays at 48 because the image is only 2 rows high.
  options.dimensions = 1;
  list->SetInsertOptions(options);
  ASSERT_EQ(list->AddImage(Image(5000, 2).Get()), kStatusOk);
  ASSERT_EQ(Run(*document, kDocOpInsertSpecial, Record(list.Get(), 0).Get(), Select({0}, 0, {0})), kStatusOk);
  EXPECT_EQ(document->Content()->Info().width, 4000u);
  EXPECT_EQ(document->Content()->Info().height, 48u);
  EXPECT_EQ(document->Content()->FrameCount(), 2);
}

TEST_F(FrameImportExecutorsTest, OutOfRangeOptionsChangeNothing) {
  // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
  // have different types and the loop's list cannot be deduced.
  for (auto set : {+[](InsertOptions& o) { o.dimensions = 2; }, +[](InsertOptions& o) { o.placement = 2; }}) {
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<FileList> list(new FileList);
    InsertOptions options{};
    set(options);
    list->SetInsertOptions(options);
    ASSERT_EQ(list->AddImage(Image(8, 6).Get()), kStatusOk);
    EXPECT_EQ(Run(*document, kDocOpInsertSpecial, Record(list.Get(), 0).Get(), Select({0}, 0)), kStatusFailed);
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    frame.Close(document);
  }
}

TEST_F(FrameImportExecutorsTest, TheFailureBoxNamesFifteenFiles) {
  FileList list;
  for (int i = 0; i < 16; ++i) {
    // One file more than the box names, so the sixteenth is replaced by the closing line.
    list.AddFile(("f" + std::to_string(i)).c_str());
    // The text lists entries by this flag, set by hand here since nothing is imported.
    list.Entry(size_t(i)).flags |= FileEntry::kFailed;
  }
  std::string expected = "The following files could not be imported:";
  for (int i = 0; i < 15; ++i) expected += "\r\nf" + std::to_string(i);
  expected += "\r\n...More Files";
  EXPECT_EQ(std::string(list.FailureText().c_str()), expected);
  // A list without failures gives an empty text.
  EXPECT_TRUE(FileList().FailureText().IsEmpty());
}

// Adds what reading real files needs: COM on the test's thread, import filters in the catalog and
// a folder to write to.
class FileImportTest : public FrameImportExecutorsTest {
 protected:
  void SetUp() override {
    // The test framework calls only the most derived SetUp, so the import executors would not be
    // installed without this call.
    FrameImportExecutorsTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    server_.Register(catalog_, {&CLSID_TestNoLayers, &CLSID_TestRawImport});
    folder_ = registry.folder() + "/";
  }
  void TearDown() override {
    // Objects created through COM have to be released before CoUninitialize, so the catalog is
    // shut down first.
    catalog_.Shutdown();
    CoUninitialize();
  }

  TestFilterServer server_;
  std::string folder_;
};

TEST_F(FileImportTest, FilesAreReadInOrderAndFailuresAreKeptForTheReport) {
  // Each file has a single colour, so one pixel tells which file a frame came from.
  WriteRawFile(folder_ + "a.raw", 64, 48, [](uint32_t, uint32_t) { return 0xff0000aau; });
  WriteRawFile(folder_ + "b.raw", 64, 48, [](uint32_t, uint32_t) { return 0xff0000bbu; });
  // Without a limit the two readable files make 3 + 2 = 5 frames, and the missing one does not
  // stop the file after it. With a limit of 1 nothing is inserted and no file counts as loaded,
  // yet the run still returns kStatusOk.
  const struct {
    int32_t frameLimit;
    Status result;
    int64_t frames;
    int32_t loaded;
  } cases[] = {{-1, kStatusOk, 5, 2}, {1, kStatusOk, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameLimit);
    settings.ImportFrames_WarningIfNumFrames = c.frameLimit;
    TestDocument* document = OpenPatterned(8);
    RefPtr<FileList> list(new FileList);
    list->AddFile((folder_ + "a.raw").c_str());
    list->AddFile((folder_ + "missing.raw").c_str());
    list->AddFile((folder_ + "b.raw").c_str());
    EXPECT_EQ(Run(*document, kDocOpImportFrames, Record(list.Get(), 3).Get(), Select({0}, 0)), c.result);
    DocData& content = *document->Content();
    EXPECT_EQ(content.FrameCount(), c.frames);
    EXPECT_EQ(list->LoadedCount(), c.loaded);
    if (c.loaded == 2) {
      EXPECT_EQ(PixelOf(content, 0, 3), 0xff0000aau);
      EXPECT_EQ(PixelOf(content, 0, 4), 0xff0000bbu);
    }
    // Holds in both rows: the missing file is reported even when no frames go in.
    EXPECT_NE(std::string(list->FailureText().c_str()).find("missing.raw"), std::string::npos);
    frame.Close(document);
  }
}

}  // namespace
