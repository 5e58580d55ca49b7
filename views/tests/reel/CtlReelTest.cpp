/*
 * Tests the reel, the strip of frame thumbnails in an animation window, together with a real
 * render thread. The reel sends out thumbnail jobs, the thread composes the pictures, and the
 * replies come back as messages that the test must pump, which Settle does until no job is out.
 * Jobs therefore stay in flight for as long as a test does not pump, and several tests use that to
 * change the reel between a request and its reply. Others drive it with injected mouse and
 * keyboard input, scroll messages, a coupled ruler and document hints.
 */
#include "views/reel/CtlReel.h"

#include <gtest/gtest.h>

#include "operations/render/RenderThread.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/mdi.h"
#include "views/rulers/Ruler.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// Each wait sleeps at least a millisecond per step, so a stuck thread fails the test after some
// seconds instead of hanging it.
constexpr int kWaitSteps = 5000;
constexpr int kFrames = 120;

// Frame f is painted in a colour of its own, so a thumbnail shows which frame it is.
uint32_t FrameColor(int64_t frame) {
  // Frame 1 gives red 37 and blue 91, which is 0xFF25005B. As 37 is odd, the red values do not
  // repeat within 256 frames, so the 120 frames differ.
  return 0xFF000000u | (static_cast<uint32_t>(frame * 37 % 256) << 16) | static_cast<uint32_t>(frame * 91 % 256);
}

// An animation of 120 frames of 64 x 48 in a window whose reel shows a few
// cells, with a running render thread.
class CtlReelTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    ASSERT_EQ(thread.Start(), 0);
    // Start can return before the thread reports that it is running, so its state is polled.
    for (int i = 0; i < kWaitSteps && !thread.IsRunning(); ++i) Sleep(1);
    ASSERT_TRUE(thread.IsRunning());
    // Handed to the frame before the document opens, so that the reel's first thumbnails can
    // already be made there.
    frame.renderThread = &thread;
    content = Content(1, kFrames, 64, 48, [](int32_t, int64_t f, int32_t, int32_t) { return FrameColor(f); });
    document = Open<DocAnimation>(content.Get(), {0, 0, 600, 460});
    window = &WindowOf(*document);
    reel = window->GetReel();
    ASSERT_NE(reel, nullptr);
    // Each test begins with no job out, so a later count above zero comes from its own request.
    ASSERT_TRUE(Settle());
  }
  void TearDown() override {
    // The order matters: the documents and their reels go first, then the frame lets go of the
    // thread, and only then is the thread told to quit.
    document.Set(nullptr);
    CloseAllDocs(1, 0);
    PumpMessages();
    frame.renderThread = nullptr;
    PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
    for (int i = 0; i < kWaitSteps && thread.IsRunning(); ++i) {
      // Pumping goes on while the thread winds down, so that messages it still sends here are
      // served.
      PumpMessages();
      Sleep(1);
    }
    ViewFrameFixture::TearDown();
  }
  // Serves the render thread's answers until no job is out; false when the
  // cap was ever passed or the jobs never came back.
  bool Settle() {
    for (int i = 0; i < kWaitSteps; ++i) {
      PumpMessages();
      // Checked before the zero test and after each round of messages, so every test that settles
      // also checks the cap.
      if (reel->JobsInFlight() > CtlReel::kJobCap) return false;
      if (reel->JobsInFlight() == 0) return true;
      Sleep(1);
    }
    return false;
  }
  // Client coordinates of the reel; a click on the point reaches the cell only while the cell is
  // scrolled into view.
  POINT CellCentre(int index) {
    RECT rect{};
    reel->GetItemRectInClient(reel->Item(index), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  static void Key(UINT key, bool down) {
    // Injected input passes through the message queue, so it is pumped at once to keep presses and
    // releases in order.
    InjectKey(key, down);
    PumpMessages();
  }
  // A key of 0 means no modifier. Otherwise the key is held around both the press and the release
  // of the button.
  void Click(int index, UINT key = 0) {
    const POINT centre = CellCentre(index);
    MouseTo(reel->GetHandle(), centre.x, centre.y);
    if (key) Key(key, true);
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
    if (key) Key(key, false);
  }
  std::vector<uint32_t> SelectedFrames() {
    FrameLayerSelection selection;
    // Asks the window and not the reel, so the tests also check that the reel passes its selection
    // on.
    window->GetFrameSelection(selection);
    return {selection.Frames().Items().begin(), selection.Frames().Items().end()};
  }
  // Pages through the whole reel, each page's pictures arriving, then shows
  // the first frame again; false when a page's jobs never came back.
  bool PicturesAllAlongThenBackToTheStart() {
    // One page per frame is more than enough, as a page moves by at least one cell; the surplus
    // steps stay at the end.
    for (int step = 0; step < kFrames; ++step) {
      SendMessageA(reel->GetHandle(), WM_HSCROLL, SB_PAGEDOWN, 0);
      if (!Settle()) return false;
    }
    SendMessageA(reel->GetHandle(), WM_HSCROLL, SB_TOP, 0);
    if (!Settle()) return false;
    window->GoToFrame(0, 0, TRUE, TRUE);
    return true;
  }
  int VisibleCount() {
    int first = 0, count = 0;
    reel->GetVisibleRange(&first, &count, nullptr);
    return count;
  }

  RenderThread thread;
  RefPtr<DocData> content;
  RefPtr<Document> document;
  // Borrowed from the open document: both pointers are good only until TearDown closes it.
  ImageWin* window = nullptr;
  CtlReel* reel = nullptr;
};

// A ruler that shows what the reel gave it.
class ProbeRuler : public Ruler {
 public:
  using RulerBase::ImageLength;
  using RulerBase::ZoomedLength;
};

}  // namespace

