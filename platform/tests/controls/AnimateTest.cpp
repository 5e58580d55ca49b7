/*
 * Drives the animation control with its open and play messages and judges it by the pixels it puts
 * on the screen. A fresh control is made for each test; Open loads a clip resource, Play asks for
 * a range of frames, and the colour at one point tells which frame is up. Single frames are
 * checked at once, while running clips are polled with the message queue being served.
 */
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/commctrl_views.h"
#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

// Clip 1 (also named "Clip") has three 4 x 3 frames: red, blue and green.
constexpr COLORREF kFrames[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};
// An upper bound for one colour to appear; the wait ends as soon as it does.
constexpr UINT kWaitMs = 3000;

class Animate : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    animation = Make(ANIMATE_CLASSA, "", 0, 1019, {20, 20, 120, 120});
  }
  // The name may be a string, a resource id made into a pointer, or null, which closes the clip.
  BOOL Open(LPCSTR name) {
    return static_cast<BOOL>(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(name)));
  }
  BOOL Play(UINT repeat, int from, int to) {
    // Both ends of the range travel as 16-bit halves of one parameter. An end of -1 becomes 0xFFFF
    // and means the last frame.
    return static_cast<BOOL>(
        SendMessageA(animation, ACM_PLAY, repeat, MAKELPARAM(static_cast<WORD>(from), static_cast<WORD>(to))));
  }
  // Takes a point inside the control and adds the control's place at (20, 20) in the parent.
  // Pending painting is done first, so the pixel is current.
  COLORREF Shown(int x = 1, int y = 1) {
    UpdateWindow(animation);
    return ScreenPixel(kOrigin + 20 + x, kOrigin + 20 + y);
  }
  // Serves the queue until the control shows the colour, for a bounded time.
  bool ShowsSoon(COLORREF color, DWORD waitMs = kWaitMs) {
    DWORD start = GetTickCount();
    // The unsigned difference stays right even when the tick count wraps round to zero.
    while (GetTickCount() - start < waitMs) {
      Pump();
      // Polling runs far faster than the frames change, so a frame is not missed between two
      // looks.
      if (Shown() == color) return true;
      Sleep(5);
    }
    return false;
  }
  SIZE Size() {
    RECT rect;
    GetWindowRect(animation, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }
  HWND animation;
};

TEST_F(Animate, OpenTakesTheClipsSize) {
  // The control starts at 100 by 100, so 4 by 3 shows that opening resized it. The lower-case name
  // shows that resource names ignore case.
  for (LPCSTR name : {static_cast<LPCSTR>(MAKEINTRESOURCEA(1)), "Clip", "clip"}) {
    ASSERT_TRUE(Open(name));
    EXPECT_EQ(Size().cx, 4);
    EXPECT_EQ(Size().cy, 3);
    EXPECT_EQ(Shown(), kFrames[0]);
  }
}

TEST_F(Animate, RefusesClipsItCannotPlay) {
  struct Case {
    const char* name;
    WORD id;
  };
  const Case cases[] = {
      {"compressed frames", 10}, {"cut short", 11},          {"no frames", 12}, {"a frame too short", 13},
      {"an absurd height", 14},  {"not of the AVI type", 20}, {"missing", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good clip is opened again each time, so the failed Play below proves that the refused one
    // closed it.
    ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
    EXPECT_FALSE(Open(MAKEINTRESOURCEA(c.id)));
    EXPECT_FALSE(Play(1, 0, -1)) << "the old clip is closed too";
    EXPECT_EQ(Shown(), GetSysColor(COLOR_BTNFACE));
  }
}

TEST_F(Animate, OneFrameRangesShowThatFrame) {
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
  // Starts with frame 2 because opening already shows frame 0, which would prove nothing. No
  // messages are served, so the frame must be shown by the call itself.
  for (int frame : {2, 0, 1}) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(Play(1, frame, frame));
    EXPECT_EQ(Shown(), kFrames[frame]);
  }
}

TEST_F(Animate, PalettedFramesTakeTheirColours) {
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(2)));
  EXPECT_EQ(Shown(0, 0), RGB(255, 255, 0));
  EXPECT_EQ(Shown(3, 1), RGB(0, 255, 255));
}

TEST_F(Animate, PlayChecksTheRange) {
  struct Case {
    int from;
    int to;
    BOOL played;
  };
  // The clip has frames 0 to 2. A range that runs backwards, starts past the end or ends past it
  // is refused.
  const Case cases[] = {{0, -1, TRUE}, {1, 2, TRUE}, {2, 1, FALSE}, {3, 3, FALSE}, {0, 5, FALSE}};
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(Play(1, c.from, c.to), c.played);
  }
}

TEST_F(Animate, EndlessPlayComesRoundAgain) {
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
  ASSERT_TRUE(Play(static_cast<UINT>(-1), 0, -1));
  // The fourth colour, red again, can only come from starting over after the last frame.
  for (COLORREF color : {kFrames[0], kFrames[1], kFrames[2], kFrames[0], kFrames[1]}) {
    EXPECT_TRUE(ShowsSoon(color));
  }
}

TEST_F(Animate, CountedPlayStopsOnTheLastFrame) {
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
  // Frames 1 to 2 played twice give blue, green, blue, green.
  ASSERT_TRUE(Play(2, 1, 2));
  for (COLORREF color : {kFrames[1], kFrames[2], kFrames[1], kFrames[2]}) EXPECT_TRUE(ShowsSoon(color));
  // Five frame times go by without a third play.
  EXPECT_FALSE(ShowsSoon(kFrames[1], 500)) << "a third play";
  EXPECT_EQ(Shown(), kFrames[2]);
}

TEST_F(Animate, ClosingLeavesNothingToPlay) {
  ASSERT_TRUE(Open(MAKEINTRESOURCEA(1)));
  // An endless play is running when the clip closes, so the blank control also shows that it has
  // ended.
  ASSERT_TRUE(Play(static_cast<UINT>(-1), 0, -1));
  EXPECT_TRUE(Open(nullptr));
  EXPECT_FALSE(Play(1, 0, -1));
  EXPECT_EQ(Shown(), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
