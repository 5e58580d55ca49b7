// New: the document the New dialog's record describes.
#include "app/documents/NewImage.h"

#include <gtest/gtest.h>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/CmdCalls.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

NewDocRecord Record(uint32_t kind, uint32_t frames, double resolution) {
  NewDocRecord record;
  record.kind = kind;
  record.frames = frames;
  record.layers = 2;
  record.resolution = resolution;
  record.widthPx = 30;
  record.heightPx = 20;
  record.widthNm = 5'000'000'000LL;
  record.delayNs = 40'000'000;
  return record;
}

TEST(NewImageHeaderTest, TheKindDecidesTheFramesAndTheResolutionFallsBackTo75) {
  struct Case {
    uint32_t kind;
    uint32_t frames;
    double resolution;
    uint32_t wantFrames;
    uint32_t wantFlags;
    uint32_t wantDpi;
  };
  // A bitmap asked for 5 frames gets 1, while an animation keeps its 5, or its single one. The
  // resolution 150.7 loses its fraction and becomes 150 rather than 151, and 0.0 becomes 75.
  for (const Case& c : {Case{kDocKindBitmap, 5, 150.7, 1, 0, 150}, Case{kDocKindAnimation, 5, 0.0, 5, 1, 75},
                        Case{kDocKindAnimation, 1, 96.0, 1, 1, 96}}) {
    SCOPED_TRACE(c.kind * 10 + c.frames);
    // The header is packed: its 8-byte fields are read by value.
    const ImageInfo info = NewImageHeader(Record(c.kind, c.frames, c.resolution));
    EXPECT_EQ(info.frameCount, c.wantFrames);
    EXPECT_EQ(info.flags, c.wantFlags);
    EXPECT_EQ(info.xDpi, c.wantDpi);
    EXPECT_EQ(info.yDpi, c.wantDpi);
    EXPECT_EQ(info.layerCount, 2u);
    // The stride is 30 pixels of 4 bytes each, 120 bytes.
    EXPECT_EQ(info.stride, 120u);
    // EXPECT_EQ binds references to its arguments, so the braces first make an aligned copy of the
    // packed field.
    EXPECT_EQ(int64_t{info.physicalWidthNm}, 5'000'000'000LL) << "the record's size, not one computed from the pixels";
    EXPECT_EQ(int64_t{info.defaultFrameDelayNs}, 40'000'000);
    EXPECT_EQ(info.version, 1u);
  }
}

class NewImageTest : public ViewFrameFixture {};

TEST_F(NewImageTest, TheRecordBecomesAnUnmodifiedDocumentOnItsBackground) {
  NewDocRecord record = Record(kDocKindAnimation, 3, 75.0);
  // The channels have 16 bits each, so full red and full alpha become 0xffff0000 in the 8-bit
  // pixel read below.
  record.background = {0, 0, 0xffff, 0xffff};  // blue, green, red, alpha
  ASSERT_EQ(OpenNewImage(frame, manager, record), kStatusOk);
  PumpMessages();
  ASSERT_EQ(frame.GetDocList().GetCount(), 1);
  // The snapshot is a temporary, but the frame's list still holds the document, so the plain
  // pointer stays valid.
  auto* document = dynamic_cast<Document*>(frame.GetDocList().Snapshot()[0].Get());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Kind(), DocKind::kAnimation);
  EXPECT_EQ(document->IsModified(), 0) << "nothing to save yet";
  ASSERT_EQ(document->GetViewCount(), 1);
  DocData& content = *document->Data();
  EXPECT_EQ(content.FrameCount(), 3);
  EXPECT_EQ(content.LayerCount(), 2);
  RefPtr<TiledBitmap> cell;
  // With two layers and three frames, index 2 can only mean the last frame. Its far corner, 29, 19
  // of 30 by 20, shows that the background fills every frame to the edge.
  ASSERT_EQ(content.LockCell(cell, 0, 2), kStatusOk);
  EXPECT_EQ(Pixel32(*cell, 29, 19), 0xffff0000u);
}

TEST_F(NewImageTest, AnUnknownKindMakesNothing) {
  EXPECT_EQ(OpenNewImage(frame, manager, Record(3, 1, 75.0)), kStatusInvalidArgument);
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

// File > New hands the dialog's stored bytes to the command processor.
TEST_F(NewImageTest, TheNewCommandMakesTheDocumentItsBytesDescribe) {
  // The handler has to be installed before NewDocument sends its bytes through the processor.
  InstallNewDocument(processor, frame, manager);
  const NewDocRecord::Bytes good = Record(kDocKindBitmap, 5, 0.0).Pack();
  const NewDocRecord::Bytes otherKind = Record(3, 1, 75.0).Pack();
  // The entries point into good and otherKind, which must outlive the table. They cover a record
  // one byte short, no bytes at all, and a record of full length whose kind is unknown.
  const struct {
    const uint8_t* bytes;
    size_t size;
    Status expected;
  } refused[] = {
      {good.data(), good.size() - 1, kStatusInvalidArgument},
      {nullptr, 0, kStatusInvalidArgument},
      {otherKind.data(), otherKind.size(), kStatusInvalidArgument},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(NewDocument(processor, c.bytes, c.size), c.expected) << c.size;
    // The count is checked after each refusal, so a document made before the error was returned
    // would show.
    EXPECT_EQ(frame.GetDocList().GetCount(), 0);
  }
  // The same bytes, now at full length, are accepted. They hold 5 frames and a resolution of 0.0,
  // from which come the single frame and the 75 expected below.
  ASSERT_EQ(NewDocument(processor, good.data(), good.size()), kStatusOk);
  PumpMessages();
  ASSERT_EQ(frame.GetDocList().GetCount(), 1);
  auto* document = dynamic_cast<Document*>(frame.GetDocList().Snapshot()[0].Get());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Kind(), DocKind::kBitmap);
  EXPECT_EQ(document->Data()->FrameCount(), 1) << "a bitmap has one frame";
  EXPECT_EQ(document->Data()->Info().xDpi, 75u);
  EXPECT_EQ(document->Data()->Info().width, 30u);
  EXPECT_EQ(processor.GetRecordCount(), 0) << "nothing to undo";
}

}  // namespace
