/*
 * Checks the progress bar's text line, its two-colour painting and the strip that joins a bar to a
 * cancel button. Text is compared through LineFor, painting through pixels read back from the
 * screen, and clicks through the WM_NOTIFY codes that Parent collects. The bar is a child of
 * Parent, so every test starts with both windows created and visible.
 */
#include "framework/controls/small/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/small/ProgressCancelBar.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/dialogs.h"
#include "platform/notify.h"

namespace {

class Parent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      // Only the code is kept, because the header behind lParam is the sender's and need not
      // outlive the message.
      codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
      return 0;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<UINT> codes;
};

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 400, 100, HWND(), nullptr, 0),
              0u);
    ASSERT_EQ(bar.Create(WS_CHILD | WS_VISIBLE, 0, 10, 10, 200, 20, parent.GetHandle(), 5), 0u);
  }
  void TearDown() override {
    // Comes before Destroy, while the windows are still on the screen.
    KeepDesktopOnFailure();
    parent.Destroy();
  }
  // Selects the font before asking for the line, since the text is measured in it to decide
  // whether it fits the 200 pixels. The result is copied before the device context is released.
  std::string Line() {
    const HDC dc = GetDC(bar.GetHandle());
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const std::string line = bar.LineFor(dc, 200).c_str();
    ReleaseDC(bar.GetHandle(), dc);
    return line;
  }

  TestApplication app;
  Parent parent;
  ProgressBar bar;
};

TEST_F(ProgressBarTest, TheLineFollowsTheDisplayMode) {
  bar.SetPos(50, 0, 0);
  bar.SetText("Saving", 0, 0);
  struct Case {
    int display;
    const char* line;
  } cases[] = {{ProgressBar::kTextAndPercent, "Saving...50%"},
               {ProgressBar::kPercentOnly, "50%"},
               {ProgressBar::kTextAndPosition, "Saving 50"},
               {7, ""}};
  for (const Case& c : cases) {
    // A display mode outside the known ones, here 7, gives an empty line.
    bar.SetDisplay(c.display);
    EXPECT_EQ(Line(), c.line) << c.display;
  }
  // Positions are clamped to 0 through 100, so 250 becomes 100 and -3 becomes 0.
  bar.SetPos(250, 0, 0);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(-3, 0, 0);
  EXPECT_EQ(bar.GetPos(), 0);
}

TEST_F(ProgressBarTest, ALongPathKeepsItsDriveAndFileName) {
  bar.SetText("D:/Pictures/Holidays/Summer by the sea/Very long folder name here/beach.png", 0, 0);
  bar.SetEllipsis(ProgressBar::kEllipsisPath);
  const std::string line = Line();
  // The folders in the middle give way to dots, while the percentage is still appended whole.
  EXPECT_EQ(line, "D:/.../beach.png...0%");
}

TEST_F(ProgressBarTest, TheTextChangesColourWhereTheFillEnds) {
  bar.SetText("Saving", 0, 0);
  // Half of the 200-pixel bar is filled, so the fill ends at x = 100, and a letter lying across
  // that edge must change colour inside the glyph.
  bar.SetPos(50, 1, 1);
  int filledText = 0, restText = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 200; ++x) {
      const COLORREF color = ClientPixel(bar.GetHandle(), x, y);
      if (x < 100) {
        filledText += color == GetSysColor(COLOR_HIGHLIGHTTEXT);
        EXPECT_NE(color, GetSysColor(COLOR_WINDOWTEXT)) << x << "," << y;
      } else {
        restText += color == GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_NE(color, GetSysColor(COLOR_HIGHLIGHT)) << x << "," << y;
      }
    }
  }
  // These two points sit near the bottom corners, away from the text, and so show the plain
  // background on each side.
  EXPECT_EQ(ClientPixel(bar.GetHandle(), 2, 18), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ClientPixel(bar.GetHandle(), 197, 18), GetSysColor(COLOR_WINDOW));
  // The inequalities above would also hold if no text were drawn at all; these counts prove that
  // there is text on both sides.
  EXPECT_GT(filledText, 5);
  EXPECT_GT(restText, 5);
}

TEST_F(ProgressBarTest, CancelTellsTheParentOncePerClick) {
  ProgressCancelBar strip;
  ASSERT_EQ(strip.Create(WS_CHILD | WS_VISIBLE | ProgressCancelBar::kStyleGrip, 0, 10, 40, 300, 24, parent.GetHandle(), 9),
            0u);
  const HWND cancel = GetDlgItem(strip.GetHandle(), IDCANCEL);
  ASSERT_TRUE(cancel);
  RECT button{}, barRect{};
  GetWindowRect(cancel, &button);
  GetWindowRect(strip.bar.GetHandle(), &barRect);
  // The button, 3 pixels, the bar and the 10-pixel grip fill the strip; the
  // width asked for a bar adds 4.
  EXPECT_EQ(barRect.left - button.right, 2);
  EXPECT_EQ(barRect.right - barRect.left, 300 - 3 - 10 - (button.right - button.left));
  // Button and bar together take 300 - 3 - 10 = 287 pixels; adding the 10-pixel grip and 4 gives
  // 301, one more than the strip itself.
  EXPECT_EQ(strip.GetWidthFor(barRect.right - barRect.left), 301);
  for (int click = 1; click <= 2; ++click) {
    MoveTo(cancel, 5, 5);
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
    // The list is not cleared between clicks, so it must hold one code after the first click and
    // two after the second. A stray notification of another kind would also fail here.
    EXPECT_EQ(parent.codes, std::vector<UINT>(click, ProgressCancelBar::kCancelClicked));
  }
}

}  // namespace
