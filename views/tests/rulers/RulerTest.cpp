#include "views/rulers/Ruler.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/base/TextMeasure.h"
#include "platform/gdi.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// The canvas's stand-in: it records the rulers' pan notifications.
class PanPartner : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const RulerPanNotify*>(lParam);
      if (notify->header.code == kRulerPanCode) scrolls.push_back(notify->scroll);
      return 0;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<int32_t> scrolls;
};

class RulerTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // The rulers sit in their partner, above the frame's MDI client.
    ASSERT_EQ(partner.Create("Anim.RedrawVH", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 500, 500,
                             frame.GetHandle(), nullptr, 0),
              0u);
    SetWindowPos(partner.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  void Make(Ruler& ruler, bool vertical, int length) {
    ruler.SetVertical(vertical);
    const int t = ruler.Thickness();
    ASSERT_EQ(ruler.Create("Anim.RedrawVH", "", WS_CHILD | WS_VISIBLE, 0, 10, 10, vertical ? t : length,
                           vertical ? length : t, partner.GetHandle(), nullptr, 7),
              0u);
    ruler.SetPartner(&partner);
  }
  static COLORREF Pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
  }

  PanPartner partner;
};

}  // namespace

TEST_F(RulerTest, ThicknessFollowsTheGuiFont) {
  EXPECT_EQ(RulerBase::ThicknessFor(false), TextHeight(HFONT()) + 4);
  EXPECT_EQ(RulerBase::ThicknessFor(true), DigitWidth(HFONT()) + 8);
}

TEST_F(RulerTest, TicksSitAtTheStepsOfTheScale) {
  // Image pixel u lies at client u at zoom 1: four-digit labels give a step
  // of 50 (ticks every 10); at zoom 16 a 200-pixel image gets a step of 2.
  // The two pixels at the left edge are the ruler's edge.
  struct Case {
    int32_t zoomed, image;
    std::vector<int> fullAt, halfAt, bareAt;
  };
  const int digit = DigitWidth(HFONT());
  ASSERT_GE(digit * 4 + 8, 21) << "the font is too narrow for the step of 50";
  ASSERT_LE(digit * 4 + 8, 50);
  const Case cases[] = {
      {1000, 1000, {50, 100}, {10, 20, 30, 40, 60}, {5, 15, 55}},
      {3200, 200, {32, 64}, {16, 48}, {8, 24}},
  };
  for (const Case& c : cases) {
    Ruler ruler;
    Make(ruler, false, 300);
    ruler.SetGeometry(0, c.zoomed, c.image);
    ruler.Refresh();
    HWND window = ruler.GetHandle();
    RECT client{};
    GetClientRect(window, &client);
    const int fullRow = client.bottom - 2 - 4;
    const int halfRow = client.bottom - 2 - 2;
    for (int x : c.fullAt) {
      EXPECT_EQ(Pixel(window, x, fullRow), GetSysColor(COLOR_BTNTEXT)) << c.zoomed << " full tick at " << x;
      EXPECT_EQ(Pixel(window, x + 1, fullRow), GetSysColor(COLOR_BTNHIGHLIGHT)) << c.zoomed << " beside " << x;
    }
    for (int x : c.halfAt) {
      EXPECT_EQ(Pixel(window, x, halfRow), GetSysColor(COLOR_BTNTEXT)) << c.zoomed << " half tick at " << x;
      EXPECT_NE(Pixel(window, x, fullRow), GetSysColor(COLOR_BTNTEXT)) << c.zoomed << " half tick at " << x;
    }
    for (int x : c.bareAt) {
      EXPECT_NE(Pixel(window, x, halfRow), GetSysColor(COLOR_BTNTEXT)) << c.zoomed << " no tick at " << x;
    }
  }
}

TEST_F(RulerTest, AScrolledRulerMovesItsTicksByTheOrigin) {
  Ruler ruler;
  Make(ruler, false, 300);
  ruler.SetGeometry(-35, 1000, 1000);
  ruler.Refresh();
  RECT client{};
  GetClientRect(ruler.GetHandle(), &client);
  // Image pixels 50 and 100 at client 15 and 65.
  for (int x : {15, 65}) EXPECT_EQ(Pixel(ruler.GetHandle(), x, client.bottom - 6), GetSysColor(COLOR_BTNTEXT)) << x;
}

TEST_F(RulerTest, AVerticalRulerStacksTheDigitsOfItsLabels) {
  Ruler ruler;
  Make(ruler, true, 400);
  ruler.SetGeometry(-100, 2000, 2000);
  ruler.Refresh();
  HWND window = ruler.GetHandle();
  // Four-digit labels a digit height each give a step of 100: "200" sits at
  // client row 100, one digit height a character.
  const int height = TextHeight(HFONT());
  for (int line = 0; line < 3; ++line) {
    bool ink = false;
    for (int y = 100 + line * height; y < 100 + (line + 1) * height && !ink; ++y) {
      for (int x = 1; x < DigitWidth(HFONT()) + 1 && !ink; ++x) ink = Pixel(window, x, y) != GetSysColor(COLOR_BTNFACE);
    }
    EXPECT_TRUE(ink) << "digit " << line;
  }
}

TEST_F(RulerTest, DraggingPansTheScrolledImageWithinItsLength) {
  Ruler ruler;
  Make(ruler, false, 300);
  ruler.SetGeometry(-100, 1000, 1000);
  // Left by 40: the origin goes to -140; right by 250 stops at 0.
  Drag(ruler.GetHandle(), {150, 5}, {110, 5});
  ASSERT_FALSE(partner.scrolls.empty());
  EXPECT_EQ(partner.scrolls.back(), 140);
  EXPECT_EQ(ruler.Origin(), -140);
  EXPECT_EQ(GetFocus(), partner.GetHandle());
  Drag(ruler.GetHandle(), {20, 5}, {270, 5});
  EXPECT_EQ(partner.scrolls.back(), 0);
  // Far left stops where the image's end meets the ruler's end.
  Drag(ruler.GetHandle(), {290, 5}, {-900, 5});
  EXPECT_EQ(partner.scrolls.back(), 700);
}

TEST_F(RulerTest, AnImageThatFitsDoesNotPan) {
  Ruler ruler;
  Make(ruler, true, 300);
  ruler.SetGeometry(50, 200, 200);
  Drag(ruler.GetHandle(), {5, 100}, {5, 10});
  EXPECT_TRUE(partner.scrolls.empty());
  EXPECT_EQ(ruler.Origin(), 50);
}
