/*
 * Runs the commands that open, close, minimise and restore document windows and checks which
 * windows and documents remain. A new window is requested by document id, which the processor
 * looks up among the service's documents, while closing one window goes by frame.activeChild. The
 * others act on all windows or documents at once.
 */
#include "views/documents/WindowCommands.h"

#include <gtest/gtest.h>

#include "operations/commands/CmdCalls.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// Two bitmaps, each in a window; the processor finds the first through a
// stand-in with the same id, as the program's document list answers.
class WindowCommandsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    InstallWindowCommands(processor);
    const auto paint = [](int32_t, int64_t, int32_t, int32_t) { return 0xFF204060u; };
    first = Open<DocBitmap>(Content(1, 1, 20, 20, paint).Get(), RECT{0, 0, 200, 200});
    second = Open<DocBitmap>(Content(1, 1, 20, 20, paint).Get(), RECT{30, 30, 230, 230});
    // It shares the id and content of the first document but counts its own refreshes, so a test
    // can see both the lookup and the window opened on the real document.
    named.Set(new TestDocument(first->GetId(), RefPtr<DocData>(first->Data()), kDocKindBitmap));
    services.documents.push_back(named);
  }
  void TearDown() override {
    frame.activeChild = nullptr;
    first.Set(nullptr);
    second.Set(nullptr);
    // The stand-in holds content of the fixture's buffers.
    services.documents.clear();
    named.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  Status Run(int32_t code, int32_t documentId = kCmdAnyKey) {
    const Status status = ExecuteCommand(processor, code, documentId);
    // Pumped after each command, so work the command left in the message queue is done before a
    // test looks at the windows.
    PumpMessages();
    return status;
  }

  RefPtr<Document> first;
  RefPtr<Document> second;
  RefPtr<TestDocument> named;
};

TEST_F(WindowCommandsTest, NewWindowOpensAnotherOnTheNamedDocument) {
  EXPECT_EQ(Run(170), kStatusInvalidArgument) << "no document named";
  // An id 100 above the second document's is meant to match none, and is refused just like naming
  // no document.
  EXPECT_EQ(Run(170, static_cast<int32_t>(second->GetId()) + 100), kStatusInvalidArgument);
  ASSERT_EQ(Run(170, static_cast<int32_t>(first->GetId())), kStatusOk);
  EXPECT_EQ(first->GetViewCount(), 2);
  EXPECT_EQ(second->GetViewCount(), 1);
  EXPECT_EQ(named->windowRefreshes, 1);
}

TEST_F(WindowCommandsTest, CloseTakesTheActiveWindowOnly) {
  EXPECT_EQ(Run(171), kStatusInvalidArgument) << "no active window";
  frame.activeChild = &WindowOf(*second);
  ASSERT_EQ(Run(171), kStatusOk);
  // The closed window must not stay behind as the active one.
  frame.activeChild = nullptr;
  PumpMessages();
  EXPECT_EQ(second->GetViewCount(), 0);
  EXPECT_EQ(first->GetViewCount(), 1);
}

TEST_F(WindowCommandsTest, MinimizeAndRestoreReachEveryWindowAndCloseAllEveryDocument) {
  ASSERT_EQ(Run(172), kStatusOk);
  EXPECT_TRUE(IsIconic(WindowOf(*first).GetHandle()));
  EXPECT_TRUE(IsIconic(WindowOf(*second).GetHandle()));
  ASSERT_EQ(Run(173), kStatusOk);
  EXPECT_FALSE(IsIconic(WindowOf(*first).GetHandle()));
  EXPECT_FALSE(IsIconic(WindowOf(*second).GetHandle()));
  ASSERT_EQ(Run(174), kStatusOk);
  // Closing all has to empty the document list as well, not just remove the windows.
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

}  // namespace
