/*
 * Sends view commands through the command processor to a bitmap window and an animation window,
 * and checks which windows change and which status comes back. The shared state behind nearly all
 * of it is frame.activeChild: a test points it at one window, at the wrong kind or at nothing,
 * runs a command and reads the result from the window, its ImageView or the preferences. Refused
 * commands are checked twice, by status and by the state they must leave alone. The fixture's
 * helpers wrap the command codes and their arguments. Services and timers are set up before the
 * documents open and are taken away after the documents are released.
 */
#include "views/documents/ViewStateCommands.h"
#include "views/documents/ReelCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operations/commands/CmdCalls.h"
#include "operations/playback/TimerEngine.h"
#include "views/documents/DocumentServices.h"
#include "views/canvas/DrBmpWin.h"
#include "views/reel/CtlReel.h"
#include "views/tests/helpers/SilentTimer.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// A bitmap and a five-frame animation, each in its window; the test makes
// one of them, or none, the active window.
class ViewStateCommandsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // The services receive a pointer to the fixture's own engine, so TearDown has to clear them
    // again before the engine is destroyed.
    SetDocumentServices({&timers, nullptr});
    ASSERT_EQ(timers.Start(), kStatusOk);
    InstallViewStateCommands(processor);
    InstallReelCommands(processor);
    // Frame numbers 0 to 4 give the low bytes 0, 40, 80, 120 and 160, so each frame has its own
    // shade and none overflows the byte.
    const auto paint = [](int32_t, int64_t frame, int32_t, int32_t) {
      return 0xFF000000u | static_cast<uint32_t>(frame * 40);
    };
    // Kept in a member because the go-to test reads a frame delay from it.
    animationContent = Content(1, 5, 40, 30, paint);
    bitmap = Open<DocBitmap>(Content(1, 1, 40, 30, paint).Get(), RECT{0, 0, 300, 240});
    animation = Open<DocAnimation>(animationContent.Get(), RECT{20, 20, 320, 260});
  }
  void TearDown() override {
    // The order matters: the active child is a plain pointer to a window of these documents, so it
    // is cleared first. The documents go next, then the base fixture, and the timers stop once no
    // document of this fixture is left to use them.
    frame.activeChild = nullptr;
    bitmap.Set(nullptr);
    animation.Set(nullptr);
    ViewFrameFixture::TearDown();
    timers.Stop();
    SetDocumentServices({});
  }

  // No document is named, so the choice of window is left to the command.
  Status Switch(int32_t code, bool on) { return SetViewSwitch(processor, code, kCmdAnyKey, on); }
  Status Zoom(double zoom) {
    CmdRecord record = MakeCommand(188);
    // The number after the record counts the values that follow it: 1 here, 5 for the grid and 4
    // for the channels. It has to change together with the argument list.
    return processor.Execute(&record, 1, zoom);
  }
  Status Grid(uintptr_t spacingX, uintptr_t spacingY, uintptr_t offsetX, uintptr_t offsetY, uint32_t color) {
    CmdRecord record = MakeCommand(181);
    return processor.Execute(&record, 5, spacingX, spacingY, offsetX, offsetY, color);
  }
  Status Channels(uintptr_t red, uintptr_t green, uintptr_t blue, uintptr_t alpha) {
    CmdRecord record = MakeCommand(201);
    return processor.Execute(&record, 4, red, green, blue, alpha);
  }
  Status Plain(int32_t code) { return ExecuteCommand(processor, code, kCmdAnyKey); }
  // The animation reel's selected frames, and a selection given to it.
  std::vector<uint32_t> Selected() {
    FrameLayerSelection selection;
    WindowOf(*animation).GetFrameSelection(selection);
    std::vector<uint32_t> frames;
    for (int32_t i = 0; i < selection.Frames().Count(); ++i) frames.push_back(selection.Frames().At(i));
    return frames;
  }
  // The list must not be empty, since its first entry is read as the current frame: {1, 3} selects
  // both and makes 1 current. The selection goes straight to the window, so no active window is
  // needed.
  void Select(const std::vector<uint32_t>& frames) {
    FrameLayerSelection selection;
    for (uint32_t f : frames) selection.AddFrame(f);
    selection.SetCurrentFrame(static_cast<int32_t>(frames.front()));
    WindowOf(*animation).SetFrameSelection(selection);
  }

  // Declared before the engine that is built with it, because members are constructed in this
  // order and destroyed in reverse.
  SilentTimer timer;
  TimerEngine timers{HWND(), timer};
  RefPtr<DocData> animationContent;
  RefPtr<Document> bitmap;
  RefPtr<Document> animation;
};

