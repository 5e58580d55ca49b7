/*
 * Checks how mouse buttons with modifiers map to colour pick and zoom actions, and what those
 * actions then do. The lookups and hints read the tables in the fixture's settings. The pick tests
 * watch a recording colour host, while the zoom test opens a picture and looks at its view and at
 * a replaced command handler.
 */
#include "views/actions/PickZoomActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kLeftDown = 513, kLeftUp = 514, kRightUp = 517, kMiddleUp = 520;
constexpr uint32_t kShift = 4, kCtrl = 8, kAlt = 0x20;

// Keeps only the command numbers, in the order they arrive; the colour passed along is dropped and
// the other calls do nothing.
class RecordingColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t command, const ColorValue&) override { commands.push_back(command); }
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
  std::vector<uint32_t> commands;
};

class PickZoomActionsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // The frame gets the address of a fixture member, so the actions under test reach the
    // recording host through it.
    frame.colors = &colors;
  }

  // Must stay declared before colors, which is constructed with a reference to it.
  RecordingColorsHost host;
  CurrentColors colors{host, ColorValue(), ColorValue(), CurrentColors::kOutline};
};

}  // namespace

// Shift alone gives -1: the lookup does not fall back to the entry without modifiers.
TEST_F(PickZoomActionsTest, TheDefaultPickTableGivesCurrentNextAndPrevious) {
  const PickColorTable& table = settings.DrBmpWin_PickColorTable;
  const struct {
    uint32_t modifiers;
    int32_t action;
  } cases[] = {
      {0, kPickCurrent},
      {kShift, -1},
      {kAlt, kPickNext},
      {kCtrl, kPickPrevious},
      // No entry has both; the overlap pass takes the last that shares one.
      {kAlt | kCtrl, kPickPrevious},
  };
  for (const auto& c : cases) EXPECT_EQ(FindColorPickAction(table, kLeftDown, c.modifiers), c.action) << c.modifiers;
}

// The tool's table is asked about button releases and the canvas table about presses, so the
// message number is part of the match. A right release has no entry and gives -1.
TEST_F(PickZoomActionsTest, TheZoomToolTellsReleasesApart) {
  const ZoomActionTable& tool = settings.ZoomTool_ZoomActionTable;
  EXPECT_EQ(FindZoomAction(tool, kLeftUp, 0), kZoomActionIn);
  EXPECT_EQ(FindZoomAction(tool, kLeftUp, kCtrl), kZoomActionOut);
  EXPECT_EQ(FindZoomAction(tool, kMiddleUp, 0), kZoomActionOne);
  EXPECT_EQ(FindZoomAction(tool, kRightUp, 0), -1);
  const ZoomActionTable& canvas = settings.DrBmpWin_ZoomActionTable;
  EXPECT_EQ(FindZoomAction(canvas, kLeftDown, kShift), kZoomActionOne);
  EXPECT_EQ(FindZoomAction(canvas, kLeftDown, kAlt), kZoomActionFit);
}

// The canvas table does bind Shift to one to one and Alt to fit, as the lookups above show, yet
// neither may appear in the hint text.
TEST_F(PickZoomActionsTest, HintsLeaveOutTheFlaggedBindings) {
  String hint;
  ASSERT_EQ(ZoomHint(hint, settings.DrBmpWin_ZoomActionTable), 0u);
  const std::string text = hint.c_str();
  EXPECT_NE(text.find("zoom in"), std::string::npos) << text;
  EXPECT_NE(text.find("Ctrl"), std::string::npos) << text;
  EXPECT_EQ(text.find("one to one"), std::string::npos) << text;
  EXPECT_EQ(text.find("fit image"), std::string::npos) << text;
  ASSERT_EQ(ColorPickHint(hint, settings.DrBmpWin_PickColorTable), 0u);
  EXPECT_NE(std::string(hint.c_str()).find("cycle to previous color"), std::string::npos) << hint.c_str();
}

// The order matters, since 17023 and 17024 switch the mode that later commands work in. The host's
// list must hold exactly 261, 262, 263 before the first switch.
TEST_F(PickZoomActionsTest, PickCommandsCarryOutTheirActions) {
  const ColorValue red = ColorValue::From32(0xFFFF0000);
  EXPECT_TRUE(DoColorPickCommand(17019, red));
  EXPECT_TRUE(DoColorPickCommand(17020, red));
  EXPECT_TRUE(DoColorPickCommand(17021, red));
  EXPECT_EQ(host.commands, (std::vector<uint32_t>{261, 262, 263}));
  EXPECT_TRUE(DoColorPickCommand(17023, red));
  EXPECT_EQ(colors.Mode(), CurrentColors::kFill);
  // The current colour is now the fill.
  EXPECT_TRUE(DoColorPickCommand(17022, red));
  // In fill mode 17022 sends 262, the same command that 17020 sent earlier.
  EXPECT_EQ(host.commands.back(), 262u);
  EXPECT_TRUE(DoColorPickCommand(17024, red));
  EXPECT_EQ(colors.Mode(), CurrentColors::kOutline);
  EXPECT_FALSE(DoColorPickCommand(17025, red));
  // Action -1, the lookup's answer for no match, is accepted and does nothing wrong, whereas 6 is
  // rejected as an invalid argument.
  EXPECT_EQ(DoColorPickAction(-1, red), 0u);
  EXPECT_EQ(DoColorPickAction(6, red), kStatusInvalidArgument);
}

TEST_F(PickZoomActionsTest, ZoomActionsNeedAPictureWindow) {
  EXPECT_EQ(DoZoomAction(kZoomActionIn, 0, 0), kStatusFailed);
  RefPtr<DocData> data = Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF000000u; });
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  ImageWin& window = WindowOf(*document);
  frame.activeChild = &window;
  EXPECT_EQ(DoZoomAction(kZoomActionIn, 4, 4), 0u);
  EXPECT_GT(window.GetImageView()->zoom, 1.0f);
  int32_t zoomedTo = 0;
  // Replacing the handler of command 188 turns the zoom command into a counter, so 17329 is
  // checked by its one call and not by a changed zoom.
  processor.SetHandler(188, [&zoomedTo](CmdContext&) {
    ++zoomedTo;
    return Status{0};
  });
  EXPECT_TRUE(DoZoomCommand(17329, 0, 0));
  EXPECT_EQ(zoomedTo, 1);
  EXPECT_FALSE(DoZoomCommand(17331, 0, 0));
  EXPECT_EQ(DoZoomAction(9, 0, 0), kStatusInvalidArgument);
  // The frame holds a plain pointer to the window, so it is cleared before the local document
  // reference goes.
  frame.activeChild = nullptr;
}
