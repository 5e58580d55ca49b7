/*
 * Exercises the handles around a selection without a window: the tests feed client points straight
 * into a SelTracker and look at what comes out. A drag runs through OnButtonDown, OnMouseMove and
 * OnButtonUp, and its release submits a command to the processor, whose handlers copy the record
 * into a list. Between press and release the tracker can also build a preview band, which is
 * compared with that record. Hit testing, the switch between the two handle groups, the status
 * text and the drawn glyphs are checked against the same small selection.
 */
#include "views/canvas/SelTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/tests/helpers/TestDocuments.h"
#include "views/tests/helpers/RecordingViewFrame.h"

namespace {

// Installed in SetUp as the modifier for moving the selection alone; a drag with it submits
// pixelsToo as 0 instead of 1.
constexpr uint32_t kAlt = 0x20;
constexpr int32_t kDocumentId = 7;

// A copy of what a handler was passed, so a test can examine it after the command has returned.
struct Submitted {
  int32_t code;
  int64_t pixelsToo;
  PointD unit;  // where the record's matrix takes (1, 1)
  PointD target;
  Matrix2D matrix;
};

// A 20 x 10 selection at (10, 10) in a 100 x 100 image at zoom 1, and a
// processor that notes the three transform commands.
class SelTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    settings.Selection_Dragging_SelOnlyModifier = kAlt;
    settings.Selection_Handles_Rotate_ConstrainAngle = 15;
    view.Layout(100, 100);
    tracker.RefreshGeometry({10, 10, 30, 20}, {10, 10}, 100);
    services.Open(manager, kDocumentId);
    // In the tests below 293 comes from a resize handle, 301 from a corner of the deform group and
    // 302 from one of its edges.
    for (int32_t code : {293, 301, 302}) {
      processor.SetHandler(code, [this, code](CmdContext& context) {
        // The arguments must be taken in the order they were passed: first the pixels flag, then
        // the pointer to the transform state.
        const auto pixelsToo = static_cast<int64_t>(va_arg(*context.call, uintptr_t));
        const auto* state = reinterpret_cast<const SelTransformState*>(va_arg(*context.call, uintptr_t));
        PointD unit{};
        state->transform.Transform(&unit.x, &unit.y, 1.0, 1.0);
        submitted.push_back({code, pixelsToo, unit, state->target, state->transform});
        return kStatusOk;
      });
    }
  }
  // The band's corners in image pixels, rows from the bottom.
  std::vector<PointD> BandCorners(POINT at, uint32_t keys = 0) {
    // Works only between press and release, since no band exists while the tracker is idle. The
    // start point of each segment is collected, so a closed band of four edges gives four corners.
    OutlinePath band;
    EXPECT_TRUE(tracker.BuildPreviewOutline(at, keys, view, band));
    std::vector<PointD> points;
    uint32_t cursor = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    while (band.NextFlatSegment(cursor, x0, y0, x1, y1) == kStatusOk) {
      // Coordinates are fixed point with 14 fractional bits: 16384 stands for 1.0, so 163840
      // becomes 10.0.
      points.push_back({x0 / 16384.0, y0 / 16384.0});
    }
    return points;
  }
  // Runs a whole drag from press to release and requires the tracker to be idle afterwards,
  // cancelled or not. The start point must lie on a handle of the shown group, or the first check
  // ends the drag early.
  void Drag(POINT from, POINT to, uint32_t keys = 0, bool cancelled = false) {
    ASSERT_TRUE(tracker.OnButtonDown(from, view));
    EXPECT_TRUE(tracker.OnMouseMove(to, keys, view, &frame));
    EXPECT_TRUE(tracker.OnButtonUp(to, keys, view, cancelled, processor, kDocumentId, fill, HWND()));
    EXPECT_EQ(tracker.GetState(), SelTracker::kIdle);
  }

  FrameSettings settings;
  RecordingViewFrame frame;
  ViewZoom view;
  SelTracker tracker{SelTracker::kModeResize};
  BufferManager manager;
  TestFrame services;
  // Members are built in the order they are declared, so services has to stand before the
  // processor that is constructed from it.
  DocCommandProcessor processor{services};
  ColorValue fill;
  std::vector<Submitted> submitted;
};

}  // namespace