// Pairs a switch command with the getter that shows its effect. The lambdas below capture nothing,
// which lets them convert to this plain function pointer.
struct SwitchCase {
  int32_t code;
  BOOL (*shown)(ImageWin& window);
};

const SwitchCase kSwitches[] = {
    {179, [](ImageWin& w) { return w.IsGridShown(); }},
    {180, [](ImageWin& w) { return w.IsSnapToGrid(); }},
    {182, [](ImageWin& w) { return w.IsHorzRulerShown(); }},
    {183, [](ImageWin& w) { return w.IsVertRulerShown(); }},
    {187, [](ImageWin& w) { return w.IsStatusStripShown(); }},
    {303, [](ImageWin& w) { return w.IsSelectionShown(); }},
};

TEST_F(ViewStateCommandsTest, SwitchesActOnTheActiveWindowOnly) {
  ImageWin& active = WindowOf(*animation);
  ImageWin& other = WindowOf(*bitmap);
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(std::to_string(c.code));
    frame.activeChild = nullptr;
    const BOOL before = c.shown(active);
    // Asks for the opposite of the present state, so a command that was refused but acted anyway
    // would be noticed.
    EXPECT_EQ(Switch(c.code, !before), kStatusInvalidArgument) << "no window";
    EXPECT_EQ(c.shown(active), before);

    frame.activeChild = &active;
    const BOOL otherBefore = c.shown(other);
    // Three steps take the switch through both changes, on to off and off to on, whatever state it
    // started in.
    for (bool on : {true, false, true}) {
      ASSERT_EQ(Switch(c.code, on), kStatusOk);
      // The getter returns a BOOL, where any nonzero value means true, so it is reduced to a bool
      // before comparing.
      EXPECT_EQ(c.shown(active) != FALSE, on);
    }
    EXPECT_EQ(c.shown(other), otherBefore);
  }
}

TEST_F(ViewStateCommandsTest, SelectionHandlesSwitchInEveryWindow) {
  for (bool on : {false, true}) {
    // This test makes no window active, yet both windows have to follow, unlike the switches in
    // the table above.
    ASSERT_EQ(Switch(185, on), kStatusOk);
    EXPECT_EQ(WindowOf(*bitmap).IsSelectionGrabShown() != FALSE, on);
    EXPECT_EQ(WindowOf(*animation).IsSelectionGrabShown() != FALSE, on);
  }
}

TEST_F(ViewStateCommandsTest, ZoomSetsTheFactorAndRefusesWhatIsNoFactor) {
  ImageWin& window = WindowOf(*bitmap);
  EXPECT_EQ(Zoom(2.0), kStatusInvalidArgument) << "no window";
  EXPECT_EQ(window.GetImageView()->zoom, 1.0f);
  frame.activeChild = &window;
  ASSERT_EQ(Zoom(2.0), kStatusOk);
  EXPECT_EQ(window.GetImageView()->zoom, 2.0f);
  // The image is 40 pixels wide, so zoom 2 gives 80.
  EXPECT_EQ(window.GetImageView()->zoomedWidth, 80);
  // Zero and -1 fail a simple test for positive values, but NaN compares false with everything and
  // infinity is positive, so those two need checks of their own. The zoom has to stay at 2 after
  // each.
  for (double bad : {0.0, -1.0, std::nan(""), double{INFINITY}}) {
    EXPECT_EQ(Zoom(bad), kStatusInvalidArgument) << bad;
    EXPECT_EQ(window.GetImageView()->zoom, 2.0f);
  }
  ASSERT_EQ(Zoom(1.0), kStatusOk);
  EXPECT_EQ(window.GetImageView()->zoom, 1.0f);
}

