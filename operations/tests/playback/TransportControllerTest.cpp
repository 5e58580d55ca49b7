/*
 * Drives a TransportController through play, stop, step, seek and go-to calls and compares the
 * frames it asks to have shown, with their notify codes, against expected lists. An owner class
 * records each ShowFrame call and moves its view, so the next command starts from the frame just
 * shown. Time passes only through Tick: the clock moves on, the engine posts to a noting window,
 * and Deliver hands those notes to the owner's HandleMessage. The fixture's engine is shared by
 * the owners, so each test takes its view out of the engine before the owner is destroyed.
 */
#include "operations/playback/TransportController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "operations/playback/PlaybackMessages.h"
#include "operations/tests/helpers/PlaybackHost.h"

namespace {

using Shown = std::pair<uint32_t, uint32_t>;  // frame, notify code

class TestReel : public FrameSelectionSource {
 public:
  // The list must be ascending, since the first entry not below the asked frame wins. With {2, 3,
  // 7}, frame 4 finds 7, and frame 8 finds 2 with wrap and fails without it. An empty list fails
  // even with wrap, which keeps front() off an empty vector, and a failure leaves found untouched.
  Status NextSelectedFrame(uint32_t frame, bool wrap, uint32_t* found) override {
    for (uint32_t f : selected) {
      if (f >= frame) {
        *found = f;
        return kStatusOk;
      }
    }
    if (!wrap || selected.empty()) return kStatusFailed;
    *found = selected.front();
    return kStatusOk;
  }
  std::vector<uint32_t> selected;
};

// A window's side of the transport: it shows what it is told and notes it.
class TestTransportOwner : public TransportController {
 public:
  TestTransportOwner(TimerEngine& engine, HWND window, DocData* content)
      : TransportController(engine), view(new TestView(content)), ref(view), window(window) {}
  ImageViewRef GetView() override { return ref; }
  FrameSelectionSource* GetFrameSelection() override { return &reel; }
  uint32_t GetGoToFlags() override { return 0; }
  void ShowFrame(uint32_t frame, uint32_t notify, uint32_t, uint32_t) override {
    // Moving the view here is what lets a run of steps add up: from frame 2, next shows 3, and a
    // later previous from 4 shows 3 again.
    view->current = frame;
    shown.push_back({frame, notify});
  }
  HWND GetWindow() override { return window; }

  // Declared before ref, which is initialised from it and holds the reference; this one is a plain
  // pointer for reaching the test view's fields.
  TestView* view;
  ImageViewRef ref;
  HWND window;
  TestReel reel;
  std::vector<Shown> shown;
};

class TransportTest : public ::testing::Test {
 protected:
  RefPtr<DocData> Animation(uint32_t frames) { return TestAnimation(manager, frames, 10); }
  // 10 ms pass: the engine ticks what is due and the owner's window takes it in.
  void Tick(TestTransportOwner& owner) {
    clock.Advance(10);
    // With no timer armed the pass only delivers what is already noted, so a tick after the end of
    // play can show nothing new. Otherwise the main window's notes are dropped and OnTimerDue is
    // called directly in their place.
    if (timer.armed) {
      timer.Fire();
      mainWindow.Pump().clear();
      engine.OnTimerDue();
    }
    Deliver(owner);
  }
  void Deliver(TestTransportOwner& owner) {
    // The notes are moved out before any is handled, so a message posted by a handler waits for
    // the next delivery and cannot disturb this loop.
    const std::vector<NotedMessage> noted = std::exchange(ownerWindow.Pump(), {});
    for (const NotedMessage& m : noted) {
      // Starting from -1 proves that the handler itself wrote the 0.
      LRESULT result = -1;
      EXPECT_TRUE(owner.HandleMessage(m.message, m.wParam, m.lParam, &result));
      EXPECT_EQ(result, 0);
    }
  }

