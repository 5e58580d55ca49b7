/*
 * Runs drags of frames, colours and layers between real windows placed at known screen positions.
 * A test opens windows whose objects are both window and drop source, marks some as targets with a
 * number, and then either tracks a point to read the drag state and cursor or performs the drop
 * and looks at what the target was handed. The mark, the type of the window's object and the point
 * together decide the outcome. Tracking reports a drag only while the source window holds the
 * mouse capture, so those tests set it first.
 */
#include "views/dragdrop/DropSources.h"

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "framework/core/app/Application.h"
#include "framework/core/tests/helpers/FrameFixture.h"
#include "framework/core/windows/SubclassWindow.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "views/dragdrop/DropTargets.h"

namespace {

// One object is both the window and the drag source, so a target found by its window handle can be
// turned back into the drop interface.
template <typename Kind>
class Control : public Window, public Kind {
 public:
  // The popup style makes x and y screen coordinates and adds no border, so client points are
  // screen points less this origin. A failed assertion leaves only this function; the calling test
  // runs on.
  void Open(int x, int y, int width, int height) {
    ASSERT_EQ(Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, x, y, width, height, HWND(), nullptr, 0), 0u);
  }
};

class Reel : public Control<DropFrameSource> {
 public:
  // The answer decides between move and copy when frames are dragged from one reel to another.
  Doc* FramesDocument() override { return document; }
  Doc* document = nullptr;
};

class Palette : public Control<DropColorSource> {
 public:
  // Items fill the left half.
  bool HasColorItemAt(POINT client) override { return client.x < 50; }
};

using Swatch = Control<DropColorSource>;
using LayerList = Control<DropLayerSource>;
using Workspace = Control<DropLayerSource>;

// Takes frames and notes what a drop handed it.
class TakingReel : public Reel {
 public:
  // Track passes its fourth and fifth arguments on as the key word and the mode; this target keeps
  // the mode. The odd answer 7 lets a test see that the target's result comes back through Track.
  int Drop(DragSource* source, int x, int y, UINT, int mode, const DragPayloads& payloads) override {
    from = source;
    at = POINT{x, y};
    dragWord = mode;
    handed = payloads.size();
    return 7;
  }
  DragSource* from = nullptr;
  // In the target's client coordinates, not the screen's.
  POINT at{};
  int dragWord = 0;
  // Just the count is kept, because the payloads are gone once Track returns.
  size_t handed = 0;
};

// Counts its own end.
class CountedPayload : public FrameDragPayload {
 public:
  // The counter is the test's own variable and must outlive the payload, so tests declare it
  // before the source that holds the payloads.
  explicit CountedPayload(int& ends) : m_ends(ends) {}
  ~CountedPayload() override { ++m_ends; }

 private:
  int& m_ends;
};

