/*
 * Drives an animation window whose reel lies under the canvas, with a bar between them that can be
 * dragged. The fixture opens the document, and its helpers measure the container, the pane and the
 * strip in one coordinate system, the document window's client area, so that their edges can be
 * compared directly. The tests drag the bar, resize the window, hide and show parts and scroll the
 * reel, then check that the pane's height, the first cell in view and the canvas ruler stay as
 * they should.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/dialogs/Dialog.h"

#include "views/tests/helpers/ViewTestFrame.h"
#include "views/windows/ImageWin.h"

namespace {

// Help that writes down the popups asked of it.
class RecordingHelp : public DialogHelp {
 public:
  bool IsInitialised() const override { return true; }
  Status ShowTopic(HWND, uint32_t) override { return 0; }
  // Keeps the parts of the call that the test compares and returns 1 as the answer to the message.
  LRESULT OnDialogHelp(const HELPINFO*, BOOL atMouse, HWND dialog, UINT, UINT helpId) override {
    popups.push_back({dialog, helpId, atMouse != FALSE});
    return 1;
  }
  struct Popup {
    HWND window;
    UINT helpId;
    bool atMouse;
    bool operator==(const Popup&) const = default;
  };
  std::vector<Popup> popups;
};

// An animation window of 24 frames of 64 x 48 with its reel under the canvas.
class ReelPaneTest : public ViewFrameFixture {
 protected:
  // The base goes first, since opening a document needs its frame. A window without a reel, or
  // with a reel pane of no height, ends the test here, because the helpers below rely on both.
  void SetUp() override {
    ViewFrameFixture::SetUp();
    content = Content(1, 24, 64, 48, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF336699u; });
    document = Open<DocAnimation>(content.Get(), {0, 0, 500, 420});
    window = &WindowOf(*document);
    ASSERT_NE(window->GetReel(), nullptr);
    ASSERT_GT(window->ReelPaneHeight(), 0);
  }
  // Gives up this fixture's reference before the base takes the frame down; as a member it would
  // otherwise last until after TearDown. The window pointer holds no reference and isn't to be
  // used from here on.
  void TearDown() override {
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  // A window rectangle in the document window's client coordinates.
  RECT InClient(HWND child) const {
    RECT rect{};
    GetWindowRect(child, &rect);
    // A RECT is two POINTs in memory, so both corners are converted in one call.
    MapWindowPoints(HWND(), window->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // The pane is the reel's parent window, not the reel itself.
  RECT Pane() const { return InClient(::GetParent(window->GetReel()->GetHandle())); }
  RECT Container() const { return InClient(window->GetContainer()->GetHandle()); }
  RECT Client() const {
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    return client;
  }
  // Drags the bar between the canvas and the reel by dy pixels.
  void DragBar(int dy) {
    // Grabs the bar 2 pixels above the pane's top edge, halfway across. The position is measured
    // anew on each call, so drags can follow one another. A negative dy moves the bar up and makes
    // the reel taller.
    const RECT pane = Pane();
    const POINT from{(pane.left + pane.right) / 2, pane.top - 2};
    Drag(window->GetHandle(), from, POINT{from.x, from.y + dy});
  }
  void Resize(int width, int height) {
    SetWindowPos(window->GetHandle(), HWND(), 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
  }
  int32_t StripTop() const { return InClient(window->GetStrip()->GetHandle()).top; }

  RefPtr<DocData> content;
  RefPtr<Document> document;
  ImageWin* window = nullptr;
};

}  // namespace

TEST_F(ReelPaneTest, DraggingTheBarSetsTheReelPanesHeight) {
  const int32_t before = window->ReelPaneHeight();
  // The container ends above the bar, the pane below it, the strip under both.
  EXPECT_EQ(Pane().top - Container().bottom, ImageWin::ReelBarThickness());
  EXPECT_EQ(Pane().bottom, StripTop());
  DragBar(-30);
  EXPECT_EQ(window->ReelPaneHeight(), before + 30);
  EXPECT_EQ(Pane().top - Container().bottom, ImageWin::ReelBarThickness());
  EXPECT_EQ(Pane().bottom, StripTop());
  DragBar(12);
  // Both drags count from where the bar was: 30 up and 12 down leave 18 more than at the start.
  EXPECT_EQ(window->ReelPaneHeight(), before + 18);
  // The reel lays its cells out on the pane's new height.
  RECT reel{};
  GetClientRect(window->GetReel()->GetHandle(), &reel);
  EXPECT_GT(window->GetReel()->Geometry().CellHeight(), 0);
  EXPECT_LE(window->GetReel()->Geometry().CellHeight(), reel.bottom);
}

TEST_F(ReelPaneTest, TheBarIsClampedBetweenTheTopAndTheStrip) {
  struct Case {
    const char* name;
    int dy;
    int32_t paneHeight;  // -1: all the height above the strip but the bar
  };
  const Case cases[] = {
      {"far above the window", -2000, -1},
      {"into the strip and beyond", 2000, 0},
  };
  for (const Case& c : cases) {
    // The second drag starts from the split position set at the end of the first round, not from
    // where the window opened.
    DragBar(c.dy);
    if (c.paneHeight < 0) {
      // Dragged far up, the bar stops at the top with no height left for the container, and the
      // pane takes the rest down to the strip.
      EXPECT_EQ(Container().bottom - Container().top, 0) << c.name;
      EXPECT_LE(Pane().top, ImageWin::ReelBarThickness()) << c.name;
      EXPECT_EQ(Pane().bottom, StripTop()) << c.name;
    } else {
      // Dragged far down, the pane closes to 0 but the container still ends at or above the strip.
      EXPECT_EQ(window->ReelPaneHeight(), c.paneHeight) << c.name;
      EXPECT_LE(Container().bottom, StripTop()) << c.name;
    }
    // The bar can always be taken back.
    window->SetReelSplitPosition(120);
    EXPECT_GT(window->ReelPaneHeight(), 0) << c.name;
  }
}

TEST_F(ReelPaneTest, TheReelKeepsItsHeight) {
  // Moves the bar away from its opening position, so that falling back to the opening height would
  // be noticed below.
  DragBar(-20);
  const int32_t height = window->ReelPaneHeight();
  Resize(560, 470);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "a larger window";
  Resize(520, 380);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "a smaller window";
  // Sized by its border, as the user does it.
  SendMessageA(window->GetHandle(), WM_ENTERSIZEMOVE, 0, 0);
  Resize(540, 450);
  SendMessageA(window->GetHandle(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "sized by its border";
  window->ShowStatusStrip(FALSE);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "without the strip";
  EXPECT_EQ(Pane().bottom, Client().bottom);
  window->ShowStatusStrip(TRUE);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "with the strip again";
  window->ShowReel(FALSE);
  // A hidden reel reports a height of 0, yet the window has to remember the old one to bring it
  // back.
  EXPECT_EQ(window->ReelPaneHeight(), 0);
  EXPECT_EQ(Container().bottom, StripTop()) << "the canvas takes the reel's place";
  window->ShowReel(TRUE);
  EXPECT_EQ(window->ReelPaneHeight(), height) << "shown again";
  // A new window on the document takes the reel's height from the active one.
  ActivateMDIChild(window->GetHandle());
  ASSERT_EQ(document->NewWindowFrom(nullptr), 0u);
  PumpMessages();
  ASSERT_EQ(document->GetViewCount(), 2);
  // Views are in order of creation here: index 0 is the fixture's window, 1 the new one.
  RefPtr<MDIChildWin> second = document->GetViewAt(1);
  EXPECT_EQ(dynamic_cast<ImageWin*>(second.Get())->ReelPaneHeight(), height);
}

TEST_F(ReelPaneTest, HelpOnTheReelPaneShowsTheReelsPopupAtThePointer) {
  RecordingHelp help;
  Dialog::SetHelp(&help);
  const HWND pane = ::GetParent(window->GetReel()->GetHandle());
  HELPINFO info{};
  info.cbSize = sizeof info;
  for (UINT message : {static_cast<UINT>(WM_HELP), MsgContextHelp}) {
    SendMessageA(pane, message, 0, reinterpret_cast<LPARAM>(&info));
  }
  // The help object is a local, so it is withdrawn before it goes out of scope.
  Dialog::SetHelp(nullptr);
  const RecordingHelp::Popup expected{pane, 0x50000 + 15010, true};
  // Two messages give two identical popups, both for the pane window and both at the pointer.
  EXPECT_EQ(help.popups, (std::vector<RecordingHelp::Popup>{expected, expected}));
}

TEST_F(ReelPaneTest, TheFirstCellInViewStaysAtTheLeftEdgeWhenTheCellsGrow) {
  CtlReel& reel = *window->GetReel();
  const int cell = reel.Geometry().CellWidth();
  // SB_LINEDOWN has the same value as SB_LINERIGHT, so this moves the reel to the right.
  SendMessageA(reel.GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageA(reel.GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  int first = 0, count = 0;
  reel.GetVisibleRange(&first, &count, nullptr);
  // With the first cell still 0 the position would be 0 at every cell width, and the test would
  // prove nothing.
  ASSERT_GT(first, 0);
  ASSERT_EQ(reel.Horizontal().GetPos(), first * cell);
  DragBar(-40);
  ASSERT_GT(reel.Geometry().CellWidth(), cell);
  int after = 0;
  reel.GetVisibleRange(&after, &count, nullptr);
  EXPECT_EQ(after, first);
  // The position is in pixels, so it has to grow with the cells: with cell 2 first and cells going
  // from 60 to 90 pixels, 120 becomes 180. Left at 120, it would show cell 1.
  EXPECT_EQ(reel.Horizontal().GetPos(), first * reel.Geometry().CellWidth());
}

TEST_F(ReelPaneTest, TheRulerOverTheCanvasKeepsMeasuringTheImageWhileTheReelScrolls) {
  Ruler* ruler = window->GetContainer()->HorizontalRuler();
  ASSERT_NE(ruler, nullptr);
  // The origin is taken before the reel moves. Scrolling the reel and the new layout after the
  // drag must both leave it alone, as the ruler follows the canvas.
  const int32_t origin = ruler->Origin();
  SendMessageA(window->GetReel()->GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  ASSERT_GT(window->GetReel()->Horizontal().GetPos(), 0);
  DragBar(-20);
  EXPECT_EQ(ruler->Origin(), origin);
}