TEST_F(ViewStateCommandsTest, GridTakesTheDialogsValuesWithinTheImage) {
  ImageWin& window = WindowOf(*bitmap);
  // A reference into the live view, so the checks in the loop read what the latest command stored.
  const SnapGrid& grid = window.GetImageView()->grid;
  frame.activeChild = &window;
  // Steps are limited first and offsets then follow the limited step. In the second case offset 12
  // with step 10 becomes 9, the largest offset below the step, and does not wrap round to 2. In
  // the last case the steps drop to 40 and 30, which leaves 39 and 29 for the offsets.
  const struct {
    uintptr_t values[4];
    int32_t expected[4];
  } cases[] = {
      {{10, 6, 3, 5}, {10, 6, 3, 5}},
      // Offsets stay below the step, steps within the 40 x 30 image.
      {{10, 6, 12, 9}, {10, 6, 9, 5}},
      {{100, 100, 0, 0}, {40, 30, 0, 0}},
      // A step of 0 would snap nothing: it becomes 2 with no offset.
      {{0, 0, 1, 1}, {2, 2, 0, 0}},
      // Beyond what a pixel position holds.
      {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, {40, 30, 39, 29}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Grid(c.values[0], c.values[1], c.values[2], c.values[3], 0x80FF0000u), kStatusOk);
    EXPECT_EQ(grid.spacingX, c.expected[0]);
    EXPECT_EQ(grid.spacingY, c.expected[1]);
    EXPECT_EQ(grid.offsetX, c.expected[2]);
    EXPECT_EQ(grid.offsetY, c.expected[3]);
    EXPECT_EQ(grid.color, 0x80FF0000u);
  }
  // Showing and snapping are the switches' own.
  EXPECT_EQ(grid.flags, 0u);
}

TEST_F(ViewStateCommandsTest, ViewChannelsNeedAPictureWindow) {
  ImageWin& window = WindowOf(*bitmap);
  // Points at the view's own four values, so the same pointer shows the state before and after a
  // command.
  const uint32_t* shown = window.GetImageView()->viewChannels;
  EXPECT_EQ(Channels(0, 1, 0, 1), kStatusInvalidArgument);
  EXPECT_EQ(shown[0], 1u);
  frame.activeChild = &window;
  ASSERT_EQ(Channels(0, 1, 0, 1), kStatusOk);
  EXPECT_EQ((std::vector<uint32_t>(shown, shown + 4)), (std::vector<uint32_t>{0, 1, 0, 1}));
  ASSERT_EQ(Channels(1, 1, 1, 1), kStatusOk);
}

TEST_F(ViewStateCommandsTest, GoToAndLoopingNeedAnAnimationWindow) {
  ImageWin& bitmapWindow = WindowOf(*bitmap);
  ImageWin& window = WindowOf(*animation);
  const auto current = [&] { return window.GetImageView()->CurrentFrame(); };
  const auto goToFrame = [&](uintptr_t index) {
    CmdRecord record = MakeCommand(221);
    return processor.Execute(&record, 1, index);
  };
  const auto goToTime = [&](int64_t ns) {
    CmdRecord record = MakeCommand(222);
    return processor.Execute(&record, 1, ns);
  };
  // Without an animation window nothing moves, and the rows answer 0.
  for (MDIChildWin* active : {static_cast<MDIChildWin*>(nullptr), static_cast<MDIChildWin*>(&bitmapWindow)}) {
    frame.activeChild = active;
    EXPECT_EQ(goToFrame(3), kStatusOk);
    EXPECT_EQ(Switch(219, true), kStatusOk);
    EXPECT_EQ(current(), 0u);
    EXPECT_FALSE(window.GetLoop());
  }

  frame.activeChild = &window;
  ASSERT_EQ(goToFrame(3), kStatusOk);
  EXPECT_EQ(current(), 3u);
  // An index past the end is not refused: 99 lands on frame 4, the last of five.
  ASSERT_EQ(goToFrame(99), kStatusOk);
  EXPECT_EQ(current(), 4u) << "the last frame";
  const int64_t delay = animationContent->Frame(0).delay.nanoseconds;
  // With a delay of 0 the times below would all be 0 and could not tell frames apart.
  ASSERT_GT(delay, 0);
  // Two and a half delays fall inside the third frame, which has index 2, so a time within a frame
  // selects that frame and is not rounded up to the next.
  ASSERT_EQ(goToTime(delay * 2 + delay / 2), kStatusOk);
  EXPECT_EQ(current(), 2u);
  ASSERT_EQ(goToTime(0), kStatusOk);
  EXPECT_EQ(current(), 0u);

  for (bool on : {true, false}) {
    ASSERT_EQ(Switch(219, on), kStatusOk);
    EXPECT_EQ(window.GetLoop() != FALSE, on);
  }
}

