/*
 * Checks painting from end to end: what is invalid, when WM_PAINT is delivered, and which pixels
 * reach the desktop. Windows of plainly coloured classes go through Painter, which logs
 * paint-related messages in painted and leaves the drawing to DefWindowProcA. Tests change a
 * window, let pending paints run with Pump or force them at once, and read single pixels back with
 * ScreenPixel. They share one desktop, so they destroy their windows at the end to leave it bare
 * for the next test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/desktop.h"

#include "platform/gdi.h"
#include "platform/window.h"

namespace {

std::vector<std::pair<HWND, UINT>> painted;

LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT || message == WM_ERASEBKGND || message == WM_NCPAINT) painted.emplace_back(window, message);
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Empties the calling thread's queue without blocking. WM_PAINT keeps coming while something is
// invalid, so the loop ends only because DefWindowProcA validates the window as it paints.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

class WindowPaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::pair<const char*, COLORREF> classes[] = {{"Red", kRed}, {"Blue", kBlue}, {"Green", kGreen}};
    for (const auto& [name, color] : classes) {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = Painter;
      windowClass.hbrBackground = CreateSolidBrush(color);
      windowClass.lpszClassName = name;
      ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    WNDCLASSA face{};
    face.lpfnWndProc = Painter;
    // A class background may be a system colour index plus one in place of a brush; the one keeps
    // index 0 from looking like no brush.
    face.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1));
    face.lpszClassName = "Face";
    ASSERT_NE(RegisterClassA(&face), 0);
  }
  void SetUp() override { painted.clear(); }
  HWND Popup(const char* className, DWORD style, RECT at) {
    return CreateWindowExA(0, className, "", WS_POPUP | style, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, nullptr, nullptr, nullptr, nullptr);
  }
  // The rectangle is relative to the parent's client area: under a frameless popup at 100,100, a
  // child at 10,10 starts at 110,110 on the screen.
  HWND Child(const char* className, HWND parent, DWORD style, RECT at) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, nullptr, nullptr, nullptr);
  }
};

TEST_F(WindowPaint, PaintComesAfterPostedMessagesAndOnlyUntilValidated) {
  HWND window = Popup("Red", WS_VISIBLE, RECT{0, 0, 50, 50});
  Pump();
  PostMessageA(window, WM_USER, 0, 0);
  InvalidateRect(window, nullptr, FALSE);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // Not painted yet: it comes again.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // Dispatching reaches DefWindowProcA, which validates the window as it paints; merely removing
  // WM_PAINT from the queue leaves the region invalid.
  DispatchMessageA(&msg);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  PostQuitMessage(0);
  // The window is invalid again while a quit is pending; the quit comes out first, since WM_PAINT
  // has the lower priority.
  InvalidateRect(window, nullptr, FALSE);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  DestroyWindow(window);
  Pump();
}

TEST_F(WindowPaint, UpdateRegionsGrowAndShrink) {
  HWND window = Popup("Red", WS_VISIBLE, RECT{0, 0, 100, 100});
  Pump();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  RECT a{10, 10, 20, 20};
  RECT b{30, 5, 40, 15};
  InvalidateRect(window, &a, TRUE);
  InvalidateRect(window, &b, TRUE);
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  // The bounding box takes the smallest left and top and the largest right and bottom: min(10,
  // 30), min(10, 5), max(20, 40), max(20, 15).
  RECT box{10, 5, 40, 20};
  EXPECT_TRUE(EqualRect(&update, &box));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(window, region, FALSE), COMPLEXREGION);
  // The point lies inside the bounding box but in neither rectangle, so the region must keep the
  // gap between them.
  EXPECT_FALSE(PtInRegion(region, 25, 12));
  ValidateRect(window, &a);
  GetUpdateRect(window, &update, FALSE);
  EXPECT_TRUE(EqualRect(&update, &b));
  RECT outside{200, 200, 300, 300};
  ValidateRect(window, nullptr);
  // The rectangle lies wholly outside the 100 by 100 client area, so clipping leaves nothing to
  // update.
  InvalidateRect(window, &outside, TRUE);
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  DeleteObject(region);
  DestroyWindow(window);
  Pump();
}

TEST_F(WindowPaint, EraseFillsTheClassBackgroundAndUpdateNowPaintsAtOnce) {
  HWND window = Popup("Face", WS_VISIBLE, RECT{300, 300, 340, 340});
  // Creating a visible window only marks it invalid; until a paint runs, the desktop colour still
  // shows.
  EXPECT_EQ(ScreenPixel(310, 310), GetSysColor(COLOR_BACKGROUND));
  UpdateWindow(window);
  EXPECT_EQ(ScreenPixel(310, 310), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(painted.front(), std::make_pair(window, WM_PAINT));
  painted.clear();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // WM_PAINT comes first because the erase is sent by BeginPaint, while the paint is being
  // handled.
  EXPECT_EQ(painted, (std::vector<std::pair<HWND, UINT>>{{window, WM_PAINT}, {window, WM_ERASEBKGND}}));
  DestroyWindow(window);
  Pump();
  EXPECT_EQ(ScreenPixel(310, 310), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(WindowPaint, OverlappingSiblingsAndChildrenClip) {
  // A green parent that keeps its paint off its children, a red child above
  // a blue one where they overlap.
  HWND parent = Popup("Green", WS_VISIBLE | WS_CLIPCHILDREN, RECT{100, 100, 200, 200});
  HWND top = Child("Red", parent, WS_CLIPSIBLINGS, RECT{10, 10, 50, 50});
  HWND below = Child("Blue", parent, WS_CLIPSIBLINGS, RECT{30, 30, 70, 70});
  Pump();
  struct Case {
    int x;
    int y;
    COLORREF color;
  };
  // On screen, red covers 110 to 150 and blue 130 to 170 both ways. So 140,140 is in both and
  // shows red, 160,160 is only in blue, and 195,195 is in neither, which leaves the parent's
  // green.
  const Case cases[] = {{105, 105, kGreen}, {115, 115, kRed}, {140, 140, kRed}, {160, 160, kBlue}, {195, 195, kGreen}};
  for (const Case& c : cases) EXPECT_EQ(ScreenPixel(c.x, c.y), c.color) << c.x << "," << c.y;

  // Painting the parent again leaves the children alone.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(ScreenPixel(115, 115), kRed);
  // Bringing the lower child up shows it over the overlap.
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(ScreenPixel(140, 140), kBlue);
  // Hiding a child shows the parent where it was.
  ShowWindow(top, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenPixel(115, 115), kGreen);
  DestroyWindow(parent);
  Pump();
}

TEST_F(WindowPaint, FramesShowTheirCaptionInTheActivationColours) {
  HWND first = CreateWindowExA(0, "Face", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 400, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  Pump();
  // The caption bar lies between the frame (4) and the caption height (19).
  POINT caption{400 + 200, 400 + 4 + 9};
  EXPECT_EQ(ScreenPixel(caption.x, caption.y), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(ScreenPixel(400 + 150, 400 + 100), GetSysColor(COLOR_BTNFACE));
  HWND second = CreateWindowExA(0, "Face", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900, 400, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(ScreenPixel(caption.x, caption.y), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(ScreenPixel(900 + 200, caption.y), GetSysColor(COLOR_ACTIVECAPTION));
  DestroyWindow(second);
  Pump();
  EXPECT_EQ(ScreenPixel(caption.x, caption.y), GetSysColor(COLOR_ACTIVECAPTION));
  DestroyWindow(first);
  Pump();
}

TEST_F(WindowPaint, DrawCaptionFillsShadesAndWritesTheWindowText) {
  HWND window = Popup("Face", 0, RECT{0, 0, 50, 50});
  SetWindowTextA(window, "MMMM");
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a bitmap compatible with a fresh memory DC would be
  // monochrome.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT band{0, 0, 200, 16};
  auto textPixels = [&](COLORREF color) {
    int count = 0;
    for (int x = 0; x < 100; ++x) {
      for (int y = 0; y < 16; ++y) count += GetPixel(dc, x, y) == color ? 1 : 0;
    }
    return count;
  };
  struct Case {
    const char* what;
    UINT flags;
    int left;
    int right;
    // Colour index of the text, or -1 for a case without DC_TEXT, in which no pixel of the caption
    // text colour may appear.
    int text;
  };
  const Case cases[] = {
      {"active, plain", DC_ACTIVE, COLOR_ACTIVECAPTION, COLOR_ACTIVECAPTION, -1},
      {"inactive, plain", 0, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTION, -1},
      {"active, shaded", DC_ACTIVE | DC_GRADIENT, COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION, -1},
      {"inactive, shaded", DC_GRADIENT, COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION, -1},
      {"small caption with text", DC_ACTIVE | DC_SMALLCAP | DC_TEXT, COLOR_ACTIVECAPTION, COLOR_ACTIVECAPTION,
       COLOR_CAPTIONTEXT},
      {"inactive text", DC_TEXT, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(DrawCaption(window, dc, &band, c.flags));
    EXPECT_EQ(GetPixel(dc, 0, 8), GetSysColor(c.left));
    EXPECT_EQ(GetPixel(dc, 199, 8), GetSysColor(c.right));
    // The top row matches the middle row at the right end, so the shading runs from left to right
    // and not downwards.
    EXPECT_EQ(GetPixel(dc, 199, 0), GetSysColor(c.right));
    if (c.text >= 0) {
      EXPECT_GT(textPixels(GetSysColor(c.text)), 10);
    } else {
      EXPECT_EQ(textPixels(GetSysColor(COLOR_CAPTIONTEXT)), 0);
    }
  }
  // A bold caption is darker with ink than a small one.
  DrawCaption(window, dc, &band, DC_ACTIVE | DC_SMALLCAP | DC_TEXT);
  int small = textPixels(GetSysColor(COLOR_CAPTIONTEXT));
  DrawCaption(window, dc, &band, DC_ACTIVE | DC_TEXT);
  EXPECT_GT(textPixels(GetSysColor(COLOR_CAPTIONTEXT)), small);
  EXPECT_FALSE(DrawCaption(window, dc, nullptr, DC_ACTIVE));
  EXPECT_FALSE(DrawCaption(HWND(0x12345678u), dc, &band, DC_ACTIVE));
  // A bitmap can't be deleted while it is selected into a DC, so the old object goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(window);
}

TEST_F(WindowPaint, CaptionButtonsSitAtTheRightEnd) {
  HWND window = CreateWindowExA(0, "Face", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 600, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  Pump();
  int top = 600 + GetSystemMetrics(SM_CYFRAME);
  // Inner edge of the frame, from which the buttons are counted leftwards. With a frame of 4 and
  // buttons 18 wide, this is 596 and the centres are 587, 569 and 551.
  int right = 300 + 300 - GetSystemMetrics(SM_CXFRAME);
  int button = GetSystemMetrics(SM_CXSIZE);
  // Each button is a raised face between the caption's colour.
  const int buttonCentres[] = {right - button / 2, right - button - button / 2, right - 2 * button - button / 2};
  for (int x : buttonCentres) {
    SCOPED_TRACE(x);
    EXPECT_EQ(DefWindowProcA(window, WM_NCHITTEST, 0, MAKELPARAM(x, top + 9)) == HTCAPTION, false);
    EXPECT_EQ(ScreenPixel(x - 5, top + 4), GetSysColor(COLOR_BTNFACE));
  }
  EXPECT_EQ(ScreenPixel(right - 3 * button - 12, top + 9), GetSysColor(COLOR_ACTIVECAPTION));
  DestroyWindow(window);
  Pump();
}

TEST_F(WindowPaint, ScrollingMovesThePixelsAndInvalidatesWhatIsUncovered) {
  HWND window = Popup("Red", WS_VISIBLE, RECT{500, 100, 600, 200});
  Pump();
  HDC dc = GetDC(window);
  RECT stripe{0, 0, 100, 10};
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(dc, &stripe, blue);
  ReleaseDC(window, dc);
  RECT update;
  // Moving down by 20 takes the stripe from rows 0-9 to 20-29, so screen row 125 is blue and 135
  // red. The 20 rows uncovered at the top are returned in update and, through SW_INVALIDATE, also
  // added to the window's own update region.
  EXPECT_EQ(ScrollWindowEx(window, 0, 20, nullptr, nullptr, nullptr, &update, SW_INVALIDATE), SIMPLEREGION);
  RECT uncovered{0, 0, 100, 20};
  EXPECT_TRUE(EqualRect(&update, &uncovered));
  EXPECT_EQ(ScreenPixel(550, 100 + 25), kBlue);
  EXPECT_EQ(ScreenPixel(550, 100 + 35), kRed);
  RECT waiting;
  EXPECT_TRUE(GetUpdateRect(window, &waiting, FALSE));
  EXPECT_TRUE(EqualRect(&waiting, &uncovered));
  DeleteObject(blue);
  DestroyWindow(window);
  Pump();
}

TEST_F(WindowPaint, TheDesktopSavesAsAPng) {
  HWND window = Popup("Red", WS_VISIBLE, RECT{0, 0, 10, 10});
  Pump();
  auto path = std::filesystem::temp_directory_path() / ("desktop-" + std::to_string(GetCurrentProcessId()) + ".png");
  ASSERT_TRUE(SaveDesktopPng(path.c_str()));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length and 4-byte type, so
  // the width begins at byte 16 and the height at byte 20.
  unsigned char header[24];
  ASSERT_EQ(std::fread(header, 1, sizeof(header), file), sizeof(header));
  std::fclose(file);
  EXPECT_EQ(header[1], 'P');
  // The image header holds the desktop's width and height, big-endian.
  EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], GetSystemMetrics(SM_CYSCREEN));
  std::filesystem::remove(path);
  EXPECT_FALSE(SaveDesktopPng("/no/such/folder/desktop.png"));
  DestroyWindow(window);
  Pump();
}

}  // namespace
