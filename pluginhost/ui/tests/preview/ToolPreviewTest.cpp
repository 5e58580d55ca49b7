/*
 * Checks how the preview window scales, centres and paints a brush tip or a stroked path, and when
 * it falls back to its empty state. Each test hands over an image or path, compares the state,
 * scale and destination rectangle, then reads painted pixels back. The fixture fixes the client
 * area at 100 by 60 pixels, on which all expected positions rest.
 */
#include "pluginhost/ui/preview/ToolPreview.h"

#include <gtest/gtest.h>

#include <vector>

#include "imaging/document/OutlinePath.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

namespace {

constexpr int kClientWidth = 100;
constexpr int kClientHeight = 60;
// One pixel in path coordinates, which have 14 fraction bits.
constexpr int32_t kOne = 1 << 14;

class ToolPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Open(), 0u);
    // The 2 extra pixels each way are taken up by the window's border.
    ASSERT_EQ(preview.Create(10, 10, kClientWidth + 2, kClientHeight + 2, &parent, 7), 0u);
    RECT client{};
    GetClientRect(preview.GetHandle(), &client);
    ASSERT_EQ(client.right, kClientWidth);
    ASSERT_EQ(client.bottom, kClientHeight);
    PumpMessages();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    preview.Destroy();
    parent.Destroy();
  }
  COLORREF Pixel(int x, int y) {
    // Forces a pending paint, or the pixel could still show the previous state.
    UpdateWindow(preview.GetHandle());
    return ClientPixel(preview.GetHandle(), x, y);
  }
  static std::vector<uint16_t> Solid(int width, int height, uint16_t blue, uint16_t green, uint16_t red,
                                     uint16_t alpha) {
    std::vector<uint16_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {blue, green, red, alpha});
    return pixels;
  }

  UiTestApp app;
  NoticeParent parent;
  ToolPreview preview;
};

TEST_F(ToolPreviewTest, ATipTwiceAsWideIsShownAtHalfSizeCentred) {
  const auto tip = Solid(200, 40, 0, 0, 0xFFFF, 0xFFFF);
  // Halving 200 by 40 gives 100 by 20, and (60 - 20) / 2 puts the top at 20.
  preview.SetTip(200, 40, tip.data(), FALSE);
  EXPECT_EQ(preview.GetState(), ToolPreview::kTip);
  EXPECT_EQ(preview.GetScale(), 2u);
  const RECT& shown = preview.GetDestination();
  EXPECT_EQ(shown.left, 0);
  EXPECT_EQ(shown.top, 20);
  EXPECT_EQ(shown.right, 100);
  EXPECT_EQ(shown.bottom, 40);
  EXPECT_EQ(Pixel(50, 30), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(50, 5), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Pixel(50, 55), GetSysColor(COLOR_WINDOW));
}

TEST_F(ToolPreviewTest, TheMaskOptionDarkensTheWindowColourByCoverage) {
  // The uneven colours must not show up in the result, where only the alpha of 0x8000 counts.
  const auto tip = Solid(10, 10, 0x1234, 0x5678, 0x9ABC, 0x8000);
  preview.SetTip(10, 10, tip.data(), TRUE);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // Widens the channel to 16 bits, subtracts the coverage and stops at 0. For 255 that is (65535 -
  // 32768) >> 8 = 127.
  const auto darker = [](BYTE channel) { return static_cast<BYTE>(channel * 257 > 0x8000 ? (channel * 257 - 0x8000) >> 8 : 0); };
  EXPECT_EQ(Pixel(50, 30), RGB(darker(GetRValue(window)), darker(GetGValue(window)), darker(GetBValue(window))));
}

TEST_F(ToolPreviewTest, AStrokeIsBlackAndAntialiasedWithTheMaskYAxisUp) {
  OutlinePath path;
  // Along mask row 5 (y axis up), from x 10 to 50.
  ASSERT_EQ(path.AddLine(10 * kOne, 5 * kOne + kOne / 2, 50 * kOne, 5 * kOne + kOne / 2), kStatusOk);
  // The 60 by 40 mask fits unscaled, so its margins are 20 and 10.
  preview.SetStroke(60, 40, path);
  EXPECT_EQ(preview.GetState(), ToolPreview::kStroke);
  EXPECT_EQ(preview.GetScale(), 1u);
  const RECT& shown = preview.GetDestination();
  EXPECT_EQ(shown.left, 20);
  EXPECT_EQ(shown.top, 10);
  // Bitmap row 40 - 1 - 5 = 34 from the destination's top.
  const COLORREF centre = Pixel(shown.left + 30, shown.top + 34);
  EXPECT_LT(GetRValue(centre), 128);
  EXPECT_EQ(GetRValue(centre), GetGValue(centre));
  // The line would be here if the y axis pointed down.
  EXPECT_EQ(Pixel(shown.left + 30, shown.top + 5), GetSysColor(COLOR_WINDOW));
  const COLORREF edge = Pixel(shown.left + 30, shown.top + 33);
  EXPECT_GT(GetRValue(edge), GetRValue(centre));
}

TEST_F(ToolPreviewTest, BadTipSizesGiveTheEmptyStateInTheFaceColour) {
  const auto tip = Solid(2, 2, 0, 0, 0, 0xFFFF);
  const struct {
    int32_t width, height;
  } cases[] = {{0, 10}, {10, 0}, {-4, 10}, {10, -4}, {0x7fffffff, 0x7fffffff}};
  for (const auto& row : cases) {
    // A valid tip first, so the empty state must come from the bad size.
    preview.SetTip(2, 2, tip.data(), FALSE);
    // The buffer holds only 2 by 2 pixels, so a huge size must be refused before any pixel is
    // read.
    preview.SetTip(row.width, row.height, tip.data(), FALSE);
    EXPECT_EQ(preview.GetState(), ToolPreview::kEmpty);
    EXPECT_EQ(Pixel(50, 30), GetSysColor(COLOR_BTNFACE));
  }
  OutlinePath path;
  preview.SetStroke(0x7fffffff, 0x7fffffff, path);
  EXPECT_EQ(preview.GetState(), ToolPreview::kEmpty);
}

}  // namespace
