/*
 * Drives the pixel caret of an image window through numeric tool commands and checks where it
 * lands. A command goes in through ToolCommand and its effect is read back from the canvas's
 * Tracker, from the view's scroll position or from the text and icon the frame received. The tests
 * that move the caret first switch it on and give the canvas the focus. The selection handles and
 * the status pane are covered too, since both depend on whether the caret shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// A 40 x 30 picture at zoom 1 with the caret on and the canvas focused.
class CaretCommandsTest : public ViewFrameFixture {
 protected:
  // The content is also kept in the fixture, so it lives as long as the test. A wider picture in a
  // smaller rect gives the scroll test something to scroll.
  RefPtr<Document> OpenPicture(int32_t width = 40, int32_t height = 30, RECT rect = {0, 0, 300, 260}) {
    content = Content(1, 1, width, height, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; });
    return Open<DocBitmap>(content.Get(), rect);
  }
  // Starts from (-1, -1), which is no pixel of the image, so a failed query cannot pass for the
  // corner (0, 0).
  static POINT Caret(ImageWin& window) {
    POINT point{-1, -1};
    EXPECT_EQ(window.GetCanvas()->Tracker().GetCaretPoint(&point), kStatusOk);
    return point;
  }

  RefPtr<DocData> content;
};

}  // namespace

TEST_F(CaretCommandsTest, TheCaretKeysMoveWithinTheImageByTheStep) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  window.ShowPixelCaret(TRUE);
  EXPECT_TRUE(window.IsPixelCaretOn());
  SetFocus(window.GetCanvas()->GetHandle());
  struct Case {
    UINT id;
    POINT after;
  };
  // The rows build on one another: each starts where the last one left the caret. The second 14018
  // starts in the last column, 39, and must stay there instead of stepping to 40.
  const Case cases[] = {
      {14017, {0, 0}},  {14018, {1, 0}},  {14020, {1, 1}},  {14024, {39, 1}}, {14018, {39, 1}},
      {14026, {39, 29}}, {14021, {39, 0}}, {14022, {39, 29}}, {14023, {0, 29}}, {14025, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window.ToolCommand(c.id), 0) << c.id;
    const POINT at = Caret(window);
    EXPECT_EQ(at.x, c.after.x) << c.id;
    EXPECT_EQ(at.y, c.after.y) << c.id;
  }
  // With snapping on a step is the grid spacing.
  window.GetImageView()->grid.spacingX = 8;
  // The table ended at (0, 0), so one step of the grid spacing lands on column 8.
  window.SetSnapToGrid(TRUE);
  window.ToolCommand(14018);
  EXPECT_EQ(Caret(window).x, 8);
}

TEST_F(CaretCommandsTest, WithTheCaretOffNothingMoves) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  window.ShowPixelCaret(FALSE);
  EXPECT_FALSE(window.IsPixelCaretOn());
  // 1 is the answer when nothing moved; a command that was carried out returns 0.
  EXPECT_EQ(window.ToolCommand(14018), 1);
  POINT point{};
  EXPECT_EQ(window.GetCanvas()->Tracker().GetCaretPoint(&point), kStatusFailed);
}

TEST_F(CaretCommandsTest, ACaretThatLeavesTheCanvasScrollsItIntoView) {
  RefPtr<Document> document = OpenPicture(400, 30, RECT{0, 0, 200, 160});
  ImageWin& window = WindowOf(*document);
  window.ShowPixelCaret(TRUE);
  SetFocus(window.GetCanvas()->GetHandle());
  ASSERT_EQ(window.GetImageView()->scrollX, 0);
  // Goes to the last column, 399, which lies beyond the right edge of a window 200 wide.
  window.ToolCommand(14024);
  EXPECT_GT(window.GetImageView()->scrollX, 0);
  const POINT shown = window.GetImageView()->ImageToClientTopDown(Caret(window));
  RECT client{};
  GetClientRect(window.GetCanvas()->GetHandle(), &client);
  EXPECT_GE(shown.x, 0);
  // The client's right edge is exclusive, so a caret at client.right would already be out of
  // sight.
  EXPECT_LT(shown.x, client.right);
}

TEST_F(CaretCommandsTest, TheCaretGoesWhileTheSelectionHandlesShow) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  DrBmpWin& canvas = *window.GetCanvas();
  window.ShowPixelCaret(TRUE);
  SetFocus(canvas.GetHandle());
  ASSERT_EQ(document->Data()->Selection().SelectAll(), 0u);
  canvas.SetShowGrabHandles(1);
  ASSERT_TRUE(canvas.IsGrabActive());
  EXPECT_FALSE(canvas.Tracker().IsCaretShown());
  // The keys move the selection then, not the caret.
  EXPECT_EQ(window.ToolCommand(14018), 0);
  canvas.SetShowGrabHandles(0);
  EXPECT_TRUE(canvas.Tracker().IsCaretShown());
  // The user's choice of no caret outlasts the handles.
  canvas.SetShowGrabHandles(1);
  // The caret is switched off while the handles hide it anyway, so only the remembered choice can
  // keep it away afterwards.
  window.ShowPixelCaret(FALSE);
  canvas.SetShowGrabHandles(0);
  EXPECT_FALSE(canvas.Tracker().IsCaretShown());
}

TEST_F(CaretCommandsTest, TabLeavesTheCanvasForTheZoomField) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  for (bool shift : {false, true}) {
    // The Tab of the first round moved the focus away, so the second needs it back.
    SetFocus(window.GetCanvas()->GetHandle());
    if (shift) InjectKey(VK_SHIFT, true);
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    if (shift) InjectKey(VK_SHIFT, false);
    // Injected keys arrive as messages; until they are served the focus has not moved.
    PumpMessages();
    EXPECT_EQ(GetFocus(), window.GetStrip()->ZoomField().GetEditWindow()) << shift;
  }
}

TEST_F(CaretCommandsTest, TheToolPaneShowsTheCaretOrTheMousePoint) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  const HWND canvas = window.GetCanvas()->GetHandle();
  settings.DrBmpWin_StatusBar_InfoFlags = 0;
  window.ShowPixelCaret(TRUE);
  SetFocus(canvas);
  window.ToolCommand(14018);
  window.ToolCommand(14020);
  // The caret's point with rows from the top, and the colour there.
  EXPECT_EQ(std::string(frame.toolText).rfind("1,1, [", 0), 0u) << frame.toolText;
  EXPECT_EQ(frame.toolIcon, 427u);
  // With this flag value the pane stays empty although the caret is still on.
  settings.DrBmpWin_StatusBar_InfoFlags = 2;
  window.RefreshCursorStatus();
  EXPECT_EQ(frame.toolText, "");
  EXPECT_EQ(frame.toolIcon, 420u);
  // With the caret off the point under the mouse shows: the pointer has not
  // come yet, so it is the client's corner, off the centred image.
  window.ShowPixelCaret(FALSE);
  window.RefreshCursorStatus();
  EXPECT_EQ(frame.toolText, "--,--");
  EXPECT_EQ(frame.toolIcon, 428u);
  // Column 40 is one past the last column of a picture 40 wide, so it counts as outside.
  EXPECT_EQ(std::string(window.GetCanvas()->Tracker().FormatPointStatus({40, 0}).c_str()), "--,--");
}
