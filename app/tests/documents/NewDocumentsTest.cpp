// Documents made without a file, as a drop on the workspace makes them.
#include "app/documents/NewDocuments.h"

#include <gtest/gtest.h>

#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class NewDocumentsTest : public ViewFrameFixture {};

TEST_F(NewDocumentsTest, APictureKindOpensModifiedAroundThePointAndOtherKindsOpenNothing) {
  RefPtr<DocData> content = Content(1, 3, 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; });
  const RECT point{300, 200, 300, 200};
  RefPtr<Document> document = OpenNewDocument(frame, kDocKindAnimation, *content, &point);
  PumpMessages();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Kind(), DocKind::kAnimation);
  EXPECT_EQ(document->Data(), content.Get());
  EXPECT_NE(document->IsModified(), 0);
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
  ASSERT_EQ(document->GetViewCount(), 1);
  RECT placed{};
  ImageWin& window = WindowOf(*document);
  GetWindowRect(window.GetHandle(), &placed);
  MapWindowPoints(HWND(), frame.GetClientWindow(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_NEAR((placed.left + placed.right) / 2, 300, 2) << "centred on the drop point";
  EXPECT_NEAR((placed.top + placed.bottom) / 2, 200, 2);

  EXPECT_FALSE(OpenNewDocument(frame, 3, *content, nullptr));
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
}

}  // namespace