TEST_F(CtlReelTest, ThumbnailsOfTheVisibleFramesArriveFromTheRenderThread) {
  EXPECT_EQ(reel->Items().Count(), kFrames);
  ASSERT_GT(VisibleCount(), 2);
  for (int index = 0; index < VisibleCount(); ++index) {
    const ReelFrameItem* item = reel->Item(index);
    ASSERT_TRUE(item->HasPicture()) << index;
    const ComposedImage& picture = item->picture;
    // The centre pixel carries the frame's own colour, which shows that each reply landed on the
    // right cell.
    EXPECT_EQ(picture.At(picture.rect.right / 2, picture.rect.bottom / 2), FrameColor(index)) << index;
  }
  // The box keeps the image's shape: 100 wide at most, never beyond the image.
  EXPECT_EQ(reel->ThumbnailBox().right, 64);
  EXPECT_EQ(reel->ThumbnailBox().bottom, 48);
  EXPECT_GT(reel->PicturesArrived(), 0u);
  // The two counters tell where pictures were made: some came by message and none was composed by
  // the reel itself.
  EXPECT_EQ(reel->PicturesComposedHere(), 0u);
  // Far frames are not planned.
  EXPECT_FALSE(reel->Item(kFrames - 1)->HasPicture());
}

TEST_F(CtlReelTest, ClicksSelectFramesAndMoveTheCurrentFrame) {
  struct Step {
    const char* name;
    int index;  // -1: Shift+Right twice
    UINT key;
    std::vector<uint32_t> selected;
    uint32_t current;
  };
  // Each step starts from the selection the one before it left. Taking frame 2 out with Ctrl
  // leaves {1} selected but still makes 2 the current frame, and the selection is listed in frame
  // order, not click order.
  const Step steps[] = {
      {"a click selects one frame", 2, 0, {2}, 2},
      {"Ctrl adds one", 1, VK_CONTROL, {1, 2}, 1},
      {"Ctrl takes one out", 2, VK_CONTROL, {1}, 2},
      {"a plain click starts again", 0, 0, {0}, 0},
      {"Shift extends from the anchor", -1, VK_SHIFT, {0, 1, 2}, 2},
  };
  ASSERT_GE(VisibleCount(), 3);
  for (const Step& step : steps) {
    if (step.index < 0) {
      // Shift stays down over both arrow presses, so the range grows from frame 0, the anchor left
      // by the plain click, to 0, 1, 2.
      Key(VK_SHIFT, true);
      for (int i = 0; i < 2; ++i) {
        Key(VK_RIGHT, true);
        Key(VK_RIGHT, false);
      }
      Key(VK_SHIFT, false);
    } else {
      Click(step.index, step.key);
    }
    EXPECT_EQ(SelectedFrames(), step.selected) << step.name;
    EXPECT_EQ(window->GetImageView()->CurrentFrame(), step.current) << step.name;
  }
}

