/*
 * Stores a grid whose offsets are larger than its spacings, opens the grid dialog on it and checks
 * that the offsets shown, returned and saved again have been cut back. Lengths are stored in
 * nanometres and shown in pixels, so the test converts them at the 75 pixels per inch it gives the
 * dialog.
 */
#include "app/dialogs/commands/DlgGrid.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/common/RememberedRecord.h"
#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

std::string PaneText(int paneId) {
  const HWND pane = GetDlgItem(GetActiveWindow(), paneId);
  auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(pane, LengthPane::kFieldId)));
  char text[64] = {};
  if (field != nullptr) GetWindowTextA(field->GetEditWindow(), text, sizeof text);
  return text;
}

// An inch is 25400000 nm. Multiplying before dividing keeps the precision: 50 pixels become
// 1270000000 / 75 = 16933333 nm, cut to a whole number.
int64_t PixelsAsNm(int64_t pixels) { return pixels * 25400000 / 75; }

class GridDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(800, 600);
    // The swatch class has to be registered before a dialog containing a swatch is created;
    // TearDown() removes it again for the next test.
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
  }
  void TearDown() override { CtlSwatch::UnregisterClass(); }
  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(GridDialog, AnOffsetStaysWithinOneSpacing) {
  GridRecord stored;
  stored.spacingX = PixelsAsNm(50);
  stored.spacingY = PixelsAsNm(40);
  stored.offsetX = PixelsAsNm(80);
  stored.offsetY = PixelsAsNm(500);  // past the image too
  SaveRememberedRecord(GridRecord::kKey, stored);
  std::string offsetX;
  std::string offsetY;
  ModalScript script({
      [&] {
        offsetX = PaneText(DlgGrid::kOffsetX);
        offsetY = PaneText(DlgGrid::kOffsetY);
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgGrid dialog(GridSource{400, 300, 75});
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_EQ(offsetX, "49") << "an offset of 80 with a spacing of 50";
  // The spacing of 40 is smaller than the image height of 300, so it sets the limit: 40 - 1 = 39.
  EXPECT_EQ(offsetY, "39");
  const GridRecord& result = dialog.Result();
  EXPECT_EQ(result.spacingXPx, 50);
  EXPECT_EQ(result.offsetXPx, 49);
  EXPECT_EQ(result.offsetYPx, 39);
  EXPECT_EQ(result.showGrid, 1u);
  EXPECT_EQ(result.color, (std::array<uint8_t, 4>{255, 0, 0, 255})) << "full opacity keeps alpha 255";
  // Confirming has to overwrite the oversized offsets stored at the start.
  EXPECT_EQ(LoadRememberedRecord<GridRecord>(GridRecord::kKey), result);
}

}  // namespace
