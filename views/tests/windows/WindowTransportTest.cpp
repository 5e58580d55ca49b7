/*
 * Drives an animation window's playback without a real clock: the tests open documents over
 * generated frames, issue transport commands and play the timer engine's part by sending the tick
 * message to the window themselves. The fixture owns the engine, the content and the document, and
 * publishes the engine through the document services before the first document opens. The checks
 * read the view's current frame, the transport's state and the engine's client count, so a timer
 * client left behind is noticed as well as a wrong frame.
 */
#include "views/windows/WindowTransport.h"

#include <gtest/gtest.h>

#include "operations/playback/PlaybackMessages.h"
#include "operations/playback/TimerEngine.h"
#include "views/documents/DocumentServices.h"
#include "views/tests/helpers/SilentTimer.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// A five-frame animation in a window that plays on a timer the test ticks.
class WindowTransportTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    // This comes before Open because a window makes its transport while it is being created, and
    // only when it has a timer engine.
    SetDocumentServices({&timers, nullptr});
    ASSERT_EQ(timers.Start(), kStatusOk);
    // The colour depends on the frame number alone, so the frames are told apart: frame 3 is
    // 0xFF000078.
    content = Content(1, 5, 8, 8, [](int32_t, int64_t frame, int32_t, int32_t) {
      return 0xFF000000u | static_cast<uint32_t>(frame * 40);
    });
    document = Open<DocAnimation>(content.Get(), RECT{0, 0, 300, 240});
  }
  void TearDown() override {
    // The document is released while the engine still runs, since a window that goes away stops
    // its transport first. The services are cleared last.
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
    timers.Stop();
    SetDocumentServices({});
  }
  // The engine's tick for the frame, as the playing window gets it.
  void Tick(ImageWin& window, uint32_t frame, uint16_t reply = TransportController::kReplyAll) {
    // The engine's sequence number for this client goes into the high word of lParam and the reply
    // flags into the low word, so sequence 2 gives 0x20000 | reply. An unregistered view fails the
    // assertion, which leaves this helper but not the calling test.
    uint16_t sequence = 0;
    ASSERT_NE(timers.FindClient(window.Transport()->GetView().Get(), &sequence), 0u);
    SendMessageA(window.GetHandle(), MsgTransportTick, frame, static_cast<LPARAM>(uint32_t{sequence} << 16 | reply));
  }

  // Declared before the engine that is constructed with it, and therefore destroyed after it.
  SilentTimer timer;
  TimerEngine timers{HWND(), timer};
  RefPtr<DocData> content;
  RefPtr<Document> document;
};

}  // namespace

TEST_F(WindowTransportTest, PlayTicksThroughTheFramesAndStopReturnsToTheStart) {
  ImageWin& window = WindowOf(*document);
  ASSERT_NE(window.Transport(), nullptr);
  // Starting from frame 1 rather than 0 shows that Stop goes back to where playback began and not
  // to the first frame.
  window.GoToFrame(1, 18, TRUE, FALSE);
  window.TransportCommand(TransportController::kCmdPlay, 0);
  EXPECT_TRUE(window.Transport()->IsPlaying());
  EXPECT_EQ(timers.ClientCount(), 1u);
  // Jumping from 1 to 3 shows that the window takes the frame number from the tick instead of
  // counting ticks.
  Tick(window, 3);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 3u);
  window.TransportCommand(TransportController::kCmdStop, 0);
  EXPECT_FALSE(window.Transport()->IsPlaying());
  EXPECT_EQ(timers.ClientCount(), 0u);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 1u);
}

TEST_F(WindowTransportTest, PastTheLastFrameALoopStartsAgainAndOtherwiseStops) {
  ImageWin& window = WindowOf(*document);
  window.SetLoop(TRUE);
  EXPECT_TRUE(window.GetLoop());
  HWND toolbar = window.GetStrip()->Toolbar().GetToolbarControl();
  EXPECT_NE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, 14171, 0), 0);
  window.TransportCommand(TransportController::kCmdPlay, 0);
  // The frames are numbered 0 to 4, so 5 is the first number past the end.
  Tick(window, 5);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 0u);
  EXPECT_TRUE(window.Transport()->IsPlaying());
  window.SetLoop(FALSE);
  EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONCHECKED, 14171, 0), 0);
  // Playback still runs from the looped half, so no second play command is needed before the tick
  // that ends it.
  window.GoToFrame(2, 18, TRUE, FALSE);
  Tick(window, 5);
  EXPECT_FALSE(window.Transport()->IsPlaying());
}