TEST_F(CtlReelTest, TheCurrentFrameOfTheWindowScrollsIntoTheReel) {
  window->GoToFrame(100, 0, TRUE, TRUE);
  PumpMessages();
  auto* focus = static_cast<ReelFrameItem*>(reel->Items().Focus());
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->frame, 100u);
  int first = 0, count = 0;
  reel->GetVisibleRange(&first, &count, nullptr);
  // The range is half open: frame 100 is visible when first <= 100 < first + count.
  EXPECT_LE(first, 100);
  EXPECT_GT(first + count, 100);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(reel->Item(100)->HasPicture());
}

TEST_F(CtlReelTest, TheScrollRangeCoversEveryCell) {
  const int cell = reel->Geometry().CellWidth();
  EXPECT_EQ(reel->Horizontal().GetMaximum(), kFrames * cell);
  SendMessageA(reel->GetHandle(), WM_HSCROLL, SB_BOTTOM, 0);
  ASSERT_TRUE(Settle());
  int first = 0, count = 0;
  reel->GetVisibleRange(&first, &count, nullptr);
  // The last visible index is first + count - 1, which has to be 119 at the far end.
  EXPECT_EQ(first + count, kFrames);
  EXPECT_TRUE(reel->Item(kFrames - 1)->HasPicture());
}

TEST_F(CtlReelTest, TheSelectionIsTheWindowsFrameSelection) {
  FrameLayerSelection chosen;
  chosen.AddFrame(5);
  chosen.AddFrame(7);
  chosen.SetCurrentFrame(7);
  window->SetFrameSelection(chosen);
  EXPECT_EQ(SelectedFrames(), (std::vector<uint32_t>{5, 7}));
  EXPECT_EQ(window->GetImageView()->CurrentFrame(), 7u);
  uint32_t first = 0, last = 0;
  // The range spans the lowest and highest selected frames, so 5 to 7 includes the unselected 6.
  EXPECT_EQ(reel->GetTransitionRange(&first, &last), 0u);
  EXPECT_EQ(first, 5u);
  EXPECT_EQ(last, 7u);
  // The playback of the selection walks the selected frames.
  uint32_t next = 0;
  EXPECT_EQ(reel->NextSelectedFrame(6, false, &next), 0u);
  EXPECT_EQ(next, 7u);
  // Past the last selected frame the search fails; it does not wrap round to 5.
  EXPECT_EQ(reel->NextSelectedFrame(8, false, &next), kStatusFailed);
}

TEST_F(CtlReelTest, TrimmingKeepsPicturesNearTheViewOnly) {
  // Pictures all along the reel, then back to the start and two idle trims.
  ASSERT_TRUE(PicturesAllAlongThenBackToTheStart());
  const int held = reel->PictureCount();
  reel->TrimThumbnails();
  EXPECT_EQ(reel->PictureCount(), held) << "a picture survives one unwanted trim";
  reel->TrimThumbnails();
  int first = 0, count = 0;
  reel->GetVisibleRange(&first, &count, nullptr);
  // The visible cells and one and a half times as many around them are kept: with 4 visible, 4 + 6
  // = 10. One more is allowed below.
  const int wanted = count + static_cast<int>(count * 1.5f);
  EXPECT_LE(reel->PictureCount(), wanted + 1);
  EXPECT_TRUE(reel->Item(0)->HasPicture());
  EXPECT_FALSE(reel->Item(kFrames - 1)->HasPicture());
}

