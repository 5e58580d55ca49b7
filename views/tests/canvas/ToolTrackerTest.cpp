/*
 * Sends mouse and key messages to a canvas window, or caret commands to its image window, and
 * checks the stroke commands that come out. The fixture's command handlers append each stroke
 * command's code, position and keys to one shared vector, which the tests read and clear between
 * steps. SendMessage returns after the window has handled the message, so the records can be
 * checked on the next line. Most tests run a press, optional moves and a release, because a stroke
 * stays open until its release, an Escape or the second press of a drag command.
 */
#include "views/canvas/ToolTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/tests/helpers/TestAppServices.h"
#include "views/tests/helpers/RecordingTool.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// One stroke command as the processor received it. The keys field mixes the MK_ bits of the mouse
// message with higher flag bits such as kStrokeCancelled, so tests mask it when they want one
// flag.
struct Stroke {
  int32_t code;
  int64_t x, y, keys;
};

// A 20 x 10 picture at zoom 1 in its window; the stroke records are noted.
class ToolTrackerTest : public ViewFrameFixture {
protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // With the tool set below, these values pass the tracker's tool checks, so a press starts a
    // stroke unless a test changes them.
    host.choice.tool = 0;
    host.choice.toolMode = 0x100;
    host.choice.outlineFilter = 0;
    host.choice.fillFilter = 0;
    host.choice.toolInstance.Reset(&tool);
    frame.toolSetHost = &host;
    // The three stroke commands share one handler body. The code is captured by value because the
    // loop variable is gone by the time a command runs.
    for (int32_t code : {kCmdStrokeMove, kCmdStrokeDown, kCmdStrokeUp}) {
      processor.SetHandler(code, [this, code](CmdContext &context) {
        strokes.push_back({code, context.args.Integer(0),
                           context.args.Integer(1), context.args.Integer(2)});
        return Status{0};
      });
    }
    data = Content(1, 1, 20, 10, [](int32_t, int64_t, int32_t, int32_t) {
      return 0xFF102030u;
    });
    document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    frame.activeChild = &WindowOf(*document);
    canvas = WindowOf(*document).GetCanvas()->GetHandle();
    // Left draws, right draws swapped and middle picks a colour. Tests that need another mapping
    // overwrite these.
    settings.DrBmpWin_MouseAction_LButton = kActionStroke;
    settings.DrBmpWin_MouseAction_RButton = kActionStrokeSwapped;
    settings.DrBmpWin_MouseAction_MButton = kActionPick;
  }
  void TearDown() override {
    // The frame points at the document's window, so the pointer is cleared before the document is
    // released.
    frame.activeChild = nullptr;
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  // The client point of an image pixel (rows from the top).
  LPARAM At(int32_t x, int32_t y) {
    // At zoom 1 an image pixel is one client pixel, so adding the margins is the whole conversion.
    const ImageView &view = *WindowOf(*document).GetImageView();
    return MAKELPARAM(view.marginX + x, view.marginY + y);
  }
  ToolTracker &Tracker() { return WindowOf(*document).GetCanvas()->Tracker(); }

  RecordingTool tool;
  ChoiceHost host;
  std::vector<Stroke> strokes;
  RefPtr<DocData> data;
  RefPtr<Document> document;
  HWND canvas{};
};

} // namespace

TEST_F(ToolTrackerTest, ADragBecomesDownMoveAndUpRecordsWithRowsFromTheBottom) {
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 3));
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(5, 3));
  SendMessageA(canvas, WM_LBUTTONUP, MK_SHIFT, At(6, 4));
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[0].code, kCmdStrokeDown);
  EXPECT_EQ(strokes[0].x, 2);
  // The press was on row 3 from the top of a picture 10 rows high, which is row 6 from the bottom.
  EXPECT_EQ(strokes[0].y, 10 - 1 - 3);
  EXPECT_EQ(strokes[0].keys, 1);
  EXPECT_EQ(strokes[1].code, kCmdStrokeMove);
  // MK_LBUTTON is 1 and MK_SHIFT is 4, so a key pressed in the middle of a drag shows up in the
  // move record.
  EXPECT_EQ(strokes[1].keys, 1 | 4);
  EXPECT_EQ(strokes[2].code, kCmdStrokeUp);
  EXPECT_EQ(strokes[2].x, 6);
  EXPECT_EQ(strokes[2].y, 5);
  EXPECT_EQ(Tracker().StrokeState(), ToolTracker::kNoStroke);
}