using Frames = std::vector<uint32_t>;

TEST_F(ViewStateCommandsTest, FrameSelectionsNeedAnAnimationWindow) {
  const OnionSkinRecord onion{1, 2, 3, 0.5};
  // Set before the refused commands, so that finding {1, 3} afterwards shows that none of them
  // touched the selection.
  Select({1, 3});
  for (ImageWin* active : {static_cast<ImageWin*>(nullptr), &WindowOf(*bitmap)}) {
    frame.activeChild = active;
    for (int32_t code : {282, 283, 284}) EXPECT_EQ(Plain(code), kStatusFailed) << code;
    EXPECT_EQ(SelectFramesAdvanced(processor, 2, 1, 1), kStatusFailed);
    EXPECT_EQ(SetOnionSkin(processor, &onion), kStatusFailed);
  }
  EXPECT_EQ(Selected(), (Frames{1, 3}));
  // The refused record must not have replaced the onion skin the view took from the preferences.
  EXPECT_EQ(WindowOf(*animation).GetImageView()->onionSkin, Preferences().OnionSkinning_Settings);
  // Switching the reel succeeds with a bitmap window, where the selection commands fail. Without a
  // window it is refused as well.
  EXPECT_EQ(SetViewSwitch(processor, 186, kCmdAnyKey, false), kStatusOk) << "a bitmap window";
  frame.activeChild = nullptr;
  EXPECT_EQ(SetViewSwitch(processor, 186, kCmdAnyKey, false), kStatusInvalidArgument);
}

TEST_F(ViewStateCommandsTest, SelectAllNoneAndInvertAct) {
  frame.activeChild = &WindowOf(*animation);
  Select({1, 2});
  // Inverting {1, 2} among five frames leaves {0, 3, 4}. It runs first, while the selection is
  // still partial.
  ASSERT_EQ(Plain(284), kStatusOk);
  EXPECT_EQ(Selected(), (Frames{0, 3, 4}));
  ASSERT_EQ(Plain(282), kStatusOk);
  EXPECT_EQ(Selected(), (Frames{0, 1, 2, 3, 4}));
  ASSERT_EQ(Plain(283), kStatusOk);
  // The reel keeps its current frame selected.
  EXPECT_LE(Selected().size(), 1u);
}

// A pattern takes some frames, skips some and repeats, counting either over all frames or over the
// frames selected before.
struct PatternCase {
  uint32_t mode;
  int32_t take;
  int32_t skip;
  Frames before;
  Frames after;
};

