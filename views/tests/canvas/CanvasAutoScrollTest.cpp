/*
 * Drags with the left button past the canvas edges and checks the automatic scrolling and the
 * stroke records it yields. Mouse messages go straight to the canvas window, and Tick stands in
 * for the timer, so no test waits for real time. The fixture replaces the three stroke command
 * handlers with ones that note code and position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "views/canvas/DrBmpWin.h"
#include "views/tests/helpers/RecordingTool.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

struct Stroke {
  int32_t code;
  int64_t x, y;
};

// The WORD casts keep the low 16 bits, so a negative coordinate survives the packing: -5 travels
// as 0xFFFB and reads as -5 again when taken as a signed short.
LPARAM Point(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// A 400 x 300 picture at zoom 1 in a window too small for it; a left drag
// draws, and its stroke records are noted.
class CanvasAutoScrollTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    settings.RedrawDeferUpdate = 0;
    settings.DrBmpWin_MouseAction_LButton = kActionStroke;
    host.choice.toolMode = 0x100;
    host.choice.outlineFilter = 0;
    host.choice.fillFilter = 0;
    host.choice.toolInstance.Reset(&tool);
    frame.toolSetHost = &host;
    for (int32_t code : {kCmdStrokeMove, kCmdStrokeDown, kCmdStrokeUp}) {
      processor.SetHandler(code, [this, code](CmdContext& context) {
        strokes.push_back({code, context.args.Integer(0), context.args.Integer(1)});
        return Status{0};
      });
    }
    data = Content(1, 1, 400, 300, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; });
    document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    frame.activeChild = &WindowOf(*document);
    canvas = WindowOf(*document).GetCanvas();
    // The client size depends on the window's frame and bars, so the tests state positions
    // relative to this rectangle.
    GetClientRect(canvas->GetHandle(), &client);
  }
  // The frame's plain pointer goes first, then the document, and the base fixture last.
  void TearDown() override {
    frame.activeChild = nullptr;
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  const ImageView& View() const { return canvas->View(); }
  void Send(UINT message, WPARAM keys, POINT p) { SendMessageA(canvas->GetHandle(), message, keys, Point(p)); }
  void Tick() { SendMessageA(canvas->GetHandle(), WM_TIMER, kAutoScrollTimer, 0); }

  RecordingTool tool;
  ChoiceHost host;
  std::vector<Stroke> strokes;
  RefPtr<DocData> data;
  RefPtr<Document> document;
  DrBmpWin* canvas = nullptr;
  RECT client{};
};

}  // namespace

// Distance is counted from the last pixel inside. The pointer at client.right + 9 is 10 past
// column client.right - 1, so a scroll position of 100 becomes 110; at client.bottom + 2 it is 3
// past. On the left, -5 moves by -5.
TEST_F(CanvasAutoScrollTest, ADragPastAnEdgeScrollsByItsDistanceAndTheStrokeFollows) {
  ASSERT_LT(client.right, 400);
  ASSERT_LT(client.bottom, 300);
  ASSERT_EQ(View().marginX, 0);
  ASSERT_EQ(View().marginY, 0);
  struct Case {
    const char* what;
    POINT start;
    POINT pointer;
    bool dragScroll;
    POINT moved;
  };
  // In the case at the top row the position stays at 100 across as well, although there is room to
  // the left.
  const Case cases[] = {
      {"past the right edge", {100, 50}, {client.right + 9, 40}, true, {10, 0}},
      {"past the lower left corner", {100, 50}, {-5, client.bottom + 2}, true, {-5, 3}},
      {"inside", {100, 50}, {20, 20}, true, {0, 0}},
      {"past the left edge at the first position", {0, 50}, {-8, 40}, true, {0, 0}},
      {"past the top at the first row, going left too", {100, 0}, {-8, -3}, true, {0, 0}},
      {"with scrolling while dragging off", {100, 50}, {client.right + 9, 40}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    // The canvas setter takes the opposite sense of dragScroll.
    canvas->SetNoDragScroll(!c.dragScroll);
    canvas->ScrollToX(c.start.x, TRUE);
    canvas->ScrollToY(c.start.y, TRUE);
    strokes.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, {50, 50});
    Send(WM_MOUSEMOVE, MK_LBUTTON, c.pointer);
    Tick();
    EXPECT_EQ(View().scrollX, c.start.x + c.moved.x) << c.what;
    EXPECT_EQ(View().scrollY, c.start.y + c.moved.y) << c.what;
    const bool scrolled = c.moved.x != 0 || c.moved.y != 0;
    EXPECT_EQ(canvas->IsAutoScrolling(), scrolled) << c.what;
    if (scrolled) {
      // The drag reaches the pixel now under the pointer (rows from the bottom).
      ASSERT_FALSE(strokes.empty()) << c.what;
      EXPECT_EQ(strokes.back().code, kCmdStrokeMove) << c.what;
      EXPECT_EQ(strokes.back().x, View().scrollX + c.pointer.x) << c.what;
      // The picture has 300 rows, so row 0 from the top is 299 in the record. With scrollY 50 and
      // the pointer at 40 the expected row is 299 - 90 = 209.
      EXPECT_EQ(strokes.back().y, 299 - (View().scrollY + c.pointer.y)) << c.what;
    }
    // Ending the drag also gives the next case a fresh start.
    Send(WM_LBUTTONUP, 0, c.pointer);
    EXPECT_FALSE(canvas->IsAutoScrolling()) << c.what;
  }
}

TEST_F(CanvasAutoScrollTest, TheTicksStopWhenThePointerComesBackOrTheButtonGoesUp) {
  canvas->ScrollToX(100, TRUE);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {50, 50});
  Send(WM_MOUSEMOVE, MK_LBUTTON, {client.right + 4, 50});
  Tick();
  // The pointer is 5 past the last column, so one tick takes 100 to 105.
  ASSERT_EQ(View().scrollX, 105);
  Send(WM_MOUSEMOVE, MK_LBUTTON, {client.right - 10, 50});
  Tick();
  EXPECT_EQ(View().scrollX, 105);
  // Scrolling stops at the last position, and with it the ticks.
  Send(WM_MOUSEMOVE, MK_LBUTTON, {client.right + 399, 50});
  // A distance of 400 exceeds the whole scroll range, so the position is cut to 400 - client.right
  // and the ticks have nowhere left to go.
  Tick();
  Tick();
  EXPECT_EQ(View().scrollX, 400 - client.right);
  EXPECT_FALSE(canvas->IsAutoScrolling());
  // Turning to the other side within the same drag starts the ticks again; the release comes
  // before a tick, so the position must not move.
  Send(WM_MOUSEMOVE, MK_LBUTTON, {-20, 50});
  ASSERT_TRUE(canvas->IsAutoScrolling());
  Send(WM_LBUTTONUP, 0, {-20, 50});
  Tick();
  EXPECT_EQ(View().scrollX, 400 - client.right);
  // A lost capture ends them too.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {50, 50});
  Send(WM_MOUSEMOVE, MK_LBUTTON, {-20, 50});
  ASSERT_TRUE(canvas->IsAutoScrolling());
  // Windows tells the canvas of the lost capture at once, without a button message.
  ReleaseCapture();
  Tick();
  EXPECT_FALSE(canvas->IsAutoScrolling());
  EXPECT_EQ(View().scrollX, 400 - client.right);
}