TEST_F(ToolTrackerTest, ADeferringToolStartsOnlyOutsideTheWobbleSquare) {
  tool.flags[0] = 1; // a drawing tool that defers its start
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
  const ImageView &view = *WindowOf(*document).GetImageView();
  const int cx = view.marginX + 10, cy = view.marginY + 5;
  // Offsets of -2 and +1 still count as wobble while +2 starts the stroke, so the square is not
  // symmetric about the press point.
  for (POINT p : {POINT{cx - 2, cy - 2}, POINT{cx + 1, cy + 1}}) {
    SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  EXPECT_TRUE(strokes.empty());
  EXPECT_EQ(Tracker().StrokeState(), ToolTracker::kStrokePending);
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 2, cy));
  // The first move outside sends two records at once: the held back down, then the move itself.
  ASSERT_EQ(strokes.size(), 2u);
  // The stroke starts where the button went down.
  EXPECT_EQ(strokes[0].code, kCmdStrokeDown);
  EXPECT_EQ(strokes[0].x, 10);
  EXPECT_EQ(strokes[1].x, 12);
  SendMessageA(canvas, WM_LBUTTONUP, 0, MAKELPARAM(cx + 2, cy));
  // A click without a drag sends nothing.
  strokes.clear();
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(10, 5));
  EXPECT_TRUE(strokes.empty());
}

TEST_F(ToolTrackerTest, EscapeCancelsTheStrokeAndDoubleClicksReplayOne) {
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  SendMessageA(canvas, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[1].code, kCmdStrokeUp);
  EXPECT_EQ(strokes[1].keys & kStrokeCancelled, kStrokeCancelled);
  // Releases the button after the cancel. Whatever this sends is cleared, not checked.
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(1, 1));
  strokes.clear();
  // One double click message yields a complete stroke of three records, without a separate press
  // or release.
  SendMessageA(canvas, WM_RBUTTONDBLCLK, MK_RBUTTON, At(3, 3));
  ASSERT_EQ(strokes.size(), 3u);
  for (const Stroke &stroke : strokes)
    EXPECT_EQ(stroke.keys & 0x200000, 0x200000) << stroke.code;
  EXPECT_EQ(strokes[2].keys & kStrokeCancelled, 0);
}