// Windows side by side on the screen, 100 x 100 each, from x = 0.
class DropSourcesTest : public testing::Test {
 protected:
  // The application has to be initialised before a test opens its first window.
  void SetUp() override {
    application.SetShortName("CorvDropTest");
    ASSERT_EQ(application.Init(GetModuleHandleA(nullptr)), 0u);
    settings.Load("CorvDropTest");
  }
  // Some tests end with the capture still set; it is released and pending messages are dispatched
  // before the application is terminated.
  void TearDown() override {
    ReleaseCapture();
    PumpMessages();
    application.Term(GetModuleHandleA(nullptr));
  }
  // Gives screen coordinates, as TrackState expects: a window opened at x = 100 and 100 wide gives
  // 150.
  static POINT Centre(Window& window) {
    RECT rect{};
    GetWindowRect(window.GetHandle(), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  // Declared first, so it is in place before the settings load and is destroyed after the other
  // two members.
  TemporaryRegistry registry;
  FrameSettings settings;
  Application application;
};

}  // namespace

TEST_F(DropSourcesTest, FramesShowMoveOrCopyByTheTargetAndTheDocuments) {
  // These addresses point at no object, so the test holds only while documents are compared as
  // pointers and never read.
  Doc* one = reinterpret_cast<Doc*>(0x1000);
  Doc* other = reinterpret_cast<Doc*>(0x2000);
  Reel source, sameDocument, otherDocument;
  // Both have the same type; what sets them apart is that plain is never marked as a target and so
  // refuses the drop.
  Control<DropFrameSource> workspace, plain;
  source.document = sameDocument.document = one;
  otherDocument.document = other;
  source.Open(0, 0, 100, 100);
  sameDocument.Open(100, 0, 100, 100);
  otherDocument.Open(200, 0, 100, 100);
  workspace.Open(300, 0, 100, 100);
  plain.Open(400, 0, 100, 100);
  // The number becomes the drag state: 1 is reported as the first kind, 2 as the second.
  for (Reel* reel : {&source, &sameDocument, &otherDocument}) SetDropFrameTarget(reel->GetHandle(), 1);
  SetDropFrameTarget(workspace.GetHandle(), 2);
  SetCapture(source.GetHandle());
  // The cursors are resources of the views.
  ASSERT_TRUE(LoadModuleCursor(kDragMoveCursor));
  ASSERT_TRUE(LoadModuleCursor(kDragCopyCursor));
  const uint32_t move = kDragMoveCursor, copy = kDragCopyCursor, refused = kDragRefusedCursor;
  struct Case {
    const char* where;
    POINT point;
    uint32_t copyBetweenReels;
    uint32_t state;
    uint32_t cursor;
  };
  // Reels of one document move even with the copy preference on; between documents the preference
  // decides. The workspace shows the copy cursor with the preference off, and its state carries no
  // copy flag.
  const Case cases[] = {
      {"its own client area", Centre(source), 0, kDragOverSource, 0},
      {"a reel of the same document", Centre(sameDocument), 1, kDragOverFirstKind, move},
      {"another document's reel", Centre(otherDocument), 0, kDragOverFirstKind, move},
      {"another document's reel, copying", Centre(otherDocument), 1, kDragOverFirstKind | kDragCopy, copy},
      {"the workspace", Centre(workspace), 0, kDragOverSecondKind, copy},
      {"a window that takes no frames", Centre(plain), 0, kDragRefused, refused},
      {"no window at all", POINT{5000, 5000}, 0, kDragRefused, refused},
  };
  for (const Case& c : cases) {
    // The preference is changed between calls on the same source, so it has to be read at each
    // tracking and not remembered from the first.
    settings.CtlReel_CopyBetweenDifferentReels = c.copyBetweenReels;
    // The answer 1 means a drag is going on, even where the drop is refused.
    EXPECT_EQ(source.TrackState(source.GetHandle(), c.point.x, c.point.y), 1) << c.where;
    EXPECT_EQ(source.DragState(), c.state) << c.where;
    EXPECT_EQ(source.DragCursorId(source.GetHandle()), c.cursor) << c.where;
  }
  // Without the capture no drag goes on: the arrow, whatever lies below.
  ReleaseCapture();
  EXPECT_EQ(source.TrackState(source.GetHandle(), Centre(workspace).x, Centre(workspace).y), 0);
  EXPECT_EQ(source.DragState(), kDragOutsideSource);
  EXPECT_EQ(source.DragCursorId(source.GetHandle()), 0u);
  EXPECT_FALSE(source.GetDragCursor(source.GetHandle()));
}

TEST_F(DropSourcesTest, ColoursMoveOntoItemsAndSwatchesAndAreAddedOnEmptyListSpace) {
  Swatch source, swatch;
  Palette palette;
  source.Open(0, 0, 100, 100);
  swatch.Open(100, 0, 100, 100);
  palette.Open(200, 0, 100, 100);
  SetDropColorTarget(swatch.GetHandle(), 1);
  SetDropColorTarget(palette.GetHandle(), 2);
  SetCapture(source.GetHandle());
  // The palette starts at x = 200, so 220 is client x 20, on an item, and 280 is client x 80, on
  // empty space, which adds the copy flag.
  const struct {
    POINT point;
    uint32_t state;
    uint32_t cursor;
  } cases[] = {
      {Centre(swatch), kDragOverFirstKind, kDragMoveCursor},
      {POINT{220, 50}, kDragOverSecondKind, kDragMoveCursor},
      {POINT{280, 50}, kDragOverSecondKind | kDragCopy, kDragCopyCursor},
  };
  for (const auto& c : cases) {
    source.TrackState(source.GetHandle(), c.point.x, c.point.y);
    EXPECT_EQ(source.DragState(), c.state) << c.point.x;
    EXPECT_EQ(source.DragCursorId(source.GetHandle()), c.cursor) << c.point.x;
  }
}

TEST_F(DropSourcesTest, LayersGoToLayerListsAndTheWorkspace) {
  // LayerList and Workspace name the same type, so the difference between them comes from the
  // marks 1 and 2 alone.
  LayerList source, list;
  Workspace workspace;
  source.Open(0, 0, 100, 100);
  list.Open(100, 0, 100, 100);
  workspace.Open(200, 0, 100, 100);
  SetDropLayerTarget(list.GetHandle(), 1);
  SetDropLayerTarget(workspace.GetHandle(), 2);
  EXPECT_TRUE(IsLayerListTarget(list.GetHandle()));
  EXPECT_TRUE(AcceptsLayers(workspace.GetHandle()));
  // Mark 2 accepts layers without counting as a layer list.
  EXPECT_FALSE(IsLayerListTarget(workspace.GetHandle()));
  SetCapture(source.GetHandle());
  source.TrackState(source.GetHandle(), Centre(list).x, Centre(list).y);
  EXPECT_EQ(source.DragState(), kDragOverFirstKind);
  source.TrackState(source.GetHandle(), Centre(workspace).x, Centre(workspace).y);
  EXPECT_EQ(source.DragState(), kDragOverSecondKind);
  EXPECT_EQ(source.DragCursorId(source.GetHandle()), kDragCopyCursor);
}

TEST_F(DropSourcesTest, TheSourceWindowWinsOverAnOverlappingWindow) {
  Reel source, above;
  source.Open(0, 0, 100, 100);
  // Covers x from 50 to 150 and is opened later, so it lies over the source between 50 and 100.
  // The point at 60 is in both windows, the one at 120 in this one alone.
  above.Open(50, 0, 100, 100);
  SetDropFrameTarget(above.GetHandle(), 1);
  EXPECT_EQ(FindDropWindow(POINT{60, 50}, source.GetHandle()), source.GetHandle());
  EXPECT_EQ(FindDropWindow(POINT{120, 50}, source.GetHandle()), above.GetHandle());
}

TEST_F(DropSourcesTest, OnlyTheFrameworksObjectsOfTheKindAreDropTargets) {
  Reel reel;
  LayerList layers;
  reel.Open(0, 0, 100, 100);
  layers.Open(100, 0, 100, 100);
  SetDropFrameTarget(reel.GetHandle(), 1);
  // A layer list that claims frames is not a frame target.
  SetDropFrameTarget(layers.GetHandle(), 1);
  // Nor is a window of another procedure whose user data holds anything.
  HWND foreign = CreateWindowExA(0, "button", "", WS_POPUP, 200, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(foreign);
  // The value is no object pointer; following it would crash, so the window must be ruled out
  // before its user data is used.
  SetWindowLongPtrA(foreign, GWLP_USERDATA, 0x1234);
  SetDropFrameTarget(foreign, 1);
  EXPECT_EQ(reel.TargetObject(reel.GetHandle()), &reel);
  EXPECT_EQ(reel.TargetObject(layers.GetHandle()), nullptr);
  EXPECT_EQ(reel.TargetObject(foreign), nullptr);
  // A relay put in front of the reel's procedure, as a tooltip's, leaves it a target.
  static WNDPROC original = nullptr;
  // The lambda must convert to a plain window procedure and so cannot capture; the previous
  // procedure is kept in a static instead. A framework window therefore cannot be recognised by
  // comparing its current procedure alone.
  original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      reel.GetHandle(), GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return CallWindowProcA(original, window, message, wParam, lParam);
      })));
  EXPECT_EQ(reel.TargetObject(reel.GetHandle()), &reel);
  // The object still lives and has the right type; removing the mark is enough to make it no
  // target.
  ClearDropTargets(reel.GetHandle());
  EXPECT_EQ(reel.TargetObject(reel.GetHandle()), nullptr);
  EXPECT_FALSE(AcceptsFrames(reel.GetHandle()));
  DestroyWindow(foreign);
}

