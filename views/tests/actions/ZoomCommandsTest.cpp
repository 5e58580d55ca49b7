#include "views/actions/ZoomCommands.h"

#include <gtest/gtest.h>

#include "operations/commands/CmdCalls.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class ZoomCommandsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    InstallZoomCommands(processor);
  }

  Status Run(int32_t code) { return ExecuteCommand(processor, code, kCmdAnyKey); }
  Status RunAt(int32_t code, int32_t x, int32_t y) {
    CmdRecord record = MakeCommand(code);
    return processor.Execute(&record, 2, x, y);
  }
};

TEST_F(ZoomCommandsTest, StepsFitAndSelectionSetTheWindowsZoom) {
  RefPtr<DocData> data = Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF000000u; });
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  ImageWin& window = WindowOf(*document);
  const auto zoom = [&] { return window.GetImageView()->zoom; };
  // A window that is not the active one keeps its zoom.
  for (int32_t code : {189, 193}) Run(code);
  for (int32_t code : {191, 192}) RunAt(code, 4, 4);
  ASSERT_EQ(zoom(), 1.0f);

  frame.activeChild = &window;

  ASSERT_EQ(Run(189), 0u);
  const float stepIn = zoom();
  EXPECT_GT(stepIn, 1.0f);
  ASSERT_EQ(Run(190), 0u);
  EXPECT_EQ(zoom(), 1.0f) << "a step out undoes a step in";
  ASSERT_EQ(RunAt(191, 4, 4), 0u);
  EXPECT_EQ(zoom(), stepIn);
  ASSERT_EQ(RunAt(192, 4, 4), 0u);
  EXPECT_EQ(zoom(), 1.0f);

  // The 8 by 8 image fits the canvas many times over.
  ASSERT_EQ(Run(193), 0u);
  const ImageView& view = *window.GetImageView();
  const float fit = std::min(view.clientWidth / 8.0f, view.clientHeight / 8.0f);
  EXPECT_NEAR(zoom(), fit, fit * 0.01f);
  // Without a selection there are no bounds to show: the zoom is 1.
  ASSERT_EQ(Run(194), 0u);
  EXPECT_EQ(zoom(), 1.0f);
  frame.activeChild = nullptr;
}

}  // namespace
