/*
 * Sends real mouse, key and cursor messages to a canvas window and checks which part of it takes
 * them: the drawing tool, the selection handles or the keyboard nudge. A recording tool stands in
 * the chosen tool set and notes each call, while handlers on the processor note the commands that
 * would change the selection. A stroke runs from press through moves to release, and Escape may
 * cut it short. Since several of those handlers change nothing themselves, the tests can tell a
 * live preview from the command submitted at the end. The selection tests turn the grab handles on
 * before the messages go out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/params/SelectionParams.h"
#include "pluginhost/contract/MergeCode.h"
#include "views/canvas/CanvasCommands.h"
#include "views/tests/helpers/RecordingTool.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kBase = 0xFF102030u;
constexpr uint32_t kOutline = ChoiceHost::kOutline;
constexpr uint32_t kFill = ChoiceHost::kFill;

// A 20 x 10 picture at zoom 1 whose stroke records run the canvas's steps.
class ToolStrokeStepsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // The tool choice and both filters are set before any stroke, because the canvas asks the host
    // for them.
    host.choice.tool = 0;
    host.choice.toolMode = 0x100;
    host.choice.outlineFilter = 0;
    host.choice.fillFilter = 0;
    host.choice.toolInstance.Reset(&tool);
    frame.toolSetHost = &host;
    frame.colors = &host.colors;
    InstallCanvasCommands(processor);
    // Only notes its first argument and reports success, so the selection itself stays untouched.
    processor.SetHandler(kCmdDeselect, [this](CmdContext& context) {
      deselects.push_back(context.args.Integer(0));
      return Status{0};
    });
    data = Content(1, 1, 20, 10, [](int32_t, int64_t, int32_t, int32_t) { return kBase; });
    document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    frame.activeChild = &WindowOf(*document);
    canvas = WindowOf(*document).GetCanvas()->GetHandle();
    // The left button strokes and the right one strokes with the colours swapped.
    settings.DrBmpWin_MouseAction_LButton = kActionStroke;
    settings.DrBmpWin_MouseAction_RButton = kActionStrokeSwapped;
    settings.DrBmpWin_MouseAction_MButton = kActionPick;
  }
  // activeChild is a plain pointer to the document's window, so it is cleared before the reference
  // to the document is dropped.
  void TearDown() override {
    frame.activeChild = nullptr;
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  // The client point of an image pixel (rows from the top).
  LPARAM At(int32_t x, int32_t y) {
    // The margin is where the centred picture begins. Scrolling is left out because this picture
    // is smaller than its canvas.
    const ImageView& view = *WindowOf(*document).GetImageView();
    return MAKELPARAM(view.marginX + x, view.marginY + y);
  }
  POINT ClientAt(int32_t x, int32_t y) {
    const LPARAM at = At(x, y);
    return POINT{LOWORD(at), HIWORD(at)};
  }
  DrBmpWin& Canvas() { return *WindowOf(*document).GetCanvas(); }
  // Asks the document for its present content, so it also follows a cancelled stroke that put
  // another DocData in place. Rows count from the top here, unlike the tool's.
  uint32_t PixelNow(int32_t x, int32_t y) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(document->Data()->LockCell(cell, 0, 0), 0u);
    return Pixel32(*cell, x, y);
  }

  RecordingTool tool;
  ChoiceHost host;
  std::vector<int64_t> deselects;
  RefPtr<DocData> data;
  RefPtr<Document> document;
  HWND canvas{};
};

}  // namespace

TEST_F(ToolStrokeStepsTest, ADragReachesTheToolWithTheSurfaceTheViewAndRowsFromTheBottom) {
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 3));
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(5, 3));
  SendMessageA(canvas, WM_LBUTTONUP, MK_SHIFT, At(6, 4));
  ASSERT_EQ(tool.calls.size(), 3u);
  // In a picture of 10 rows, row 3 from the top is 9 - 3 = 6 from the bottom, and row 4 is 5.
  const struct {
    char kind;
    POINT image;
    POINT client;
    uint32_t flags;
  } expected[] = {{'d', {2, 6}, ClientAt(2, 4), MK_LBUTTON},
                  {'m', {5, 6}, ClientAt(5, 4), MK_LBUTTON | MK_SHIFT},
                  {'u', {6, 5}, ClientAt(6, 5), MK_SHIFT}};
  // Rows counted from the bottom map to a pixel's lower edge on the client.
  for (size_t i = 0; i < 3; ++i) {
    const RecordingTool::Call& call = tool.calls[i];
    EXPECT_EQ(call.kind, expected[i].kind);
    EXPECT_EQ(call.point.x, expected[i].image.x) << call.kind;
    EXPECT_EQ(call.point.y, expected[i].image.y) << call.kind;
    EXPECT_EQ(call.client.x, expected[i].client.x) << call.kind;
    EXPECT_EQ(call.client.y, expected[i].client.y) << call.kind;
    EXPECT_EQ(call.flags, expected[i].flags) << call.kind;
    EXPECT_EQ(call.view, Canvas().CanvasViewTable()) << call.kind;
  }
  // The stroke's tool set is gone with the stroke.
  EXPECT_FALSE(Canvas().Surface().Tools());
}

TEST_F(ToolStrokeStepsTest, PreviewsAreUndoneBeforeTheToolCommitsAndACancelGivesTheContentBack) {
  uint32_t duringStroke = 0, beforeCommit = 0;
  // The tool's rows count from the bottom: its corner is the cell's last row.
  const int32_t lastRow = static_cast<int32_t>(data->Info().height) - 1;
  // The press draws one red pixel as a preview. The move must still find it, and the release must
  // find the base colour, which shows that the preview was undone before the tool is called to
  // commit.
  tool.during = [&](char kind, IDrawSurface& surface, ICanvasView&) {
    if (kind == 'd') {
      const POINT corner{0, 0};
      const uint32_t red = 0xFFFF0000u;
      surface.BlendPixel(&corner, reinterpret_cast<const uint8_t*>(&red), kMergeGroupCFirst);
    }
    if (kind == 'm') duringStroke = PixelNow(0, lastRow);
    if (kind == 'u') beforeCommit = PixelNow(0, lastRow);
  };
  // Kept to tell the content objects apart: a finished stroke leaves the same one in the document,
  // a cancelled one does not.
  DocData* before = document->Data();
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 3));
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, At(4, 3));
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(4, 3));
  EXPECT_EQ(duringStroke, 0xFFFF0000u);
  EXPECT_EQ(beforeCommit, kBase);
  EXPECT_EQ(document->Data(), before);

  tool.calls.clear();
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 3));
  SendMessageA(canvas, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_EQ(tool.calls.size(), 2u);
  // Escape calls the tool a last time with the cancel bit; other bits may be set beside it.
  EXPECT_EQ(tool.calls[1].flags & kStrokeCancelled, kStrokeCancelled);
  // The content the stroke found replaces the drawn one.
  EXPECT_NE(document->Data(), before);
  EXPECT_EQ(PixelNow(0, lastRow), kBase);
  // The button is still down after Escape. Its release must not reach the tool, so the count stays
  // at two.
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(2, 3));
  EXPECT_EQ(tool.calls.size(), 2u);
}

TEST_F(ToolStrokeStepsTest, TheSwappedActionExchangesTheColoursAndMarksTheRightButton) {
  ColorValue outline, fill;
  // The colours are copied during the press because the tool set is gone once the stroke ends.
  tool.during = [&](char kind, IDrawSurface&, ICanvasView&) {
    if (kind != 'd') return;
    const RefPtr<ToolSet>& tools = Canvas().Surface().Tools();
    ASSERT_TRUE(tools);
    outline = tools->outline;
    fill = tools->fill;
  };
  SendMessageA(canvas, WM_RBUTTONDOWN, MK_RBUTTON, At(1, 1));
  SendMessageA(canvas, WM_RBUTTONUP, 0, At(1, 1));
  ASSERT_EQ(tool.calls.size(), 2u);
  EXPECT_EQ(outline.Channels32(), kFill);
  EXPECT_EQ(fill.Channels32(), kOutline);
  // The mark has to be on both calls, even on the release, whose message carries no keys.
  for (const RecordingTool::Call& call : tool.calls) EXPECT_EQ(call.flags & 0x200000, 0x200000u) << call.kind;
}

TEST_F(ToolStrokeStepsTest, ASelectionToolsClickWithoutADragDeselectsOnlyWhenItWouldReplace) {
  host.choice.toolMode = 0x200;
  tool.flags[0] = 2;  // a selection tool that defers its start
  settings.Selection_Draw_Add = MK_SHIFT;
  settings.Selection_Draw_Subtract = MK_CONTROL;
  // Without keys a click deselects once, with the always-add setting as well as without it.
  // Holding the add or the subtract key leaves the selection alone.
  const struct {
    WPARAM keys;
    uint32_t alwaysAdd;
    size_t deselects;
  } cases[] = {{0, 0, 1}, {MK_SHIFT, 0, 0}, {MK_CONTROL, 0, 0}, {0, 1, 1}, {MK_SHIFT, 1, 0}};
  for (const auto& c : cases) {
    deselects.clear();
    settings.Selection_AlwaysAdd = c.alwaysAdd;
    // Press and release share one point, so this never becomes a drag.
    SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON | c.keys, At(5, 5));
    SendMessageA(canvas, WM_LBUTTONUP, c.keys, At(5, 5));
    EXPECT_EQ(deselects.size(), c.deselects) << c.keys << " " << c.alwaysAdd;
    if (!deselects.empty()) {
      EXPECT_EQ(deselects[0], 0);
    }
  }
  // The tool defers its start until a drag, so it has seen none of these clicks.
  EXPECT_TRUE(tool.calls.empty());
}

TEST_F(ToolStrokeStepsTest, TheCursorIsTheToolsUnlessItCannotDrawOrTheDragHidesIt) {
  HCURSOR cross = LoadCursorA(HINSTANCE(), IDC_CROSS);
  HCURSOR arrow = LoadCursorA(HINSTANCE(), IDC_ARROW);
  MouseTo(canvas, LOWORD(At(3, 3)), HIWORD(At(3, 3)));
  // Asks the window for its cursor the way Windows does when the mouse moves over the client area,
  // then reads what was set.
  auto shown = [this] {
    SendMessageA(canvas, WM_SETCURSOR, static_cast<WPARAM>(canvas.raw()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  settings.DrBmpWin_PreciseMouseCursor = 1;
  settings.View_EraserMode = 1;
  tool.cursor = cross;
  EXPECT_EQ(shown(), cross);
  // The mask picks out two bits and both must be set: 0x20000 + 0x400000 = 0x420000.
  EXPECT_EQ(tool.cursorFlags & (0x20000 | 0x400000), 0x420000u);
  EXPECT_EQ(tool.cursorRole, 0x100u);
  settings.View_EraserMode = 0;
  tool.cursor = HCURSOR();
  // A tool without a cursor of its own leaves the arrow.
  EXPECT_EQ(shown(), arrow);
  // A tool that needs an outline filter while none is chosen cannot draw.
  tool.flags[1] = 1;
  host.choice.outlineFilter = ToolChoice::kNone;
  const HCURSOR refused = shown();
  EXPECT_NE(refused, arrow);
  // Together with the check above: the refusal has a cursor of its own, neither the arrow nor none
  // at all.
  EXPECT_TRUE(refused);
  // The tool must be able to draw again, or the drag below would not be a stroke.
  tool.flags[1] = 0;
  host.choice.outlineFilter = 0;
  settings.DrBmpWin_HideMouseWhileDragging = 1;
  tool.cursor = cross;
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  // No cursor at all while the button is down; the release brings the tool's back.
  EXPECT_FALSE(shown());
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(3, 3));
  EXPECT_EQ(shown(), cross);
}

TEST_F(ToolStrokeStepsTest, SelectionHandlesTakeTheLeftButtonBeforeTheTool) {
  std::vector<int32_t> transforms;
  // These handlers only note the code, so the selection keeps its size and the handle found below
  // stays in place for the later presses.
  for (int32_t code : {293, 301, 302}) {
    processor.SetHandler(code, [&transforms, code](CmdContext&) {
      transforms.push_back(code);
      return Status{0};
    });
  }
  settings.Selection_Draw_Add = MK_SHIFT;
  settings.Selection_Draw_Subtract = MK_CONTROL;
  ASSERT_EQ(document->Data()->Selection().SelectAll(), 0u);
  DrBmpWin& canvas = Canvas();
  canvas.SetShowGrabHandles(1);
  ASSERT_TRUE(canvas.IsGrabActive());
  // The right edge's resize handle, beside the image.
  const ImageView& view = canvas.View();
  POINT handle{};
  // 17 squares are the 8 of the resize group and the 9 of the deform group. The middle of each is
  // hit-tested until the code of the right edge, 0x10005, turns up; without a match the point
  // stays at 0 and the check after the loop stops the test.
  for (size_t i = 0; i < 17; ++i) {
    const RECT square = canvas.Handles().HandleSquare(i, view);
    const POINT middle{(square.left + square.right) / 2, (square.top + square.bottom) / 2};
    if (canvas.Handles().HitTest(middle, view, false) == 0x10005) handle = middle;
  }
  ASSERT_NE(handle.x, 0);
  auto at = [](POINT p) { return MAKELPARAM(p.x, p.y); };
  // The local canvas hides the fixture's window handle of the same name, hence this->canvas.
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, at(handle));
  SendMessageA(this->canvas, WM_MOUSEMOVE, MK_LBUTTON, at(POINT{handle.x + 10, handle.y}));
  // The drag shows the stretched rectangle as a rubber band until the release.
  EXPECT_FALSE(canvas.Overlay().IsEmpty());
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, at(POINT{handle.x + 10, handle.y}));
  EXPECT_EQ(transforms, std::vector<int32_t>{293});
  EXPECT_TRUE(canvas.Overlay().IsEmpty());
  // Escape in the middle of a drag submits nothing and takes the band away.
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, at(handle));
  SendMessageA(this->canvas, WM_MOUSEMOVE, MK_LBUTTON, at(POINT{handle.x + 10, handle.y}));
  SendMessageA(this->canvas, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(canvas.Overlay().IsEmpty());
  // The drag ended with Escape, so this release must not submit a second transform.
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, at(POINT{handle.x + 10, handle.y}));
  EXPECT_EQ(transforms.size(), 1u);
  // A click without a drag switches to the rotate and skew handles.
  const uint32_t mode = canvas.Handles().GetMode();
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, at(handle));
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, at(handle));
  EXPECT_NE(canvas.Handles().GetMode(), mode);
  // Up to here each press on the handle was taken before the tool could see it.
  EXPECT_TRUE(tool.calls.empty());
  // With the add key the press is the tool's.
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(handle));
  SendMessageA(this->canvas, WM_LBUTTONUP, MK_SHIFT, at(handle));
  EXPECT_EQ(tool.calls.size(), 2u);
  EXPECT_EQ(transforms.size(), 1u);
}

TEST_F(ToolStrokeStepsTest, AHandleShowsItsOwnCursorOverTheTools) {
  ASSERT_EQ(document->Data()->Selection().SelectAll(), 0u);
  DrBmpWin& canvas = Canvas();
  canvas.SetShowGrabHandles(1);
  tool.cursor = LoadCursorA(HINSTANCE(), IDC_CROSS);
  const RECT square = canvas.Handles().HandleSquare(0, canvas.View());
  // The middle of handle 0 lies outside the selected picture, where the tool's cursor would show
  // without the handles.
  MouseTo(this->canvas, (square.left + square.right) / 2, (square.top + square.bottom) / 2);
  SendMessageA(this->canvas, WM_SETCURSOR, static_cast<WPARAM>(this->canvas.raw()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_TRUE(GetCursor());
  EXPECT_NE(GetCursor(), tool.cursor);
  // The mouse has not moved, so the change of cursor comes from the handles going away.
  canvas.SetShowGrabHandles(0);
  SendMessageA(this->canvas, WM_SETCURSOR, static_cast<WPARAM>(this->canvas.raw()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), tool.cursor);
}

TEST_F(ToolStrokeStepsTest, AKeyboardNudgeMovesAPreviewAndSubmitsOneMoveOnItsRelease) {
  struct Move {
    uint64_t pixelsToo;
    PointD target;
    // Copied inside the handler, since the content it is read from may change after the command.
    POINT beforeAt;
    DocData* working;
  };
  std::vector<Move> moves;
  processor.SetHandler(300, [&moves](CmdContext& context) {
    const auto pixelsToo = static_cast<uint64_t>(va_arg(*context.call, uintptr_t));
    const auto* state = reinterpret_cast<const SelTransformState*>(va_arg(*context.call, uintptr_t));
    // The third argument is not needed but must still be taken, or the two pointers after it would
    // be read from the wrong place.
    va_arg(*context.call, uintptr_t);
    auto* before = reinterpret_cast<DocData*>(va_arg(*context.call, uintptr_t));
    auto* working = reinterpret_cast<DocData*>(va_arg(*context.call, uintptr_t));
    moves.push_back({pixelsToo, state->target, before->Selection().Geometry().offset, working});
    return Status{0};
  });
  // A modifier that is not held here, so the move takes the pixels along and pixelsToo is 1.
  settings.Selection_Dragging_SelOnlyModifier = 0x20;
  {
    // One marked pixel shows later whether the content came back unmoved. The block drops the
    // reference to the cell before the nudge starts.
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(data->LockCell(cell, 0, 0), 0u);
    SetPixel32(*cell, 0, 0, kFill);
  }
  ASSERT_EQ(document->Data()->Selection().SelectAll(), 0u);
  DrBmpWin& canvas = Canvas();
  canvas.SetShowGrabHandles(1);
  DocData* live = document->Data();
  // The low word of lParam is the repeat count, so this one message moves three pixels.
  SendMessageA(this->canvas, WM_KEYDOWN, VK_RIGHT, 3);
  SendMessageA(this->canvas, WM_KEYDOWN, VK_DOWN, 1);
  // The preview: the pixels float three right and one down.
  EXPECT_EQ(live->Selection().Geometry().offset.x, 3);
  EXPECT_EQ(live->Selection().Geometry().offset.y, 1);
  EXPECT_TRUE(live->Selection().IsFloating());
  // The mouse waits for the key.
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_TRUE(tool.calls.empty());
  // The nudge belongs to the key that began it.
  SendMessageA(this->canvas, WM_KEYUP, VK_DOWN, 0);
  // Right began the nudge, so letting go of Down submits nothing and the preview goes on.
  EXPECT_TRUE(moves.empty());
  SendMessageA(this->canvas, WM_KEYUP, VK_RIGHT, 0);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].pixelsToo, 1u);
  // Both keys end up in one move: 0 + 3 across and 0 + 1 down.
  EXPECT_EQ(moves[0].target.x, 3.0);
  EXPECT_EQ(moves[0].target.y, 1.0);
  // The content handed over as the state before the move has the selection at its old place.
  EXPECT_EQ(moves[0].beforeAt.x, 0);
  EXPECT_EQ(moves[0].beforeAt.y, 0);
  EXPECT_NE(moves[0].working, live);
  // The preview is gone from the content; the command moves the copy.
  EXPECT_FALSE(live->Selection().IsFloating());
  EXPECT_EQ(PixelNow(0, 0), kFill);
  // Nothing of the preview was left behind: the marked pixel is back in the corner and the rest
  // has the base colour.
  EXPECT_EQ(PixelNow(5, 5), kBase);
}

TEST_F(ToolStrokeStepsTest, ASelectionToolDragsTheSelectionByItsBody) {
  std::vector<PointD> targets;
  processor.SetHandler(300, [&targets](CmdContext& context) {
    // Skips the pixels flag to reach the transform state behind it.
    va_arg(*context.call, uintptr_t);
    targets.push_back(reinterpret_cast<const SelTransformState*>(va_arg(*context.call, uintptr_t))->target);
    return Status{0};
  });
  // With a selection tool, a press inside the selection takes hold of it instead of starting a
  // stroke.
  host.choice.toolMode = 0x200;
  ASSERT_EQ(document->Data()->Selection().SelectAll(), 0u);
  DrBmpWin& canvas = Canvas();
  canvas.SetShowGrabHandles(1);
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(this->canvas, WM_MOUSEMOVE, MK_LBUTTON, At(7, 5));
  SendMessageA(this->canvas, WM_MOUSEMOVE, MK_LBUTTON, At(9, 6));
  // The offset counts from the press: 9 - 5 = 4.
  EXPECT_EQ(document->Data()->Selection().Geometry().offset.x, 4);
  // The handles keep out of the way until the release.
  EXPECT_FALSE(canvas.IsGrabActive());
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, At(9, 6));
  EXPECT_TRUE(canvas.IsGrabActive());
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].x, 4.0);
  EXPECT_EQ(targets[0].y, 1.0);
  EXPECT_TRUE(tool.calls.empty());
  // A click without a drag switches the handles and moves nothing.
  const uint32_t mode = canvas.Handles().GetMode();
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_NE(canvas.Handles().GetMode(), mode);
  // Escape gives the content back as the drag found it.
  DocData* before = document->Data();
  // Read rather than taken as 0, so the check does not depend on where the first drag left the
  // selection.
  const int32_t startX = before->Selection().Geometry().offset.x;
  SendMessageA(this->canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(this->canvas, WM_MOUSEMOVE, MK_LBUTTON, At(9, 5));
  // The preview moves the selection in the document's own content, which is why Escape has to put
  // the earlier content back.
  EXPECT_EQ(before->Selection().Geometry().offset.x, startX + 4);
  SendMessageA(this->canvas, WM_KEYDOWN, VK_ESCAPE, 0);
  // The release after Escape must not submit a second move.
  SendMessageA(this->canvas, WM_LBUTTONUP, 0, At(9, 5));
  EXPECT_EQ(targets.size(), 1u);
  EXPECT_NE(document->Data(), before);
  EXPECT_EQ(document->Data()->Selection().Geometry().offset.x, startX);
  EXPECT_FALSE(document->Data()->Selection().IsFloating());
  EXPECT_TRUE(tool.calls.empty());
}

TEST_F(ToolStrokeStepsTest, ANudgeScrollsTheEdgeItMovesOutOfViewBackIn) {
  RefPtr<DocData> wide = Content(1, 1, 400, 30, [](int32_t, int64_t, int32_t, int32_t) { return kBase; });
  RefPtr<Document> other = Open<DocBitmap>(wide.Get(), {0, 0, 200, 160});
  ImageWin& window = WindowOf(*other);
  // Points at a window that belongs to a local document, so the last line of the test sets it back
  // before that document goes.
  frame.activeChild = &window;
  DrBmpWin& canvas = *window.GetCanvas();
  ASSERT_EQ(other->Data()->Selection().SelectAll(), 0u);
  canvas.SetShowGrabHandles(1);
  RECT client{};
  GetClientRect(canvas.GetHandle(), &client);
  // The picture must be wider than the view, or there would be nothing to scroll.
  ASSERT_LT(client.right, 400);
  ASSERT_EQ(canvas.View().scrollX, 0);
  SendMessageA(canvas.GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
  // After a step right the right edge is the one brought into view, at the end of the scroll
  // range.
  EXPECT_EQ(canvas.View().scrollX, 400 - client.right);
  SendMessageA(canvas.GetHandle(), WM_KEYUP, VK_RIGHT, 0);
  // A step down keeps the selection's middle column in view: the middle of
  // columns 1 to 400, column 200, comes to the left edge.
  ASSERT_LT(client.right, 200);
  // The scroll is at 400 - client.right, which is more than 200 here, so the middle column lies
  // left of the view before this step.
  SendMessageA(canvas.GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
  SendMessageA(canvas.GetHandle(), WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(canvas.View().scrollX, 200);
  // With the middle in view, a step leaves the scroll alone.
  SendMessageA(canvas.GetHandle(), WM_KEYDOWN, VK_UP, 1);
  SendMessageA(canvas.GetHandle(), WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(canvas.View().scrollX, 200);
  // A step left turns to the left edge. It cancels the step right, the edge is at column 0 again
  // and the view goes back to the start.
  SendMessageA(canvas.GetHandle(), WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_EQ(canvas.View().scrollX, 0);
  SendMessageA(canvas.GetHandle(), WM_KEYUP, VK_LEFT, 0);
  frame.activeChild = &WindowOf(*document);
}