TEST_F(CtlReelTest, WithThumbnailsOffNoJobStartsAndALateReplyFreesThePicture) {
  reel->RefreshAllThumbnails();
  // No message has been pumped since the request, so the jobs still count as in flight.
  ASSERT_GT(reel->JobsInFlight(), 0);
  reel->SetThumbnailsOff(true);
  // Switching off drops the pictures at once; the second check, after settling, shows that late
  // replies add none back.
  EXPECT_EQ(reel->PictureCount(), 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(reel->PictureCount(), 0);
  reel->RefreshAllThumbnails();
  EXPECT_EQ(reel->JobsInFlight(), 0);
}

TEST_F(CtlReelTest, AThumbnailWaitsForTheDocumentsLock) {
  RefPtr<TestDocument> locked(new TestDocument(document->GetId(), content));
  // Registered under the real document's id, so that a lookup by id finds the one whose lock the
  // test controls.
  frame.documents[document->GetId()] = RefPtr<OpDocument>(locked.Get());
  const uint32_t arrived = reel->PicturesArrived();
  // A commit holds the lock: no thumbnail is composed meanwhile.
  locked->Lock();
  reel->RefreshAllThumbnails();
  ASSERT_GT(reel->JobsInFlight(), 0);
  // At least 200 ms with messages served, long enough for an unblocked job to deliver and be
  // noticed.
  for (int i = 0; i < 200; ++i) {
    PumpMessages();
    Sleep(1);
  }
  EXPECT_EQ(reel->PicturesArrived(), arrived);
  locked->Unlock();
  ASSERT_TRUE(Settle());
  EXPECT_GT(reel->PicturesArrived(), arrived);
  // Takes the test document out of the frame's table before TearDown closes the real one.
  frame.documents.clear();
}

TEST_F(CtlReelTest, ARefillIgnoresRepliesForTheItemsItReplaced) {
  reel->RefreshAllThumbnails();
  ASSERT_GT(reel->JobsInFlight(), 0);
  reel->SetThumbnailsOff(true);
  // Setting the same window again rebuilds the items while the old jobs are out. With thumbnails
  // off no new job starts, so a picture found afterwards could only come from an old reply.
  reel->SetWindow(window);
  // The replies find no item, yet each frees its slot.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(reel->PictureCount(), 0);
  reel->SetThumbnailsOff(false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(reel->Item(0)->HasPicture());
}

TEST_F(CtlReelTest, ScrollingWithoutPlanningStartsNoJob) {
  window->GoToFrame(0, 0, TRUE, TRUE);
  ASSERT_TRUE(Settle());
  // Frame 100 is far from the settled start, so it has no picture yet; the second flag scrolls
  // there without asking for one.
  reel->SetCurrentFrame(100, CtlReel::kScroll | CtlReel::kScrollWithoutPlanning);
  EXPECT_EQ(reel->JobsInFlight(), 0);
  EXPECT_FALSE(reel->Item(100)->HasPicture());
}

TEST_F(CtlReelTest, ACoupledRulerFollowsTheScrollAndScrollsTheReel) {
  RefPtr<ProbeRuler> ruler(new ProbeRuler);
  ASSERT_EQ(ruler->Create(kCanvasWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 400, 20, window->GetHandle(),
                          nullptr, 0),
            0u);
  // The coupling has two halves: the ruler learns whom to notify and the reel learns whom to
  // update. UpdateRuler then pushes the first geometry.
  ruler->SetPartner(reel);
  reel->SetRuler(ruler.Get());
  reel->UpdateRuler();
  const int cell = reel->Geometry().CellWidth();
  EXPECT_EQ(ruler->Origin(), 0);
  EXPECT_EQ(ruler->ZoomedLength(), kFrames * cell);
  EXPECT_EQ(ruler->ImageLength(), kFrames);
  SendMessageA(reel->GetHandle(), WM_HSCROLL, SB_PAGEDOWN, 0);
  // Without a real scroll the next check would compare 0 with 0 and prove nothing.
  ASSERT_GT(reel->Horizontal().GetPos(), 0);
  EXPECT_EQ(ruler->Origin(), -reel->Horizontal().GetPos()) << "the reel's own scroll";

  struct Case {
    const char* name;
    UINT code;
    bool fromRuler;
    int32_t scroll;
    bool handled;
    bool rulerFollows;
  };
  // The scroll values are absolute positions, not distances: after 10 cells the second case lands
  // on 20, not 30. The last two must be ignored, one for its code and one for its sender.
  const Case cases[] = {
      {"a pan drag", kRulerPanCode, true, 10 * cell, true, true},
      {"a move that redraws the ruler", static_cast<UINT>(-101), true, 20 * cell, true, true},
      {"a move that leaves the ruler", kRulerScrollKeepRuler, true, 30 * cell, true, false},
      {"another code", static_cast<UINT>(-150), true, 40 * cell, false, false},
      {"another window", kRulerPanCode, false, 50 * cell, false, false},
  };
  for (const Case& c : cases) {
    const int32_t before = reel->Horizontal().GetPos();
    // The reel sets an origin of zero or below, so 12345 marks a ruler that it left untouched.
    ruler->SetGeometry(12345, 1, 1);
    RulerPanNotify notify{{c.fromRuler ? ruler->GetHandle() : window->GetHandle(), 0, c.code}, c.scroll};
    const LRESULT result = SendMessageA(reel->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(result != 0, c.handled) << c.name;
    EXPECT_EQ(reel->Horizontal().GetPos(), c.handled ? c.scroll : before) << c.name;
    EXPECT_EQ(ruler->Origin(), c.rulerFollows ? -c.scroll : 12345) << c.name;
  }
  // A scroll planned the cells it shows.
  ASSERT_TRUE(Settle());
  int first = 0, count = 0;
  reel->GetVisibleRange(&first, &count, nullptr);
  EXPECT_TRUE(reel->Item(first)->HasPicture());
  // The last case left the origin at 12345, and it must still stand after the detached reel
  // scrolls.
  reel->SetRuler(nullptr);
  SendMessageA(reel->GetHandle(), WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(ruler->Origin(), 12345) << "detached";
}

TEST_F(CtlReelTest, TheIdleTrimReachesEveryReelOfEveryDocument) {
  ASSERT_TRUE(PicturesAllAlongThenBackToTheStart());
  ASSERT_TRUE(reel->Item(kFrames - 1)->HasPicture());
  // A bitmap's window has no reel to trim.
  RefPtr<Document> picture = Open<DocBitmap>(Content(1, 1, 8, 8, [](int32_t, int64_t, int32_t, int32_t) {
                                               return 0xFF000000u;
                                             }).Get(),
                                             {10, 10, 200, 200});
  // Takes no reel, so it must find them through the open documents; as with a single reel, the
  // second trim is the one that drops far pictures.
  CtlReel::TrimAllReels();
  EXPECT_TRUE(reel->Item(kFrames - 1)->HasPicture()) << "kept through one trim";
  CtlReel::TrimAllReels();
  EXPECT_FALSE(reel->Item(kFrames - 1)->HasPicture());
  EXPECT_TRUE(reel->Item(0)->HasPicture());
}

TEST_F(CtlReelTest, TheKeyboardLeavesTheReelForTheStripTheCanvasOrTheFrame) {
  struct Case {
    const char* name;
    UINT modifier;
    UINT key;
    HWND focus;  // the window itself or one inside it
    bool navigationStays;
  };
  const Case cases[] = {
      {"Tab: the strip", 0, VK_TAB, window->GetStrip()->GetHandle(), true},
      {"Shift+Tab: the canvas", VK_SHIFT, VK_TAB, window->GetCanvas()->GetHandle(), true},
      // The frame hands the focus on to its active window; the reel's keys no longer come first.
      {"Escape: the frame", 0, VK_ESCAPE, frame.GetHandle(), false},
      {"Ctrl+Tab: the reel keeps it", VK_CONTROL, VK_TAB, reel->GetHandle(), true},
  };
  for (const Case& c : cases) {
    SetFocus(reel->GetHandle());
    PumpMessages();
    EXPECT_EQ(application.currentModeless, reel->GetHandle()) << c.name << ": the reel's keys come first";
    if (c.modifier) Key(c.modifier, true);
    Key(c.key, true);
    Key(c.key, false);
    if (c.modifier) Key(c.modifier, false);
    const HWND focus = GetFocus();
    // The focus may land on a child of the expected window, as after Escape, when the frame passes
    // it on.
    EXPECT_TRUE(focus == c.focus || IsChild(c.focus, focus)) << c.name;
    EXPECT_EQ(application.currentModeless == reel->GetHandle(), c.navigationStays) << c.name;
  }
  // Without the strip Tab goes to the document window, which hands it to the canvas.
  window->ShowStatusStrip(FALSE);
  SetFocus(reel->GetHandle());
  Key(VK_TAB, true);
  Key(VK_TAB, false);
  EXPECT_EQ(GetFocus(), window->GetCanvas()->GetHandle());
}

TEST_F(CtlReelTest, NextPageActivatesTheNextDocumentWindow) {
  RefPtr<Document> other = Open<DocAnimation>(content.Get(), {40, 40, 500, 400});
  HWND otherWindow = WindowOf(*other).GetHandle();
  // Opening the second document may have activated it, so the first is made active again before
  // the page command.
  ActivateMDIChild(window->GetHandle());
  PumpMessages();
  ASSERT_EQ(HWND(static_cast<uint32_t>(SendMessageA(client.GetHandle(), WM_MDIGETACTIVE, 0, 0))), window->GetHandle());
  SendMessageA(reel->GetHandle(), MsgNextPage, 0, 0);
  PumpMessages();
  EXPECT_EQ(HWND(static_cast<uint32_t>(SendMessageA(client.GetHandle(), WM_MDIGETACTIVE, 0, 0))), otherWindow);
}

// The pictures of the frames a hint names are made again from the content
// then; the others keep theirs.
TEST_F(CtlReelTest, FrameHintsMakeTheNamedFramesPicturesAgain) {
  auto centre = [this](int index) {
    const ComposedImage& picture = reel->Item(index)->picture;
    return picture.At(picture.rect.right / 2, picture.rect.bottom / 2);
  };
  RefPtr<DocData> drawn =
      Content(1, kFrames, 64, 48, [](int32_t, int64_t f, int32_t, int32_t) { return FrameColor(f + 1); });
  // New data alone does not remake the pictures; that takes the hints below, so the two can be
  // told apart by colour.
  document->SetData(drawn.Get());
  FrameLayerSelection frames;
  ASSERT_EQ(frames.AddFrame(1), 0u);
  ASSERT_EQ(frames.AddFrame(2), 0u);
  document->InvalidateFrames(frames, false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(centre(0), FrameColor(0));
  EXPECT_EQ(centre(1), FrameColor(2));
  EXPECT_EQ(centre(2), FrameColor(3));
  // Still frame 3's old colour: its new one is FrameColor(4), which appears only after UpdateFrame
  // names it.
  EXPECT_EQ(centre(3), FrameColor(3));
  document->UpdateFrame(3, 0, 8, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(centre(3), FrameColor(4));
  EXPECT_EQ(centre(0), FrameColor(0));
}