TEST_F(SelTrackerTest, HandlesLieOutsideTheCornersAndOnTheEdgesOfTheShownGroup) {
  struct Case {
    POINT point;
    uint32_t resize;
    uint32_t deform;
  };
  // The low digits number the handles row by row in a 3 x 3 grid, with 4 for the centre, so the
  // right edge is 5 and the bottom right corner 8. The high part names the action: 0x10000
  // resizes, 0x20000 is a corner and 0x30000 an edge of the deform group. The points probe the
  // borders: (9, 9) still hits while (10, 10) is in the selection, and on the top edge column 12
  // hits but 11 does not.
  const Case cases[] = {
      {{0, 0}, 0x10000, 0x20000},      {{9, 9}, 0x10000, 0x20000},  {{10, 10}, 0, 0},
      {{20, 5}, 0x10001, 0x30001},     {{12, -6}, 0x10001, 0x30001}, {{11, 5}, 0, 0},
      {{35, 25}, 0x10008, 0x20008},    {{45, 35}, 0x10008, 0x20008}, {{29, 19}, 0, 0},
      {{0, 15}, 0x10003, 0x30003},     {{35, 15}, 0x10005, 0x30005}, {{20, 25}, 0x10007, 0x30007},
      // The centre mark is drawn but never hit.
      {{20, 15}, 0, 0},
  };
  for (uint32_t mode : {SelTracker::kModeResize, SelTracker::kModeDeform}) {
    tracker.SetMode(mode, HWND(), view);
    for (const Case& c : cases) {
      EXPECT_EQ(tracker.HitTest(c.point, view, false), mode == 0 ? c.resize : c.deform)
          << mode << " " << c.point.x << "," << c.point.y;
    }
  }
  // With the last argument true the inside counts as a hit too, and a handle's code is raised by
  // kHitBody. The loop ended in deform mode, hence 0x20000 for the corner.
  EXPECT_EQ(tracker.HitTest({20, 15}, view, true), kHitBody);
  EXPECT_EQ(tracker.HitTest({0, 0}, view, true), kHitBody + 0x20000);
}

TEST_F(SelTrackerTest, NoHandlesWithoutWidthOrWhenHidden) {
  tracker.SetShown(false);
  EXPECT_EQ(tracker.HitTest({0, 0}, view, false), 0u);
  EXPECT_FALSE(tracker.OnButtonDown({0, 0}, view));
  // Shown again first, so that the missing width alone accounts for the missing handles.
  tracker.SetShown(true);
  tracker.RefreshGeometry({10, 10, 10, 20}, {10, 10}, 100);
  EXPECT_FALSE(tracker.IsVisible());
  EXPECT_EQ(tracker.HitTest({0, 0}, view, false), 0u);
}

TEST_F(SelTrackerTest, AClickWithoutADragSwitchesTheHandleGroup) {
  // Two pixels of movement still pass for a click. The same point serves both presses because the
  // corner handles of the two groups share their place.
  Drag({0, 0}, {1, -2});
  EXPECT_EQ(tracker.GetMode(), SelTracker::kModeDeform);
  Drag({0, 0}, {-2, 1});
  EXPECT_EQ(tracker.GetMode(), SelTracker::kModeResize);
  EXPECT_TRUE(submitted.empty());
}

TEST_F(SelTrackerTest, ADragSubmitsItsGroupsTransformAndACancelledOneNothing) {
  // The corner follows the pointer 20 pixels out; the aspect keeps 40 x 20.
  Drag({35, 25}, {55, 27});
  // The width doubles from 20 to 40. The pointer moved only 2 pixels down, but a corner applies
  // one factor to both directions.
  EXPECT_EQ(frame.toolText, "2.010x2.010");
  EXPECT_EQ(frame.toolIcon, 432u);
  Drag({35, 25}, {55, 27}, kAlt);
  Drag({35, 25}, {55, 27}, 0, true);
  tracker.SetMode(SelTracker::kModeDeform, HWND(), view);
  Drag({35, 25}, {20, 40});
  EXPECT_EQ(frame.toolIcon, 430u);
  Drag({20, 5}, {30, 5});
  EXPECT_EQ(frame.toolIcon, 431u);
  // Five drags gave four records: the cancelled one left none, so index 2 is already the corner
  // drag of the deform group.
  ASSERT_EQ(submitted.size(), 4u);
  EXPECT_EQ(submitted[0].code, 293);
  EXPECT_EQ(submitted[0].pixelsToo, 1);
  // The view maps client pixels to a hair more than one image pixel each.
  EXPECT_NEAR(submitted[0].unit.x, 2.0, 0.02);
  EXPECT_DOUBLE_EQ(submitted[0].unit.y, submitted[0].unit.x);
  EXPECT_EQ(submitted[1].code, 293);
  EXPECT_EQ(submitted[1].pixelsToo, 0);
  EXPECT_EQ(submitted[2].code, 301);
  EXPECT_EQ(submitted[3].code, 302);
  // A skew along the top edge adds a share of y to x, so (1, 1) no longer keeps its x of 1.
  EXPECT_NE(submitted[3].unit.x, 1.0);
}

