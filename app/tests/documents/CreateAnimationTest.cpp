// Create Animation: a bitmap's picture as the first frame of a new animation.
#include "app/documents/CreateAnimation.h"

#include <gtest/gtest.h>

#include "app/documents/DocumentBridge.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/commands/CmdCalls.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "pluginhost/contract/DocumentInfo.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A failed lock is
// reported and yields an empty vector instead of reading through a null cell.
std::vector<uint8_t> CellPixels(DocData& content, int32_t layer, int64_t frame) {
  RefPtr<TiledBitmap> cell;
  EXPECT_EQ(content.LockCell(cell, layer, frame), kStatusOk);
  return cell ? BitmapBytes(*cell) : std::vector<uint8_t>{};
}

class CreateAnimationTest : public ViewFrameFixture {
 protected:
  // Two layers, every pixel its own colour.
  RefPtr<Document> OpenBitmap() {
    // With 12 columns and 9 rows, x * 9 + y runs from 0 to 107 without repeating within a layer,
    // so moved or transposed pixels show up in the comparison. The top byte stays 0xFF throughout.
    return Open<DocBitmap>(Content(2, 1, 12, 9,
                                   [](int32_t layer, int64_t, int32_t x, int32_t y) {
                                     return 0xFF000000u | static_cast<uint32_t>(layer * 100 + x * 9 + y);
                                   })
                               .Get(),
                           RECT{0, 0, 200, 200});
  }
  // The last entry of the document list, so the list must not be empty. The snapshot is gone on
  // return, and the raw pointer is good only while something else holds the document.
  Document* Newest() { return dynamic_cast<Document*>(frame.GetDocList().Snapshot().back().Get()); }
};

TEST_F(CreateAnimationTest, TheBitmapBecomesTheFirstFrameOfANewAnimation) {
  RefPtr<Document> bitmap = OpenBitmap();
  // Set before the conversion, so that the later check can tell a copied flag from a new
  // document's own.
  bitmap->SetModified(1);
  DocData& before = *bitmap->Data();
  RefPtr<Document> animation = ConvertToAnimation(frame, *bitmap);
  // Lets messages queued by the conversion run before the list and the views are counted.
  PumpMessages();
  ASSERT_TRUE(animation);
  ASSERT_EQ(frame.GetDocList().GetCount(), 2);
  EXPECT_EQ(Newest(), animation.Get());
  EXPECT_EQ(animation->Kind(), DocKind::kAnimation);
  EXPECT_EQ(animation->GetViewCount(), 1);
  EXPECT_EQ(animation->IsModified(), 1u) << "as the bitmap was";
  DocData& after = *animation->Data();
  // The contents must be two objects; with a shared one the pixel comparison below would compare
  // the bitmap with itself.
  ASSERT_NE(&after, &before);
  EXPECT_EQ(after.FrameCount(), 1);
  ASSERT_EQ(after.LayerCount(), 2);
  EXPECT_NE(after.Info().flags & kImageIsAnimation, 0u);
  EXPECT_EQ(before.Info().flags & kImageIsAnimation, 0u) << "the bitmap stays a bitmap";
  // 100 milliseconds, given in nanoseconds.
  EXPECT_EQ(after.Frame(0).delay.nanoseconds, 100'000'000);
  EXPECT_STREQ(after.GetFrameName(0), "Picture");
  EXPECT_EQ(after.ExportPlugin(), DocDataBase::kNoPlugin);
  EXPECT_EQ(after.SourcePlugin(), DocDataBase::kNoPlugin);
  for (int32_t layer = 0; layer < 2; ++layer) {
    EXPECT_EQ(CellPixels(after, layer, 0), CellPixels(before, layer, 0)) << layer;
  }
}

TEST_F(CreateAnimationTest, OnlyABitmapIsConverted) {
  RefPtr<Document> bitmap = OpenBitmap();
  RefPtr<Document> animation = ConvertToAnimation(frame, *bitmap);
  ASSERT_TRUE(animation);
  // A refused conversion gives a null reference and adds nothing: the count stays at the bitmap
  // and its first animation.
  EXPECT_FALSE(ConvertToAnimation(frame, *animation));
  EXPECT_EQ(frame.GetDocList().GetCount(), 2);
}

TEST_F(CreateAnimationTest, TheCommandNeedsABitmapDocument) {
  TestStatusBar bar;
  TestQuestions questions;
  ProgressManager progress{bar, questions, HWND()};
  DocumentBridges bridges(frame.GetDocList(), progress);
  // The command receives only a document id, so the test frame's lookup is replaced by one that
  // asks the bridges. The bridges are declared before the services and the processor and therefore
  // outlive both.
  struct Services : TestFrame {
    explicit Services(DocumentBridges& b) : bridges(b) {}
    RefPtr<OpDocument> FindDocumentById(uint32_t id) override { return RefPtr<OpDocument>(bridges.FindById(id).Get()); }
    DocumentBridges& bridges;
  } services{bridges};
  DocCommandProcessor commands{services};
  // Connects command 265 to this frame; the calls below reach the conversion through the
  // processor.
  InstallCreateAnimation(commands, frame);
  RefPtr<Document> bitmap = OpenBitmap();
  EXPECT_EQ(ExecuteCommand(commands, 265, kCmdAnyKey), kStatusInvalidArgument) << "no document";
  ASSERT_EQ(ExecuteCommand(commands, 265, static_cast<int32_t>(bitmap->GetId())), kStatusOk);
  ASSERT_EQ(frame.GetDocList().GetCount(), 2);
  // The newest document is the animation just made. Its id does resolve, so the refusal that
  // follows is about its kind, and the count of 2 shows that nothing was added.
  const auto animationId = static_cast<int32_t>(Newest()->GetId());
  EXPECT_EQ(ExecuteCommand(commands, 265, animationId), kStatusInvalidArgument) << "an animation";
  EXPECT_EQ(frame.GetDocList().GetCount(), 2);
}

}  // namespace
