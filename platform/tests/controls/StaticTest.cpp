/*
 * Creates Static controls at fixed places in a test parent and judges them from outside, by screen
 * pixels, message answers and the commands the fixture collects. Two scanning helpers turn pixels
 * of the window text colour into horizontal positions, counted from a control whose corner is at
 * (10, 10) in the parent. Where a test loops over styles, it destroys the control and pumps
 * messages before the next one takes the same place.
 */
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/resources.h"

namespace {

using Static = ControlTest;

// Where the first dark text pixel of a row of the control lies.
int FirstDark(int y, int width) {
  // Blended edge pixels of smoothed text don't match, since the comparison wants the exact text
  // colour. A row without a match gives -1.
  for (int x = 0; x < width; ++x) {
    if (ScreenPixel(kOrigin + 10 + x, kOrigin + 10 + y) == GetSysColor(COLOR_WINDOWTEXT)) return x;
  }
  return -1;
}

// Finds the rightmost dark column over the rows from top up to but not including bottom; -1 means
// those rows hold no text.
int LastDark(int top, int bottom, int width) {
  int last = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      if (ScreenPixel(kOrigin + 10 + x, kOrigin + 10 + y) == GetSysColor(COLOR_WINDOWTEXT)) last = std::max(last, x);
    }
  }
  return last;
}

TEST_F(Static, TextFollowsItsAlignment) {
  struct Case {
    DWORD style;
    int minLeft;
    int maxLeft;
  };
  // "Hi" is far narrower than the 200-pixel control.
  const Case cases[] = {{SS_LEFT, 0, 3}, {SS_CENTER, 80, 110}, {SS_RIGHT, 170, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND label = Make("Static", "Hi", c.style, 1, {10, 10, 210, 30});
    // Starting one past the last column makes a control that drew nothing fail the upper bound,
    // because 200 exceeds 3, 110 and 199.
    int left = 200;
    for (int y = 0; y < 20; ++y) {
      int x = FirstDark(y, 200);
      // Blank rows answer -1 and must be skipped, or the minimum would drop below every real
      // position.
      if (x >= 0) left = std::min(left, x);
    }
    EXPECT_GE(left, c.minLeft);
    EXPECT_LE(left, c.maxLeft);
    DestroyWindow(label);
    Pump();
  }
}

TEST_F(Static, EndEllipsisKeepsLongTextInside) {
  HWND label = Make("Static", "A very long label that cannot fit", SS_ENDELLIPSIS, 1, {10, 10, 70, 50});
  EXPECT_GE(LastDark(0, 20, 60), 0);
  // On one line: nothing below the first line of text.
  EXPECT_EQ(LastDark(20, 40, 60), -1);
  DestroyWindow(label);
}

TEST_F(Static, ClicksNotifyOnlyWithTheStyle) {
  HWND quiet = Make("Static", "Quiet", 0, 1, {10, 10, 110, 30});
  HWND loud = Make("Static", "Loud", SS_NOTIFY, 2, {10, 50, 110, 70});
  ClickAt(20, 20);
  ClickAt(20, 60);
  // Comparing the whole list also proves that the first click, on the control without SS_NOTIFY,
  // sent nothing.
  EXPECT_EQ(commands, (std::vector<Command>{{2, STN_CLICKED, loud}}));
  EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Static, EtchedShapes) {
  struct Case {
    DWORD style;
    POINT shadow;  // a pixel the etched line darkens
    POINT face;    // one it leaves alone
  };
  // Points count from the corner of an 80 by 60 control, so row 58 is the last but one, on the
  // frame's bottom edge.
  const Case cases[] = {
      {SS_ETCHEDHORZ, {40, 0}, {40, 30}},
      {SS_ETCHEDVERT, {0, 30}, {40, 30}},
      {SS_ETCHEDFRAME, {40, 58}, {40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND line = Make("Static", "", c.style, 1, {10, 10, 90, 70});
    EXPECT_EQ(ScreenPixel(kOrigin + 10 + c.shadow.x, kOrigin + 10 + c.shadow.y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(kOrigin + 10 + c.face.x, kOrigin + 10 + c.face.y), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(line);
    Pump();
  }
}

TEST_F(Static, SetImageShowsTheBitmapOfItsKind) {
  HWND picture = Make("Static", "", SS_BITMAP, 1, {10, 10, 50, 50});
  HDC screen = GetDC(nullptr);
  HBITMAP red = CreateCompatibleBitmap(screen, 8, 8);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, red);
  RECT all{0, 0, 8, 8};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(memory, &all, brush);
  // A bitmap can be selected into one device context at a time, so it is released here before the
  // control has to draw it.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(brush);
  ReleaseDC(nullptr, screen);

  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(red.value)), 0);
  Pump();
  EXPECT_EQ(ScreenPixel(kOrigin + 13, kOrigin + 13), RGB(255, 0, 0));
  EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(red.value));
  // The wrong kind is refused and the picture stays.
  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_ICON, 5), 0);
  EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_ICON, 0), 0);
  // Setting 0 takes the picture away and hands back the old handle, which the test still owns and
  // deletes below.
  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(red.value));
  DestroyWindow(picture);
  DeleteObject(red);
}

}  // namespace