// A fresh selection lies at (0, 0) wherever its pixels are: a stretch moves
// it from there by the shift of its centre, rows counted down.
TEST_F(SelTrackerTest, AStretchTargetsThePositionMovedByTheShiftOfTheCentre) {
  // The position is given apart from the bounds: the pixels are still at (10, 10), but the targets
  // now count from (0, 0).
  tracker.RefreshGeometry({10, 10, 30, 20}, {0, 0}, 100);
  struct Case {
    POINT handle;
    POINT to;
    PointD target;
  };
  // Pulling the right edge from 30 to 40 moves the centre from 20 to 25, so the target is 5. The
  // opposite edge pulled outwards gives -5.
  const Case cases[] = {
      {{35, 15}, {45, 15}, {5, 0}},
      {{0, 15}, {-10, 15}, {-5, 0}},
      {{20, 25}, {20, 35}, {0, 5}},
      {{20, 5}, {20, -5}, {0, -5}},
  };
  for (const Case& c : cases) {
    // The handlers append, so the record of the previous drag has to go first.
    submitted.clear();
    Drag(c.handle, c.to);
    ASSERT_EQ(submitted.size(), 1u);
    // The view maps client pixels to a hair more than one image pixel each.
    EXPECT_NEAR(submitted[0].target.x, c.target.x, 0.1) << c.handle.x << "," << c.handle.y;
    EXPECT_NEAR(submitted[0].target.y, c.target.y, 0.1) << c.handle.x << "," << c.handle.y;
  }
}

// The record's matrix acts about the selection's centre on pixels whose rows
// count down, and the target moves it: its corners land on the band's.
TEST_F(SelTrackerTest, TheRecordLandsTheCornersWhereTheBandShowedThem) {
  struct Case {
    uint32_t mode;
    POINT handle;
    POINT to;
  };
  const Case cases[] = {
      {SelTracker::kModeResize, {35, 15}, {45, 15}},
      {SelTracker::kModeResize, {20, 25}, {20, 31}},
      {SelTracker::kModeDeform, {35, 25}, {5, 25}},
      {SelTracker::kModeDeform, {35, 25}, {40, 30}},
      {SelTracker::kModeDeform, {20, 5}, {28, 5}},
      {SelTracker::kModeDeform, {35, 15}, {35, 19}},
  };
  // The selection's corners with rows counted down, in the band's order.
  const PointD selection[4] = {{10, 10}, {10, 20}, {30, 20}, {30, 10}};
  const PointD centre{20, 15};
  for (const Case& c : cases) {
    tracker.SetMode(c.mode, HWND(), view);
    submitted.clear();
    ASSERT_TRUE(tracker.OnButtonDown(c.handle, view));
    ASSERT_TRUE(tracker.OnMouseMove(c.to, 0, view, &frame));
    // The band must be read before the release, which ends the preview.
    const std::vector<PointD> band = BandCorners(c.to);
    ASSERT_TRUE(tracker.OnButtonUp(c.to, 0, view, false, processor, kDocumentId, fill, HWND()));
    ASSERT_EQ(submitted.size(), 1u);
    ASSERT_EQ(band.size(), 4u);
    const Submitted& record = submitted[0];
    for (size_t i = 0; i < 4; ++i) {
      // The first case, with a factor of 1.5 and a target of (15, 10): the corner (30, 20) is (10,
      // 5) from the centre, becomes (15, 5) and lands at 15 + 20 + 15 - 10 = 40 across and 5 + 15
      // + 10 - 10 = 20 down. The 10 taken off is the position the selection started from.
      const PointD turned = record.matrix.TransformPoint({selection[i].x - centre.x, selection[i].y - centre.y});
      const PointD landed{turned.x + centre.x + record.target.x - 10, turned.y + centre.y + record.target.y - 10};
      EXPECT_NEAR(landed.x, band[i].x, 0.2) << c.handle.x << "," << c.handle.y << " corner " << i;
      // The band counts rows from the bottom, so 20 down in a picture 100 high is compared as 80.
      EXPECT_NEAR(100 - landed.y, band[i].y, 0.2) << c.handle.x << "," << c.handle.y << " corner " << i;
    }
  }
}