TEST_F(ToolTrackerTest, ToolChecksShowTheirTextAndStartNoStroke) {
  AppServices *previous = AppServices::Get();
  {
    TestAppServices answering;
    answering.answer = IDOK;
    // One set of choices and the string id of the message box expected for it. A message of 0
    // means the stroke must start.
    struct Case {
      bool tool;
      int32_t outline, fill;
      uint32_t needs;
      uint32_t mode;
      uint32_t message;
    };
    // A filter of -1 counts as missing. Bit 1 of needs demands an outline and bit 2 a fill; with
    // neither bit, one of the two filters is enough. Mode 0x200 demands a fill even so: outline 0
    // with fill -1 is refused there but passes in mode 0x100. A missing tool is accepted while the
    // outline filter is 0.
    const Case cases[] = {
        {false, 0, 0, 0, 0x100, 0},
        {false, -1, 0, 0, 0x100, kNoValidTool},
        {true, -1, 0, 1, 0x100, kOutlineRequired},
        {true, -1, -1, 0, 0x100, kOutlineOrFillRequired},
        {true, 0, -1, 2, 0x100, kFillRequired},
        {true, 0, -1, 0, 0x200, kSelectionFillRequired},
        {true, 0, -1, 0, 0x100, 0},
    };
    settings.View_UseSelectionBrush = 0;
    for (const Case &c : cases) {
      host.choice.toolInstance.Reset(c.tool ? &tool : nullptr);
      host.choice.outlineFilter = c.outline;
      host.choice.fillFilter = c.fill;
      host.choice.toolMode = c.mode;
      tool.flags[1] = c.needs;
      answering.boxes.clear();
      strokes.clear();
      SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
      // Sent for refused presses too, so every row starts with the button up.
      SendMessageA(canvas, WM_LBUTTONUP, 0, At(1, 1));
      if (c.message == 0) {
        EXPECT_TRUE(answering.boxes.empty()) << c.message;
        EXPECT_EQ(strokes.size(), 2u);
        continue;
      }
      ASSERT_EQ(answering.boxes.size(), 1u) << c.message;
      String text;
      text.LoadString(c.message);
      EXPECT_EQ(answering.boxes[0].text, text.c_str());
      EXPECT_EQ(answering.boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_TRUE(strokes.empty()) << c.message;
    }
  }
  // Put back after the inner scope, when the answering services no longer exist.
  AppServices::Set(previous);
}

TEST_F(ToolTrackerTest, ButtonsFollowTheirActionsAndNonsenseDoesNothing) {
  ToolTracker &tracker = Tracker();
  // A value that matches no action turns the button off.
  settings.DrBmpWin_MouseAction_LButton = 9;
  EXPECT_EQ(tracker.ButtonAction(WM_LBUTTONDOWN), kActionNone);
  EXPECT_EQ(tracker.ButtonAction(WM_MBUTTONUP), kActionPick);
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(1, 1));
  EXPECT_TRUE(strokes.empty());
  // A tool that takes every button makes each a stroke.
  tool.flags[0] = kToolTakesAllButtons;
  // The tool's flag wins over the setting, which still maps the middle button to a pick.
  EXPECT_EQ(tracker.ButtonAction(WM_MBUTTONDOWN), kActionStroke);
}

namespace {

class PickedColors : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override {
    commands.push_back(command);
    picked = color;
  }
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
  std::vector<uint32_t> commands;
  ColorValue picked;
};

}  // namespace

TEST_F(ToolTrackerTest, AMiddleButtonPicksTheColourUnderItInsideAStroke) {
  // Hides the fixture's member of the same name, which goes on supplying the tool choice.
  PickedColors host;
  CurrentColors colors(host, ColorValue(), ColorValue(), CurrentColors::kOutline);
  frame.colors = &colors;
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  // The left stroke is still open here, so the pick happens in the middle of it.
  SendMessageA(canvas, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, At(4, 4));
  SendMessageA(canvas, WM_MBUTTONUP, MK_LBUTTON, At(4, 4));
  SendMessageA(canvas, WM_LBUTTONUP, 0, At(4, 4));
  // The pick sets the current (outline) colour and starts no second stroke.
  EXPECT_EQ(host.commands, std::vector<uint32_t>{CurrentColors::kCmdOutline});
  // Channels are 16 bits wide with blue first, so the high byte gives back the 8-bit value.
  uint16_t channels[4] = {};
  host.picked.Channels64(channels);
  EXPECT_EQ(channels[0] >> 8, 0x30);  // blue of 0xFF102030
  EXPECT_EQ(channels[2] >> 8, 0x10);
  EXPECT_EQ(strokes.size(), 2u);
  // The colours are a local object, so the frame must let go of them before the test returns.
  frame.colors = nullptr;
}

