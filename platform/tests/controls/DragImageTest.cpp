/*
 * Runs the image-list drag calls over a plain blue window and judges them by pixels read back from
 * the screen. The fixture builds the window and a one-image list for each test; ImageAt reads a 3
 * x 3 block of the window, which the tests compare with kDrawn or kBackground. The drag itself is
 * state outside the fixture, so calls depend on order: begin before enter, enter before move or
 * show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr POINT kWindowAt{20, 30};

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

class DragImage : public ::testing::Test {
 protected:
  // Runs once for the suite, because registering the same class name a second time would fail.
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hbrBackground = CreateSolidBrush(kBlue);
    windowClass.lpszClassName = "DragFace";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    window_ = CreateWindowExA(0, "DragFace", "", WS_POPUP | WS_VISIBLE, kWindowAt.x, kWindowAt.y, 40, 40, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_TRUE(window_);
    // Handles the pending paint, whose erase step fills the window with the class brush; before
    // that the expected blue may not be on screen.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // A plus of red with a green foot on magenta, which is transparent.
    GdiTestSurface arrow(3, 3, kMagenta);
    for (POINT p : {POINT{1, 0}, POINT{0, 1}, POINT{1, 1}, POINT{2, 1}}) SetPixel(arrow.Dc(), p.x, p.y, kRed);
    SetPixel(arrow.Dc(), 1, 2, kGreen);
    list_ = ImageList_Create(3, 3, ILC_MASK | ILC_COLOR24, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(list_, arrow.Bitmap(), kMagenta), 0);
  }
  void TearDown() override {
    // The drag belongs to no fixture object and would carry over into the next test if it were not
    // ended here.
    ImageList_EndDrag();
    ImageList_Destroy(list_);
    DestroyWindow(window_);
  }
  // The image's pixels with its top-left corner at (x, y) of the window.
  static std::vector<COLORREF> ImageAt(int x, int y) {
    std::vector<COLORREF> pixels;
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx) pixels.push_back(ScreenPixel(kWindowAt.x + x + dx, kWindowAt.y + y + dy));
    return pixels;
  }

  HWND window_;
  HIMAGELIST list_;
};

const std::vector<COLORREF> kDrawn{kBlue, kRed, kBlue, kRed, kRed, kRed, kBlue, kGreen, kBlue};
const std::vector<COLORREF> kBackground(9, kBlue);

TEST_F(DragImage, FollowsTheMoveAndPutsBackWhatItCovered) {
  ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 1, 1));
  // The drag keeps its own copy of the image.
  ASSERT_TRUE(ImageList_Destroy(list_));
  // Keeps TearDown from destroying the same handle again.
  list_ = nullptr;
  // The hot spot is (1, 1), so the image's corner lies one pixel up and left of the given point:
  // entering at (10, 10) draws it at (9, 9).
  ASSERT_TRUE(ImageList_DragEnter(window_, 10, 10));
  EXPECT_EQ(ImageAt(9, 9), kDrawn);

  ASSERT_TRUE(ImageList_DragMove(20, 25));
  EXPECT_EQ(ImageAt(9, 9), kBackground);
  EXPECT_EQ(ImageAt(19, 24), kDrawn);

  ASSERT_TRUE(ImageList_DragShowNolock(FALSE));
  EXPECT_EQ(ImageAt(19, 24), kBackground);
  // Hidden, it moves without showing.
  ASSERT_TRUE(ImageList_DragMove(5, 5));
  EXPECT_EQ(ImageAt(4, 4), kBackground);
  ASSERT_TRUE(ImageList_DragShowNolock(TRUE));
  EXPECT_EQ(ImageAt(4, 4), kDrawn);

  // The order the item lists use: end the drag, then leave the window.
  ImageList_EndDrag();
  EXPECT_EQ(ImageAt(4, 4), kBackground);
  // Leaving still succeeds after the end, but no drag is left to move or show.
  EXPECT_TRUE(ImageList_DragLeave(window_));
  EXPECT_FALSE(ImageList_DragMove(6, 6));
  EXPECT_FALSE(ImageList_DragShowNolock(TRUE));
}

TEST_F(DragImage, LeavingHidesTheImageUntilItEntersAgain) {
  ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 0, 0));
  ASSERT_TRUE(ImageList_DragEnter(window_, 2, 3));
  EXPECT_EQ(ImageAt(2, 3), kDrawn);
  ASSERT_TRUE(ImageList_DragLeave(window_));
  EXPECT_EQ(ImageAt(2, 3), kBackground);
  // Leaving suspends the drag without ending it: a move fails, yet entering again needs no new
  // BeginDrag.
  EXPECT_FALSE(ImageList_DragMove(8, 8));
  ASSERT_TRUE(ImageList_DragEnter(window_, 8, 8));
  EXPECT_EQ(ImageAt(8, 8), kDrawn);
}

TEST_F(DragImage, NothingToDragWithoutABeginning) {
  EXPECT_FALSE(ImageList_DragEnter(window_, 1, 1));
  // The list holds one image, so index 1 is past its end. Neither failed begin may leave a drag
  // for the next enter to pick up.
  EXPECT_FALSE(ImageList_BeginDrag(list_, 1, 0, 0));
  EXPECT_FALSE(ImageList_BeginDrag(HIMAGELIST(), 0, 0, 0));
  EXPECT_FALSE(ImageList_DragEnter(window_, 1, 1));
  EXPECT_EQ(ImageAt(0, 0), kBackground);
}

}  // namespace