TEST_F(DropSourcesTest, PayloadsEndOnceWhenTheDropFindsNoTarget) {
  int ends = 0;
  {
    Reel source;
    source.Open(0, 0, 100, 100);
    SetDropFrameTarget(source.GetHandle(), 1);
    // The source takes over the raw pointer and deletes the payload after the drop.
    source.AddPayload(new CountedPayload(ends));
    source.AddPayload(new CountedPayload(ends));
    // Outside every client area.
    EXPECT_EQ(source.Track(source.GetHandle(), 5000, 5000, 0, DragWord(0, kDragSourceReel)), 0);
    // The payloads end inside Track, not with the source. The check after the block shows that the
    // source's destructor does not end them again.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(source.Payloads().empty());
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(DropSourcesTest, ADropHandsThePayloadsToTheTargetAndEndsThemAfterwards) {
  int ends = 0;
  // Outlives the source, so its notes can be read while the payload count is checked.
  TakingReel target;
  target.Open(100, 0, 100, 100);
  SetDropFrameTarget(target.GetHandle(), 1);
  {
    Reel source;
    source.Open(0, 0, 100, 100);
    SetDropFrameTarget(source.GetHandle(), 1);
    source.AddPayload(new CountedPayload(ends));
    source.AddPayload(new CountedPayload(ends));
    // Screen x 130 lies 30 into the target, which starts at 100.
    EXPECT_EQ(source.Track(source.GetHandle(), 130, 40, 0, DragWord(0, kDragSourceReel)), 7);
    EXPECT_EQ(target.from, &source);
    EXPECT_EQ(target.handed, 2u);
    EXPECT_EQ(target.at.x, 30);
    // The source kind travels in the upper 16 bits of the drag word.
    EXPECT_EQ(target.dragWord >> 16, static_cast<int>(kDragSourceReel));
    EXPECT_EQ(ends, 2);
  }
  EXPECT_EQ(ends, 2);
}

// Takes frames and layers, as the workspace does, on a window the framework
// subclassed: each kind finds its own part, and a drop tells them apart.
class FramesAndLayers : public SubclassWindow, public DropFrameSource, public DropLayerSource {
 public:
  // One override serves both drop interfaces, so the upper half of the key word is what tells a
  // frame drop from a layer drop.
  int Drop(DragSource* source, int, int, UINT keys, int, const DragPayloads&) override {
    from = source;
    kind = keys >> 16;
    return 5;
  }
  DragSource* from = nullptr;
  UINT kind = 0;
};

TEST_F(DropSourcesTest, AWindowTakingFramesAndLayersIsATargetOfEachKind) {
  FramesAndLayers target;
  ASSERT_EQ(target.Create("button", "", WS_POPUP | WS_VISIBLE, 0, 100, 0, 100, 100, HWND(), nullptr, 0), 0u);
  // The frame mark and the layer mark stand side by side on one window; setting the second leaves
  // the first in force.
  SetDropFrameTarget(target.GetHandle(), 2);
  SetDropLayerTarget(target.GetHandle(), 2);
  Reel reel;
  LayerList layers;
  reel.Open(0, 0, 100, 100);
  layers.Open(200, 0, 100, 100);
  SetDropFrameTarget(reel.GetHandle(), 1);
  SetDropLayerTarget(layers.GetHandle(), 1);
  // The two bases sit at different addresses within the object, so each lookup must yield its own
  // part and not merely the window's pointer.
  EXPECT_EQ(reel.TargetObject(target.GetHandle()), static_cast<DropFrameSource*>(&target));
  EXPECT_EQ(layers.TargetObject(target.GetHandle()), static_cast<DropLayerSource*>(&target));
  reel.AddPayload(new FrameDragPayload);
  // Here the drag word goes in as the key argument, which is where this target reads the kind.
  EXPECT_EQ(reel.Track(reel.GetHandle(), 150, 40, DragWord(1, kDragSourceReel), DragSource::kModeDrop), 5);
  EXPECT_EQ(target.from, static_cast<DropFrameSource*>(&reel));
  EXPECT_EQ(target.kind, kDragSourceReel);
  layers.AddPayload(new LayerDragPayload);
  EXPECT_EQ(layers.Track(layers.GetHandle(), 150, 40, DragWord(1, kDragSourceLayerList), DragSource::kModeDrop), 5);
  EXPECT_EQ(target.from, static_cast<DropLayerSource*>(&layers));
  EXPECT_EQ(target.kind, kDragSourceLayerList);
}