TEST_F(SelTrackerTest, TheRubberBandIsTheRectangleAsTheDragWouldTransformIt) {
  // Image pixels of the band's corners, rows from the bottom: the selection
  // spans x 10 .. 30 and y 80 .. 90, its centre at (20, 85).
  auto corners = [this](POINT at, uint32_t keys) { return BandCorners(at, keys); };
  auto expectCorners = [](const std::vector<PointD>& points, std::vector<PointD> expected, const char* what) {
    ASSERT_EQ(points.size(), 4u) << what;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(points[i].x, expected[i].x, 0.2) << what << " corner " << i;
      EXPECT_NEAR(points[i].y, expected[i].y, 0.2) << what << " corner " << i;
    }
  };
  OutlinePath none;
  EXPECT_FALSE(tracker.BuildPreviewOutline({35, 15}, 0, view, none));
  // The right edge's handle: pressed, the band is the selection; dragged
  // ten pixels out, only the right edge follows.
  ASSERT_TRUE(tracker.OnButtonDown({35, 15}, view));
  expectCorners(corners({35, 15}, 0), {{10, 90}, {10, 80}, {30, 80}, {30, 90}}, "pressed");
  expectCorners(corners({45, 15}, 0), {{10, 90}, {10, 80}, {40, 80}, {40, 90}}, "stretched");
  // Ended as cancelled, so the geometry stays as it was for the rotation below.
  ASSERT_TRUE(tracker.OnButtonUp({35, 15}, 0, view, true, processor, kDocumentId, fill, HWND()));
  // A corner turned a quarter around the centre.
  tracker.SetMode(SelTracker::kModeDeform, HWND(), view);
  ASSERT_TRUE(tracker.OnButtonDown({35, 25}, view));
  const std::vector<PointD> turned = corners({5, 25}, 0);
  ASSERT_EQ(turned.size(), 4u);
  // A rotation keeps the distance of a corner from the centre: half of 20 and half of 10 give
  // hypot(10, 5), about 11.18.
  for (const PointD& p : turned) EXPECT_NEAR(std::hypot(p.x - 20, p.y - 85), std::hypot(10, 5), 0.3);
  // An unturned rectangle would pass the distance check as well, so a corner must also have moved.
  EXPECT_GT(std::abs(turned[0].x - 10), 1.0);
  tracker.OnButtonUp({35, 25}, 0, view, true, processor, kDocumentId, fill, HWND());
  EXPECT_FALSE(tracker.BuildPreviewOutline({35, 25}, 0, view, none));
}

TEST_F(SelTrackerTest, SizeStatusNamesTheFirstAndLastPixel) {
  tracker.ShowSizeStatus(frame, 429);
  // The right and bottom bounds are exclusive: 30 and 20 make (29,19) the last pixel. The number
  // in brackets is width by height, 20 / 10.
  EXPECT_EQ(frame.toolText, "(10,10), (29,19) -> 20x10 [2.000]");
  EXPECT_EQ(frame.toolIcon, 429u);
  tracker.ClearGeometry();
  tracker.ShowSizeStatus(frame, 429);
  EXPECT_EQ(frame.toolText, "");
  EXPECT_EQ(frame.toolIcon, 420u);
}

TEST_F(SelTrackerTest, OnlyTheShownGroupsGlyphsAreDrawnTheCentreMarkIncluded) {
  tracker.DrawHandles(HDC(), view, frame);
  // Eight, because the centre of the 3 x 3 grid has no glyph in the resize group; the deform group
  // below draws nine.
  ASSERT_EQ(frame.glyphs.size(), 8u);
  EXPECT_EQ(frame.glyphs[0].glyph, 0u);
  // 16 pixels left of the selection's edge at 10, while the last glyph begins right at its
  // exclusive corner (30, 20).
  EXPECT_EQ(frame.glyphs[0].x, -6);
  EXPECT_EQ(frame.glyphs[7].x, 30);
  EXPECT_EQ(frame.glyphs[7].y, 20);
  frame.glyphs.clear();
  tracker.SetMode(SelTracker::kModeDeform, HWND(), view);
  tracker.DrawHandles(HDC(), view, frame);
  ASSERT_EQ(frame.glyphs.size(), 9u);
  EXPECT_EQ(frame.glyphs[4].glyph, 5u);
  frame.glyphs.clear();
  tracker.SetShown(false);
  tracker.DrawHandles(HDC(), view, frame);
  EXPECT_TRUE(frame.glyphs.empty());
}