TEST_F(ViewStateCommandsTest, AdvancedSelectionSelectsByPattern) {
  // Mode 1 counts positions within the old selection, not frame numbers: from {1, 2, 4}, taking
  // one and skipping one keeps 1, drops 2 and keeps 4. Taking two and skipping two over all five
  // selected frames keeps 0 and 1, drops 2 and 3, and keeps 4. Modes 0 and 2 ignore the old
  // selection.
  const PatternCase cases[] = {
      {2, 1, 1, {3}, {0, 2, 4}},            // over all frames
      {0, 2, 1, {3}, {0, 1, 3, 4}},         // the dialog's 0 means all frames too
      {1, 1, 1, {1, 2, 4}, {1, 4}},         // within the selected frames
      {1, 2, 2, {0, 1, 2, 3, 4}, {0, 1, 4}},
      {2, 0, 0, {1, 2}, {1, 2}},            // no pattern: nothing changes
      {7, 1, 1, {1, 2}, {1, 2}},            // an unknown mode: nothing changes
  };
  frame.activeChild = &WindowOf(*animation);
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.take) + " " + std::to_string(c.skip));
    Select(c.before);
    // The rows that change nothing still expect kStatusOk, so the status alone cannot tell whether
    // a pattern was applied.
    ASSERT_EQ(SelectFramesAdvanced(processor, c.mode, static_cast<uint32_t>(c.take), static_cast<uint32_t>(c.skip)),
              kStatusOk);
    EXPECT_EQ(Selected(), c.after);
  }
}

TEST_F(ViewStateCommandsTest, ShowReelSwitchesTheActiveWindowsReel) {
  ImageWin& window = WindowOf(*animation);
  frame.activeChild = &window;
  for (bool on : {false, true, false}) {
    ASSERT_EQ(SetViewSwitch(processor, 186, kCmdAnyKey, on), kStatusOk);
    EXPECT_EQ(window.IsReelShown(), on);
    // Checks the real window besides the stored flag. IsWindowVisible also needs the parent
    // windows to be visible, so the shown case depends on the test frame being shown.
    EXPECT_EQ(IsWindowVisible(window.GetReel()->GetHandle()) != FALSE, on);
  }
}

TEST_F(ViewStateCommandsTest, OnionSkinGoesToTheActiveWindowOnly) {
  const OnionSkinRecord onion{1, 3, 2, 0.25};
  frame.activeChild = &WindowOf(*animation);
  ASSERT_EQ(SetOnionSkin(processor, &onion), kStatusOk);
  EXPECT_EQ(WindowOf(*animation).GetImageView()->onionSkin, onion);
  // A null record is refused and does not reset the onion skin set just before.
  EXPECT_EQ(SetOnionSkin(processor, nullptr), kStatusFailed);
  EXPECT_EQ(WindowOf(*animation).GetImageView()->onionSkin, onion);
}

TEST_F(ViewStateCommandsTest, EditChannelsNeedAPictureWindow) {
  ImageWin& window = WindowOf(*bitmap);
  // Read through a pointer into the view, so it follows each edit. All four channels start at 1.
  const uint32_t* edited = window.GetImageView()->editChannels;
  const auto edit = [&](uintptr_t red, uintptr_t green, uintptr_t blue, uintptr_t alpha) {
    CmdRecord record = MakeCommand(200);
    return processor.Execute(&record, 4, red, green, blue, alpha);
  };
  EXPECT_EQ(edit(0, 1, 0, 1), kStatusInvalidArgument);
  EXPECT_EQ((std::vector<uint32_t>(edited, edited + 4)), (std::vector<uint32_t>{1, 1, 1, 1}));
  frame.activeChild = &window;
  ASSERT_EQ(edit(0, 1, 0, 1), kStatusOk);
  EXPECT_EQ((std::vector<uint32_t>(edited, edited + 4)), (std::vector<uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(WindowOf(*animation).GetImageView()->editChannels[0], 1u) << "another window keeps its own";
}

TEST_F(ViewStateCommandsTest, RotateSkewModeReachesEveryPictureWindowAndLaterOnes) {
  const auto mode = [](Document& document) { return WindowOf(document).GetCanvas()->Handles().GetMode(); };
  const auto setMode = [&](uint32_t value) {
    CmdRecord record = MakeCommand(308);
    return processor.Execute(&record, 1, value);
  };
  const uint32_t before = Preferences().Selection_Handles_CurrentDeformMode;
  // The preference is 0 or 1, so 1 - before is always the other mode, and a refused command that
  // still acted would show.
  EXPECT_EQ(setMode(1 - before), kStatusFailed) << "no window";
  EXPECT_EQ(mode(*bitmap), before);
  EXPECT_EQ(Preferences().Selection_Handles_CurrentDeformMode, before);
  frame.activeChild = &WindowOf(*bitmap);
  // The loop ends on 1, which the window opened later has to start with.
  for (uint32_t value : {1u, 0u, 1u}) {
    ASSERT_EQ(setMode(value), kStatusOk);
    EXPECT_EQ(mode(*bitmap), value);
    EXPECT_EQ(mode(*animation), value);
    EXPECT_EQ(Preferences().Selection_Handles_CurrentDeformMode, value);
  }
  RefPtr<Document> later = Open<DocBitmap>(Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) {
                                             return 0xFF000000u;
                                           }).Get(),
                                           RECT{40, 40, 200, 200});
  // No command runs after this window opens, so its mode has to come from stored state.
  EXPECT_EQ(mode(*later), 1u);
}

