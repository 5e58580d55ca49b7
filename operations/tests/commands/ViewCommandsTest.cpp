// The View menu's switches and the undo switch: their checks of the active
// window and its document's kind, what they set, and the caller told when
// nothing was set.
#include <gtest/gtest.h>

#include <string>

#include "operations/commands/CmdCalls.h"
#include "operations/tests/helpers/OperationsFixture.h"

namespace {

class ViewCommandsTest : public OperationsFixture {
 protected:
  // One document of the kind with its window active, or none at all.
  void OpenKind(uint32_t kind) {
    if (kind == 0) return;
    RefPtr<DocData> content(new DocData(manager));
    ASSERT_EQ(content->Create(SmallImage(1, 1, 8, 8)), kStatusOk);
    frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(1, content, kind)));
    frame.active.Set(frame.documents.back()->AddWindow());
  }
};

TEST_F(ViewCommandsTest, DrawingSwitchesNeedAPictureWindow) {
  struct Case {
    int32_t code;
    uint32_t FrameSettings::*preference;
  } switches[] = {{195, &FrameSettings::View_Antialias},
                  {196, &FrameSettings::View_SelectionAntialias},
                  {197, &FrameSettings::View_EraserMode},
                  {198, &FrameSettings::View_UseSelectionBrush},
                  {199, &FrameSettings::View_AutoSelectLastDrawn}};
  for (uint32_t kind : {0u, 1u, 2u, 3u}) {
    frame.documents.clear();
    frame.active.Set(nullptr);
    OpenKind(kind);
    const bool picture = kind == 1 || kind == 2;
    for (const Case& c : switches) {
      SCOPED_TRACE(std::to_string(c.code) + " kind " + std::to_string(kind));
      for (bool on : {true, false}) {
        settings.*c.preference = on ? 0 : 1;
        EXPECT_EQ(SetViewSwitch(processor, c.code, kCmdAnyKey, on), picture ? kStatusOk : kStatusInvalidArgument);
        EXPECT_EQ(settings.*c.preference, picture == on ? 1u : 0u);
      }
    }
  }
}

TEST_F(ViewCommandsTest, EditOnFramesNeedsAnAnimationWindow) {
  for (uint32_t kind : {0u, 1u, 2u}) {
    frame.documents.clear();
    frame.active.Set(nullptr);
    OpenKind(kind);
    for (int32_t setting = 0; setting < 3; ++setting) {
      SCOPED_TRACE(std::to_string(setting) + " kind " + std::to_string(kind));
      settings.View_MultiFrameDraw = 7;
      EXPECT_EQ(ExecuteCommand(processor, 286 + setting, kCmdAnyKey), kind == 2 ? kStatusOk : kStatusFailed);
      EXPECT_EQ(settings.View_MultiFrameDraw, kind == 2 ? static_cast<uint32_t>(setting) : 7u);
    }
  }
}

TEST_F(ViewCommandsTest, DisablingUndoIsTheDocumentsAndRefreshesItsTitles) {
  // Without the document nothing happens, and the caller hears so.
  EXPECT_EQ(SetViewSwitch(processor, 178, 1, true), kStatusInvalidArgument);
  OpenKind(2);
  TestDocument& document = *frame.documents[0];
  for (bool on : {true, false}) {
    const int refreshes = document.titleRefreshes;
    EXPECT_EQ(SetViewSwitch(processor, 178, 1, on), kStatusOk);
    EXPECT_EQ(document.UndoDisabled(), on);
    EXPECT_EQ(document.titleRefreshes, refreshes + 1);
  }
}

}  // namespace