// Frames 1 and 3 selected in the reel, 3 current: Play Selection starts at
// frame 1, skips the gap to 3, and past 3 stops there.
TEST_F(WindowTransportTest, PlaySelectionPlaysTheFramesSelectedInTheReel) {
  ImageWin& window = WindowOf(*document);
  FrameLayerSelection selected;
  selected.AddFrame(1);
  selected.AddFrame(3);
  selected.SetCurrentFrame(3);
  window.SetFrameSelection(selected);
  // Being on frame 3 first makes the later check for frame 1 prove that Play Selection moved the
  // view.
  ASSERT_EQ(window.GetImageView()->CurrentFrame(), 3u);
  window.TransportCommand(TransportController::kCmdPlaySelection, 0);
  ASSERT_TRUE(window.Transport()->IsPlayingSelection());
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 1u);
  Tick(window, 2, TransportController::kReplySelection);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 3u);
  Tick(window, 4, TransportController::kReplySelection);
  EXPECT_FALSE(window.Transport()->IsPlaying());
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 3u);
}

TEST_F(WindowTransportTest, StepsMoveTheCurrentFrameAndClosingStopsPlayback) {
  ImageWin& window = WindowOf(*document);
  window.TransportCommand(TransportController::kCmdLastFrame, 0);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 4u);
  window.TransportCommand(TransportController::kCmdPreviousFrame, 0);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 3u);
  window.TransportCommand(TransportController::kCmdFirstFrame, 0);
  EXPECT_EQ(window.GetImageView()->CurrentFrame(), 0u);
  window.TransportCommand(TransportController::kCmdPlay, 0);
  ASSERT_EQ(timers.ClientCount(), 1u);
  // A second window keeps the document open while the playing one closes.
  ASSERT_EQ(document->NewWindowFrom(nullptr), 0u);
  // The window may be gone after this, so the last check asks the engine and not the window.
  ASSERT_EQ(document->CloseWindow(&window, 1), 1);
  PumpMessages();
  EXPECT_EQ(timers.ClientCount(), 0u);
}

// Frame 0 red, frames 1 and 2 empty but for a green corner: the canvas shows
// frame 0 through frame 1 as soon as the onion skin is set, and not while it plays.
TEST_F(WindowTransportTest, TheCanvasShowsTheOnionSkinExceptWhilePlaying) {
  // A COLORREF keeps red in its low byte, while the bitmap's pixels keep it above green and blue,
  // so 0xFFFF0000 in the frame reads back as 0x0000FF.
  constexpr COLORREF kScreenRed = 0x0000FF;
  RefPtr<DocData> frames = Content(1, 3, 8, 8, [](int32_t, int64_t frame, int32_t x, int32_t y) {
    if (frame == 0) return 0xFFFF0000u;
    return x == 0 && y == 0 ? 0xFF00FF00u : 0u;
  });
  RefPtr<Document> skinned = Open<DocAnimation>(frames.Get(), RECT{20, 20, 320, 260});
  ImageWin& window = WindowOf(*skinned);
  window.GoToFrame(1, 18, TRUE, FALSE);
  PumpMessages();
  // The point is worked out anew at each call from the margins, scroll position and zoomed size:
  // margin 10, scroll 0 and zoomed width 8 give x = 14.
  const auto middle = [&window] {
    const ImageView& view = *window.GetImageView();
    return CanvasPixel(window, view.marginX - view.scrollX + view.zoomedWidth / 2,
                       view.marginY - view.scrollY + view.zoomedHeight / 2);
  };
  EXPECT_NE(middle(), kScreenRed);
  window.SetOnionSkin({1, 1, 0, 1.0});
  EXPECT_EQ(window.GetOnionSkin(), (OnionSkinRecord{1, 1, 0, 1.0}));
  PumpMessages();
  EXPECT_EQ(middle(), kScreenRed);
  window.TransportCommand(TransportController::kCmdPlay, 0);
  PumpMessages();
  EXPECT_NE(middle(), kScreenRed) << "playing";
  window.TransportCommand(TransportController::kCmdStop, 0);
  PumpMessages();
  EXPECT_EQ(middle(), kScreenRed) << "stopped";
  // Only the first field differs from the record set before.
  window.SetOnionSkin({0, 1, 0, 1.0});
  PumpMessages();
  EXPECT_NE(middle(), kScreenRed) << "switched off";
  // The content is as it was.
  RefPtr<TiledBitmap> cell;
  // Pixel (4, 4) of frame 1 was generated as 0, so a skin painted into the cell instead of onto
  // the screen would show up here.
  ASSERT_EQ(frames->LockCell(cell, 0, 1), 0u);
  EXPECT_EQ(Pixel32(*cell, 4, 4), 0u);
}