// Colour commands as the frame's colours send them, with their colour.
class RecordingColors : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override { sent.push_back({command, color}); }
  // The remaining overrides do nothing, as the test looks at sent commands alone.
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
  // Kept in the order sent. The test clears it before each pick, so the first entry belongs to the
  // current one.
  std::vector<std::pair<uint32_t, ColorValue>> sent;
};

TEST_F(ViewStateCommandsTest, PickColorTakesThePixelUnderTheCaret) {
  RecordingColors host;
  CurrentColors colors{host, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFF000000u), 0};
  // The frame gets a pointer to a local object, so it is set back to null at the end of the test.
  frame.colors = &colors;
  // Every pixel its own colour, rows counted from the top.
  const auto paint = [](int32_t, int64_t, int32_t x, int32_t y) {
    // The column goes into bits 16 to 23 and the row into bits 8 to 15. The largest values, 88 and
    // 72, fit their bytes. Pixel (3, 2) becomes 0xFF181011, while swapped axes would give
    // 0xFF101811.
    return 0xFF000011u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8;
  };
  RefPtr<Document> picture = Open<DocBitmap>(Content(1, 1, 12, 10, paint).Get(), RECT{0, 0, 200, 200});
  ImageWin& window = WindowOf(*picture);
  const auto pick = [&](uint32_t which) {
    CmdRecord record = MakeCommand(315);
    return processor.Execute(&record, 1, which);
  };
  frame.activeChild = &window;
  window.ShowPixelCaret(FALSE);
  EXPECT_EQ(pick(0), kStatusFailed) << "no caret";
  window.ShowPixelCaret(TRUE);
  SetFocus(window.GetCanvas()->GetHandle());
  // After 14017, three steps of 14018 and two of 14020 have to leave the caret at (3, 2). That is
  // asserted before any colour is compared, so a misplaced caret is not mistaken for a wrongly
  // read pixel.
  window.ToolCommand(14017);
  for (UINT step : {14018u, 14018u, 14018u, 14020u, 14020u}) window.ToolCommand(step);
  POINT caret{};
  ASSERT_EQ(window.GetCanvas()->Tracker().GetCaretPoint(&caret), kStatusOk);
  ASSERT_EQ(caret.x, 3);
  ASSERT_EQ(caret.y, 2);
  const uint32_t expected = paint(0, 0, 3, 2);

  // Each colour goes out as the command that stores it.
  for (uint32_t which : {0u, 1u, 2u}) {
    host.sent.clear();
    ASSERT_EQ(pick(which), kStatusOk);
    ASSERT_EQ(host.sent.size(), 1u) << which;
    // The three colour commands have consecutive numbers, so the colour's index is added to the
    // first.
    EXPECT_EQ(host.sent[0].first, CurrentColors::kCmdOutline + which);
    EXPECT_EQ(host.sent[0].second.Channels32(), expected);
    EXPECT_EQ(host.sent[0].second.type, ColorType::Rgba8);
  }
  EXPECT_EQ(pick(3), kStatusInvalidArgument) << "no colour of that number";

  frame.activeChild = nullptr;
  EXPECT_EQ(pick(0), kStatusFailed);
  frame.colors = nullptr;
}

}  // namespace
