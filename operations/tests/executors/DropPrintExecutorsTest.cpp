// A new document's content from dropped frames and layers, and printing,
// which hands the device context back to the system in every case.
#include <gtest/gtest.h>

#include "imaging/document/OpParams.h"
#include "operations/executors/DropPrintExecutors.h"
#include "operations/params/PrinterDcParams.h"
#include "operations/tests/helpers/ExecutorHost.h"
#include "platform/gdi.h"

namespace {

// Both print calls end in Printed, which notes the context, the content and which of the two was
// used, then returns whatever status the test has put in result.
class FakePrinter : public DocumentPrinter {
 public:
  Status PrintBitmap(HDC dc, OpDocument&, DocData& content, ProgressReporter*) override {
    return Printed(dc, content, "bitmap");
  }
  Status PrintAnimation(HDC dc, OpDocument&, DocData& content, ProgressReporter*) override {
    return Printed(dc, content, "animation");
  }
  Status Printed(HDC dc, DocData& content, const char* kind) {
    this->dc = dc;
    this->kind = kind;
    printedContent = &content;
    return result;
  }

  HDC dc{};
  std::string kind;
  // Kept for comparing addresses only. It holds no reference, so it must not be followed once the
  // document is closed.
  DocData* printedContent = nullptr;
  Status result = kStatusOk;
};

class DropPrintExecutorsTest : public ExecutorHost {
 protected:
  void SetUp() override { InstallDropPrintExecutors(executors, &printer); }

  FakePrinter printer;
};

TEST_F(DropPrintExecutorsTest, DroppedFramesBecomeTheNewContentAndTheDocumentStays) {
  // The selection below is layers 0 and 2 with frames 1 and 2. The bitmap command keeps one of the
  // two frames, the merged animation folds the two layers into one, and the plain animation keeps
  // both counts.
  const struct {
    UINT command;
    int64_t frames;
    int32_t layers;
  } cases[] = {{NewDocFromDropParams::kCreateAnimation, 2, 2},
               {NewDocFromDropParams::kCreateBitmap, 1, 2},
               {NewDocFromDropParams::kCreateMergedAnimation, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<NewDocFromDropParams> params(new NewDocFromDropParams);
    ASSERT_EQ(params->SetFromDropCommand(c.command), kStatusOk);
    ASSERT_EQ(Run(*document, kDocOpNewDocFromDrop, params.Get(), Select({0, 2}, 0, {1, 2}, 2)), kStatusOk);
    // The executor hands the new content back in the record's source.
    ASSERT_TRUE(params->source);
    EXPECT_EQ(params->source->FrameCount(), c.frames);
    EXPECT_EQ(params->source->LayerCount(), c.layers);
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    ExpectProgressRises();
    frame.Close(document);
  }
}

TEST_F(DropPrintExecutorsTest, PrintingDeletesTheDeviceContextAlsoWhenItFails) {
  for (Status result : {kStatusOk, kStatusFailed}) {
    TestDocument* document = OpenPatterned(8);
    printer.result = result;
    RefPtr<PrinterDcParams> params(new PrinterDcParams);
    params->printer = CreateCompatibleDC(HDC());
    ASSERT_TRUE(params->printer);
    // Copied before the run, so the checks below do not depend on what the executor leaves in the
    // record.
    const HDC dc = params->printer;
    DocData* current = document->Content().Get();
    EXPECT_EQ(Run(*document, kDocOpPrint, params.Get(), Select({0}, 0)), result);
    EXPECT_EQ(printer.dc, dc);
    EXPECT_EQ(printer.kind, "animation");
    EXPECT_EQ(printer.printedContent, current);
    // DeleteDC fails for a handle that is already deleted, so false here proves that the executor
    // deleted it, whichever status the printer gave.
    EXPECT_FALSE(DeleteDC(dc));
    frame.Close(document);
  }
}

}  // namespace