  TestMilliseconds clock{1000};
  BufferManager manager;
  NotingWindow mainWindow;
  NotingWindow ownerWindow;
  TestTimer timer;
  // Built from mainWindow and timer, so it has to stay declared after both.
  TimerEngine engine{mainWindow.window, timer};
};

constexpr uint32_t kTick = 0;
constexpr uint32_t kSeek = 1;  // keep holds the frame
using TC = TransportController;

struct Step {
  uint32_t command;
  uint32_t keep = 0;
};

// One row of the table: the starting state, the steps, and the exact ShowFrame calls they must
// cause. An empty shown list means that nothing may be shown at all.
struct Case {
  const char* name;
  uint32_t frames;
  uint32_t current;
  uint32_t loop;
  uint32_t mode;
  std::vector<uint32_t> selection;  // the own list in mode 1, the reel's in mode 0
  std::vector<Step> steps;
  std::vector<Shown> shown;
  bool playingAfter;
};

// Plain play starts with code 9, ticks with 14, wraps with 15 and goes back to its start frame
// with 17 when it ends. Playing {2, 3, 7} gives 10, 11, 12 on the last entry and 13 for the return
// to frame 0; in a loop the wrap to 2 carries 12 as well. A step shows its frame twice, first with
// the command's own code and then with 20. A seek also moves the place to return to: after a seek
// to 7 the selection ends on 7, not 0.
TEST_F(TransportTest, TheTransportPlaysStopsAndStepsAsItsEdgeCasesSay) {
  const std::vector<Step> fiveTicks = {{TC::kCmdPlay}, {kTick}, {kTick}, {kTick}, {kTick}, {kTick}};
  const Case cases[] = {
      {"play to the end", 5, 0, 0, 1, {}, fiveTicks, {{0, 9}, {1, 14}, {2, 14}, {3, 14}, {4, 14}, {0, 17}}, false},
      {"play on the last frame", 5, 4, 0, 1, {}, {{TC::kCmdPlay}, {kTick}}, {{4, 9}, {4, 17}}, false},
      {"loop",
       5,
       0,
       1,
       1,
       {},
       {{TC::kCmdPlay}, {kTick}, {kTick}, {kTick}, {kTick}, {kTick}, {kTick}},
       {{0, 9}, {1, 14}, {2, 14}, {3, 14}, {4, 14}, {0, 15}, {1, 14}},
       true},
      {"play again restarts where it began",
       5,
       1,
       0,
       1,
       {},
       {{TC::kCmdPlay}, {kTick}, {kTick}, {TC::kCmdPlay}, {kTick}},
       {{1, 9}, {2, 14}, {3, 14}, {1, 9}, {2, 14}},
       true},
      {"stop returns to the start", 5, 1, 0, 1, {}, {{TC::kCmdPlay}, {kTick}, {TC::kCmdStop}},
       {{1, 9}, {2, 14}, {1, 8}}, false},
      {"stop keeping the frame", 5, 1, 0, 1, {}, {{TC::kCmdPlay}, {kTick}, {TC::kCmdStop, 1}},
       {{1, 9}, {2, 14}}, false},
      {"play the selection",
       8,
       0,
       0,
       1,
       {2, 3, 7},
       {{TC::kCmdPlaySelection}, {kTick}, {kTick}, {kTick}},
       {{2, 10}, {3, 11}, {7, 12}, {0, 13}},
       false},
      {"play the reel's selection",
       8,
       0,
       0,
       0,
       {2, 3, 7},
       {{TC::kCmdPlaySelection}, {kTick}, {kTick}, {kTick}},
       {{2, 10}, {3, 11}, {7, 12}, {0, 13}},
       false},
      {"play the selection in a loop",
       8,
       0,
       1,
       1,
       {2, 3, 7},
       {{TC::kCmdPlaySelection}, {kTick}, {kTick}, {kTick}, {kTick}},
       {{2, 10}, {3, 11}, {7, 12}, {2, 12}, {3, 11}},
       true},
      {"an empty own list, kept frame", 5, 0, 0, 1, {}, {{TC::kCmdPlaySelection, 1}, {kTick}}, {{0, 13}}, false},
      {"an empty own list", 5, 2, 0, 1, {}, {{TC::kCmdPlaySelection}, {kTick}}, {}, false},
      {"next on the last frame", 5, 4, 0, 1, {}, {{TC::kCmdNextFrame}, {TC::kCmdLastFrame}}, {}, false},
      {"previous on the first frame", 5, 0, 0, 1, {}, {{TC::kCmdPreviousFrame}, {TC::kCmdFirstFrame}}, {}, false},
      {"stepping", 5, 2, 0, 1, {},
       {{TC::kCmdNextFrame}, {TC::kCmdFirstFrame}, {TC::kCmdLastFrame}, {TC::kCmdPreviousFrame}},
       {{3, 2}, {3, 20}, {0, 0}, {0, 20}, {4, 1}, {4, 20}, {3, 3}, {3, 20}}, false},
      {"seek while playing the selection",
       8,
       0,
       0,
       1,
       {2, 3, 7},
       {{TC::kCmdPlaySelection}, {kSeek, 7}, {kTick}},
       {{2, 10}, {7, 20}, {7, 13}},
       false},
      {"seek while playing all", 5, 0, 0, 1, {}, {{TC::kCmdPlay}, {kTick}, {kSeek, 3}, {kTick}},
       {{0, 9}, {1, 14}, {3, 9}, {4, 14}}, true},
  };
  for (const Case& c : cases) {
    RefPtr<DocData> doc = Animation(c.frames);
    TestTransportOwner owner(engine, ownerWindow.window, doc.Get());
    owner.view->current = c.current;
    owner.view->loop = c.loop;
    owner.playMode = c.mode;
    for (uint32_t f : c.selection) {
      // The own list stays empty in mode 0, so there the frames 2, 3 and 7 can only come from the
      // reel.
      if (c.mode == 1) owner.framesToPlay.AddFrame(f);
      owner.reel.selected.push_back(f);
    }
    for (const Step& step : c.steps) {
      // Both pseudo commands are tested first, so a transport command numbered 0 or 1 could not be
      // reached from the table.
      if (step.command == kTick) {
        Tick(owner);
      } else if (step.command == kSeek) {
        owner.Seek(step.keep);
      } else {
        owner.OnCommand(step.command, step.keep);
      }
    }
    EXPECT_EQ(owner.shown, c.shown) << c.name;
    EXPECT_EQ(owner.IsPlaying(), c.playingAfter) << c.name;
    // Rows such as the loop end while still playing. Without this the engine would keep a client
    // whose owner is gone, and the notes left below would reach the next row's owner.
    engine.RemoveClient(owner.ref.Get());
    ownerWindow.Pump().clear();
  }
}

TEST_F(TransportTest, ATickOfAnEarlierRegistrationIsIgnoredAndOnlyTransportMessagesAreTaken) {
  RefPtr<DocData> doc = Animation(5);
  TestTransportOwner owner(engine, ownerWindow.window, doc.Get());
  owner.OnCommand(TC::kCmdPlay, 0);
  uint16_t sequence = 0;
  ASSERT_EQ(engine.FindClient(owner.ref.Get(), &sequence), 1u);
  // Drops the frame shown by the play command, so that only the ticks below count.
  owner.shown.clear();
  LRESULT result = -1;
  // The cast wraps within 16 bits, so a sequence of 0 gives 65535 and still differs from the
  // current one.
  const uint32_t stale = static_cast<uint16_t>(sequence - 1);
  // High bits above the packed 32 are not part of the tick.
  const LPARAM packed = static_cast<LPARAM>(static_cast<uint64_t>(0xFFFFFFFF00000000ull) | stale << 16);
  EXPECT_TRUE(owner.HandleMessage(MsgTransportTick, 2, packed, &result));
  EXPECT_TRUE(owner.shown.empty());
  // The sequence sits in bits 16 to 31. It is widened to unsigned before the shift, as a promoted
  // int would overflow from 0x8000 upwards.
  const LPARAM current =
      static_cast<LPARAM>(static_cast<uint64_t>(0xFFFFFFFF00000000ull) | uint32_t{sequence} << 16);
  EXPECT_TRUE(owner.HandleMessage(MsgTransportTick, 2, current, &result));
  EXPECT_EQ(owner.shown, (std::vector<Shown>{{2, 14}}));
  EXPECT_TRUE(owner.HandleMessage(MsgPlayStopped, 0, 0, &result));
  // Messages outside the transport's own are refused, here the engine's timer message and the
  // first number past the range; neither they nor the stop message add a shown frame.
  EXPECT_FALSE(owner.HandleMessage(MsgTimerDue, 0, 0, &result));
  EXPECT_FALSE(owner.HandleMessage(MsgTransportLast + 1, 0, 0, &result));
  EXPECT_EQ(owner.shown.size(), 1u);
  engine.RemoveClient(owner.ref.Get());
}

TEST_F(TransportTest, GoingToAFrameOrATimeClampsToTheContent) {
  RefPtr<DocData> doc = Animation(5);
  TestTransportOwner owner(engine, ownerWindow.window, doc.Get());
  // Frame 99 of 5 becomes 4. With 10 ms frames, 25 ms falls in frame 2, and 10 s lies past the end
  // and becomes 4 again.
  owner.GoToFrame(99, 0, 7);
  owner.GoToTime(TimeSpan(int64_t{25} * TimeSpan::kNsPerMillisecond), 1, 0);
  owner.GoToTime(TimeSpan(int64_t{10} * TimeSpan::kNsPerSecond), 1, 0);
  EXPECT_EQ(owner.shown, (std::vector<Shown>{{4, 18}, {4, 20}, {2, 18}, {2, 20}, {4, 18}, {4, 20}}));
  EXPECT_EQ(owner.view->playStart, 4u);
  owner.framesToPlay.AddFrame(1);
  owner.framesToPlay.AddFrame(3);
  int32_t index = -1;
  EXPECT_EQ(owner.FrameToPlayIndex(3, &index), kStatusOk);
  EXPECT_EQ(index, 1);
  EXPECT_NE(owner.FrameToPlayIndex(2, &index), kStatusOk);
  owner.shown.clear();
  // Position 1 of the list {1, 3} is frame 3; position 2 is past its end and shows nothing.
  owner.GoToPlayIndex(1);
  owner.GoToPlayIndex(2);
  EXPECT_EQ(owner.shown, (std::vector<Shown>{{3, 18}}));
}

}  // namespace
