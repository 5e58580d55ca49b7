// Documents made without a file, as a drop on the workspace makes them.
#include "app/documents/NewDocuments.h"
#include "app/documents/PasteNewImage.h"

#include <gtest/gtest.h>

#include "imaging/pixels/Dib.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/clipboard.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class NewDocumentsTest : public ViewFrameFixture {};

TEST_F(NewDocumentsTest, APictureKindOpensModifiedAroundThePointAndOtherKindsOpenNothing) {
  RefPtr<DocData> content = Content(1, 3, 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; });
  // Left equals right and top equals bottom, so this rectangle has no size and stands for the
  // point 300, 200.
  const RECT point{300, 200, 300, 200};
  RefPtr<Document> document = OpenNewDocument(frame, kDocKindAnimation, *content, &point);
  PumpMessages();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Kind(), DocKind::kAnimation);
  // The document takes the very content object it was given, not a copy.
  EXPECT_EQ(document->Data(), content.Get());
  EXPECT_NE(document->IsModified(), 0);
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
  ASSERT_EQ(document->GetViewCount(), 1);
  RECT placed{};
  ImageWin& window = WindowOf(*document);
  GetWindowRect(window.GetHandle(), &placed);
  // GetWindowRect answers in screen coordinates while the drop point is in those of the frame's
  // client window, so the rectangle is converted as two points. The tolerance of 2 below allows
  // for halves lost in integer division.
  MapWindowPoints(HWND(), frame.GetClientWindow(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_NEAR((placed.left + placed.right) / 2, 300, 2) << "centred on the drop point";
  EXPECT_NEAR((placed.top + placed.bottom) / 2, 200, 2);

  EXPECT_FALSE(OpenNewDocument(frame, 3, *content, nullptr));
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
}

// A standard DIB from another program: rows bottom-up, the top row red and
// the others blue.
TEST_F(NewDocumentsTest, PasteAsNewImageMakesAModifiedBitmapOfTheClipboardsImage) {
  ColorValue background;
  // The clipboard is shared with other programs, so it is emptied first; otherwise an image left
  // there would be pasted.
  ASSERT_TRUE(OpenClipboard(frame.GetHandle()));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(PasteAsNewImage(frame, manager, background), kStatusFailed) << "nothing on the clipboard";
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);

  Dib image;
  ASSERT_EQ(image.Create(PixelFormat::Bgra32, 5, 3, true, 75, 75), kStatusOk);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) image.SetPixel32(POINT{x, y}, y == 0 ? 0xFFFF0000u : 0xFF0000FFu);
  }
  ASSERT_TRUE(OpenClipboard(frame.GetHandle()));
  EmptyClipboard();
  // Once the clipboard accepts the handle the system owns it, so it is not freed here.
  SetClipboardData(CF_DIB, image.ExportPacked());
  CloseClipboard();
  ASSERT_EQ(PasteAsNewImage(frame, manager, background), kStatusOk);
  PumpMessages();
  ASSERT_EQ(frame.GetDocList().GetCount(), 1);
  Document* document = dynamic_cast<Document*>(frame.GetDocList().GetAt(0).Get());
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Kind(), DocKind::kBitmap);
  EXPECT_NE(document->IsModified(), 0) << "closing it asks to save";
  DocData& content = *document->Data();
  EXPECT_EQ(content.Info().width, 5u);
  EXPECT_EQ(content.Info().height, 3u);
  EXPECT_EQ(content.FrameCount(), 1);
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(content.LockCell(cell, 0, 0), kStatusOk);
  // The mask drops the alpha byte, leaving colour alone to compare. Red in row 0 and blue in row 2
  // show that the bottom-up rows were not turned upside down.
  EXPECT_EQ(Pixel32(*cell, 2, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel32(*cell, 2, 2) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
