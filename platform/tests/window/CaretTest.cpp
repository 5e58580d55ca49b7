/*
 * Checks the system caret by what it does to the screen: a popup window filled with one flat
 * colour is put at a known place, and pixels are read back from the screen DC after caret calls.
 * The fixture makes a fresh window for each test and confirms the plain field before the test body
 * starts. Whole-window checks compare the pixels read with a computed picture of the field holding
 * one inverted rectangle, so stray marks anywhere in the window fail too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/messages.h"
#include "platform/tests/helpers/ControlTestParent.h"

namespace {

constexpr COLORREF kField = RGB(200, 40, 10);
// Flipping the colour bits turns RGB(200, 40, 10) into RGB(55, 215, 245), so inverted and plain
// pixels cannot be confused.
constexpr COLORREF kInverted = kField ^ 0xFFFFFF;
constexpr int kLeft = 40, kTop = 30, kWidth = 60, kHeight = 40;

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The screen pixels of a client rectangle, row by row.
std::vector<COLORREF> Pixels(RECT client) {
  // Client coordinates become screen ones by adding kLeft and kTop alone, which holds because the
  // popup has no border or caption.
  HDC screen = GetDC(nullptr);
  std::vector<COLORREF> pixels;
  for (int y = client.top; y < client.bottom; ++y) {
    for (int x = client.left; x < client.right; ++x) pixels.push_back(GetPixel(screen, kLeft + x, kTop + y));
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The field with the rectangle inverted.
std::vector<COLORREF> FieldWith(RECT inverted, RECT around) {
  std::vector<COLORREF> pixels;
  for (int y = around.top; y < around.bottom; ++y) {
    for (int x = around.left; x < around.right; ++x) {
      // PtInRect leaves out the right and bottom edges, so an empty RECT inverts nothing. The scan
      // order must match that of Pixels, since the vectors are compared element by element.
      const POINT p{x, y};
      pixels.push_back(PtInRect(&inverted, p) ? kInverted : kField);
    }
  }
  return pixels;
}

const RECT kAll{0, 0, kWidth, kHeight};

class Caret : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Plain;
    windowClass.hbrBackground = CreateSolidBrush(kField);
    windowClass.lpszClassName = "CaretField";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    window = CreateWindowExA(0, "CaretField", "", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    Pump();
    // If something covers the window or the background is not yet painted, the test stops here
    // instead of blaming the caret.
    ASSERT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll));
  }
  void TearDown() override {
    // The result is ignored, as a test may have destroyed its caret already.
    DestroyCaret();
    DestroyWindow(window);
    Pump();
  }
  HWND window{};
};

TEST_F(Caret, AShownCaretInvertsItsPixelsAndHidingPutsThemBack) {
  ASSERT_TRUE(CreateCaret(window, nullptr, 3, 5));
  ASSERT_TRUE(SetCaretPos(10, 8));
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll)) << "a new caret starts hidden";
  ASSERT_TRUE(ShowCaret(window));
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{10, 8, 13, 13}, kAll));
  ASSERT_TRUE(HideCaret(window));
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll));
}

TEST_F(Caret, HidingCountsAndOneShowAnswersOneHide) {
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 2));
  ASSERT_TRUE(ShowCaret(window));
  EXPECT_FALSE(ShowCaret(window)) << "shown twice";
  // Two hides after the refused second show bring the hide count to two: the first show below
  // leaves it at one, the next draws the caret.
  HideCaret(window);
  HideCaret(window);
  ShowCaret(window);
  EXPECT_EQ(ScreenPixel(kLeft, kTop), kField) << "still hidden once";
  ShowCaret(window);
  EXPECT_EQ(ScreenPixel(kLeft, kTop), kInverted);
  EXPECT_FALSE(ShowCaret(GetDesktopWindow())) << "a window that does not own the caret";
}

TEST_F(Caret, ItsShapeDecidesWhichPixelsInvert) {
  // A bitmap of two columns: white inverts, black keeps.
  HDC screen = GetDC(nullptr);
  HBITMAP shape = CreateCompatibleBitmap(screen, 2, 3);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, shape);
  for (int y = 0; y < 3; ++y) {
    SetPixel(dc, 0, y, RGB(255, 255, 255));
    SetPixel(dc, 1, y, RGB(0, 0, 0));
  }
  // The bitmap is taken out of the DC before the DC goes, leaving it free to be handed to
  // CreateCaret.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  struct Case {
    const char* name;
    HBITMAP bitmap;
    int width, height;
    COLORREF inside, beside;
  };
  // Handle value 1 asks CreateCaret for a grey caret, which flips only the top bit of each
  // channel: RGB(200, 40, 10) becomes RGB(72, 168, 138).
  const Case cases[] = {
      {"solid", HBITMAP(), 2, 3, kInverted, kInverted},
      {"grey", HBITMAP(1u), 2, 3, kField ^ 0x808080, kField ^ 0x808080},
      // The bitmap's own size counts, not the one given.
      {"bitmap", shape, 9, 9, kInverted, kField},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CreateCaret(window, c.bitmap, c.width, c.height));
    SetCaretPos(20, 10);
    ShowCaret(window);
    EXPECT_EQ(ScreenPixel(kLeft + 20, kTop + 12), c.inside);
    EXPECT_EQ(ScreenPixel(kLeft + 21, kTop + 12), c.beside);
    EXPECT_EQ(ScreenPixel(kLeft + 20, kTop + 13), kField) << "below the shape";
    EXPECT_EQ(ScreenPixel(kLeft + 22, kTop + 10), kField) << "right of the shape";
    DestroyCaret();
    EXPECT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll)) << "destroying erases";
  }
  // Destroying a caret does not free its bitmap, so the test deletes it once the last caret is
  // gone.
  DeleteObject(shape);
}

TEST_F(Caret, MovingErasesTheOldPlace) {
  ASSERT_TRUE(CreateCaret(window, nullptr, 4, 4));
  ShowCaret(window);
  SetCaretPos(30, 20);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{30, 20, 34, 24}, kAll));
  // The 4 by 4 places overlap in columns 32 and 33 of rows 22 and 23, where pixels must end
  // inverted once, not flipped back.
  SetCaretPos(32, 22);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{32, 22, 36, 26}, kAll));
  // A hidden caret moves unseen and shows at its new place.
  HideCaret(window);
  SetCaretPos(5, 5);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll));
  ShowCaret(window);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{5, 5, 9, 9}, kAll));
}

TEST_F(Caret, OnlyTheOwnersClientAreaInverts) {
  // Half the caret hangs over the window's right edge, onto the desktop.
  const COLORREF desktop = ScreenPixel(kLeft + kWidth + 1, kTop + 10);
  ASSERT_TRUE(CreateCaret(window, nullptr, 4, 4));
  // At x 58 the caret spans columns 58 to 61; the window ends after 59, so column 59 inverts and
  // 61 keeps the desktop colour sampled earlier.
  SetCaretPos(kWidth - 2, 10);
  ShowCaret(window);
  EXPECT_EQ(ScreenPixel(kLeft + kWidth - 1, kTop + 10), kInverted);
  EXPECT_EQ(ScreenPixel(kLeft + kWidth + 1, kTop + 10), desktop);
  HideCaret(window);
  EXPECT_EQ(ScreenPixel(kLeft + kWidth + 1, kTop + 10), desktop);
}

TEST_F(Caret, ItBlinksAtTheBlinkTime) {
  // The blink time is a system setting that outlasts the caret, so it is kept for putting back
  // after the loop.
  const UINT blink = GetCaretBlinkTime();
  ASSERT_TRUE(SetCaretBlinkTime(20));
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 2));
  ShowCaret(window);
  // A deadline, so a caret that never blinks cannot keep the test waiting.
  const UINT_PTR deadline = SetTimer(nullptr, 0, 3000, nullptr);
  std::vector<COLORREF> seen{ScreenPixel(kLeft, kTop)};
  MSG msg;
  // Only changes of colour are recorded, so three entries mean shown, hidden, shown. If the
  // deadline comes first, the list stays short and the comparison fails.
  while (seen.size() < 3 && GetMessageA(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER && msg.wParam == deadline) break;
    DispatchMessageA(&msg);
    if (ScreenPixel(kLeft, kTop) != seen.back()) seen.push_back(ScreenPixel(kLeft, kTop));
  }
  KillTimer(nullptr, deadline);
  SetCaretBlinkTime(blink);
  EXPECT_EQ(seen, (std::vector<COLORREF>{kInverted, kField, kInverted}));
}

TEST_F(Caret, APaintOrAScrollLeavesNoDroppings) {
  ASSERT_TRUE(CreateCaret(window, nullptr, 3, 3));
  SetCaretPos(12, 12);
  ShowCaret(window);
  // The paint fills the background over the caret, which shows again after it.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{12, 12, 15, 15}, kAll));
  // The scrolled pixels leave the caret behind, where it stays.
  ScrollWindow(window, 5, 0, nullptr, nullptr);
  // Scrolling by 5 uncovers a strip at the left, which this paints. A caret image carried along
  // would show up at columns 17 to 19.
  UpdateWindow(window);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{12, 12, 15, 15}, kAll));
  HideCaret(window);
  EXPECT_EQ(Pixels(kAll), FieldWith(RECT{}, kAll));
}

TEST_F(Caret, TheCaretGoesWithItsWindow) {
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 2));
  ShowCaret(window);
  DestroyWindow(window);
  // Clearing the handle keeps TearDown from passing on one that is no longer valid.
  window = HWND();
  EXPECT_FALSE(SetCaretPos(1, 1));
  EXPECT_FALSE(DestroyCaret());
}

}  // namespace
