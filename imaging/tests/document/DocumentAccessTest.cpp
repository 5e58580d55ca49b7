/*
 * Looks up the active document and image window while documents are opened, activated and closed,
 * then checks small value types apart from any window. The fixture supplies the frame, the client
 * and the helpers that open documents, and both accessors take no argument, so what they answer
 * depends on that shared state. The later tests need no fixture.
 */
#include "imaging/document/ActiveDocument.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/tests/helpers/TestDocuments.h"
#include "imaging/document/CommandHeader.h"
#include "imaging/document/OpParams.h"

namespace {

using DocumentAccessTest = DocFixture;

TEST_F(DocumentAccessTest, TheAccessorsAnswerTheActiveWindowAndItsDocumentAndNullWithoutOne) {
  EXPECT_EQ(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveImageWin(), nullptr);
  TestDoc* first = Open("First");
  TestDoc* second = Open("Second");
  EXPECT_EQ(GetActiveDocument(), second);
  EXPECT_EQ(GetActiveImageWin(), ViewOf(second, 0));
  ActivateMDIChild(ViewOf(first, 0)->GetHandle());
  EXPECT_EQ(GetActiveDocument(), first);
  CloseAllDocs(1, 0);
  EXPECT_EQ(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveImageWin(), nullptr);
  // A frame that has no client must also give null; the client is put back before the fixture is
  // torn down.
  frame.SetClient(nullptr);
  EXPECT_EQ(GetActiveDocument(), nullptr);
  frame.SetClient(&client);
}

TEST(DocumentAccess, WithoutAMainFrameThereIsNoActiveDocument) {
  EXPECT_EQ(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveImageWin(), nullptr);
}

TEST(NewDocFromDropParams, EachDropCommandGivesItsKindAndMerging) {
  struct Case {
    UINT command;
    Status status;
    uint32_t kind;
    uint32_t merged;
  };
  // An unknown command fails and leaves kind and merged at 0. Of the accepted ones, 17334 gives
  // kind 1 like 17332 but with merged set.
  const Case cases[] = {
      {17332, 0, 1, 0}, {17333, 0, 2, 0}, {17334, 0, 1, 1}, {17335, 0, 2, 1}, {17336, kStatusFailed, 0, 0},
  };
  for (const Case& c : cases) {
    RefPtr<NewDocFromDropParams> params(new NewDocFromDropParams);
    EXPECT_EQ(params->SetFromDropCommand(c.command), c.status) << c.command;
    EXPECT_EQ(params->kind, c.kind) << c.command;
    EXPECT_EQ(params->merged, c.merged) << c.command;
    EXPECT_FALSE(params->source);
  }
}

TEST(RefPtrOfParams, AssigningAPointerToItselfKeepsTheCount) {
  RefPtr<NewDocFromDropParams> params(new NewDocFromDropParams);
  RefPtr<NewDocFromDropParams>& same = params;
  // Releasing the old pointer before taking the new one would drop the count from 1 to 0 and free
  // the object here.
  params = same;
  EXPECT_EQ(params->GetRefCount(), 1);
}

TEST(InitCommandHeader, ResetsTheHeadOfARecordBeforeItIsFilledIn) {
  CmdRecord record;
  // The filler matches none of the expected values, so a field that the call skipped would show
  // up.
  std::memset(&record, 0x5a, sizeof(record));
  InitCommandHeader(record);
  EXPECT_EQ(record.code, -1);
  for (const int32_t key : record.key) EXPECT_EQ(key, -1);
  EXPECT_EQ(record.flags, 5u);
  EXPECT_EQ(record.parameter, 0u);
  EXPECT_EQ(record.args[0], 0);
}

}  // namespace