// The keyboard's clicks and drags draw at the caret, rows from the bottom,
// with the selection keys of their command.
TEST_F(ToolTrackerTest, TheCaretKeysClickAndDragAtTheCaret) {
  settings.Selection_Draw_Add = MK_SHIFT;
  settings.Selection_Draw_Subtract = MK_CONTROL;
  ImageWin &window = WindowOf(*document);
  window.ShowPixelCaret(TRUE);
  SetFocus(canvas);
  // One step right and one step down take the caret from the top left pixel (0, 9) to (1, 8),
  // where the first case expects it.
  window.ToolCommand(14018);
  window.ToolCommand(14020);
  struct Case {
    std::vector<UINT> commands;
    std::vector<Stroke> sent;
  };
  // The caret carries over from row to row, so their order matters: the fourth row leaves it at
  // (2, 7), where the fifth begins, and the fifth leaves it at (1, 7) for the sixth. In a drag the
  // selection key appears in the down and up records but not in the moves.
  const Case cases[] = {
      {{14027}, {{kCmdStrokeDown, 1, 8, 0}, {kCmdStrokeUp, 1, 8, 0}}},
      {{14029}, {{kCmdStrokeDown, 1, 8, MK_SHIFT}, {kCmdStrokeUp, 1, 8, MK_SHIFT}}},
      {{14030}, {{kCmdStrokeDown, 1, 8, MK_CONTROL}, {kCmdStrokeUp, 1, 8, MK_CONTROL}}},
      // A drag follows the caret with key flags 0 until its second press.
      {{14028, 14018, 14020, 14028},
       {{kCmdStrokeDown, 1, 8, 0}, {kCmdStrokeMove, 2, 8, 0}, {kCmdStrokeMove, 2, 7, 0}, {kCmdStrokeUp, 2, 7, 0}}},
      {{14031, 14017, 14031},
       {{kCmdStrokeDown, 2, 7, MK_SHIFT}, {kCmdStrokeMove, 1, 7, 0}, {kCmdStrokeUp, 1, 7, MK_SHIFT}}},
      {{14032, 14019, 14032},
       {{kCmdStrokeDown, 1, 7, MK_CONTROL}, {kCmdStrokeMove, 1, 8, 0}, {kCmdStrokeUp, 1, 8, MK_CONTROL}}},
  };
  for (const Case &c : cases) {
    strokes.clear();
    for (const UINT command : c.commands) EXPECT_EQ(window.ToolCommand(command), 0) << command;
    ASSERT_EQ(strokes.size(), c.sent.size()) << c.commands[0];
    for (size_t n = 0; n < strokes.size(); ++n) {
      EXPECT_EQ(strokes[n].code, c.sent[n].code) << c.commands[0] << " " << n;
      EXPECT_EQ(strokes[n].x, c.sent[n].x) << c.commands[0] << " " << n;
      EXPECT_EQ(strokes[n].y, c.sent[n].y) << c.commands[0] << " " << n;
      EXPECT_EQ(strokes[n].keys, c.sent[n].keys) << c.commands[0] << " " << n;
    }
    EXPECT_EQ(Tracker().StrokeState(), ToolTracker::kNoStroke) << c.commands[0];
  }
}

TEST_F(ToolTrackerTest, EscapeCancelsAKeyboardDragAndTheCaretOffDrawsNothing) {
  ImageWin &window = WindowOf(*document);
  window.ShowPixelCaret(TRUE);
  SetFocus(canvas);
  window.ToolCommand(14028);
  SendMessageA(canvas, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[1].code, kCmdStrokeUp);
  EXPECT_EQ(strokes[1].keys & kStrokeCancelled, kStrokeCancelled);
  // The next press starts a new drag rather than ending the cancelled one.
  strokes.clear();
  window.ToolCommand(14028);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].code, kCmdStrokeDown);
  // Ends the new drag, so that no stroke is open when the caret is switched off.
  window.ToolCommand(14028);
  strokes.clear();
  window.ShowPixelCaret(FALSE);
  // With the caret hidden the click command returns 1, not the 0 it returns after drawing.
  EXPECT_EQ(window.ToolCommand(14027), 1);
  EXPECT_TRUE(strokes.empty());
}
