/*
 * Exercises the canvas services lent to a tool through ICanvasView, and the draw host built on a
 * canvas. The points and rectangles a tool passes count rows from one edge and the picture or
 * command from the other, so several checks rest on that flip. Results are read from recorded
 * commands, screen pixels, the window title or the frame's list of draw operations.
 */
#include "views/canvas/CanvasView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// The top byte is alpha; on the screen this colour reads as RGB(0x10, 0x20, 0x30).
constexpr uint32_t kBase = 0xFF102030u;
constexpr uint32_t kNew = 0xFF00FF00u;

// A 20 x 10 picture at zoom 1 and the services its canvas lends a tool.
class CanvasViewTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    data = Content(1, 1, 20, 10, [](int32_t, int64_t, int32_t, int32_t) { return kBase; });
    document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
    frame.activeChild = &WindowOf(*document);
    view = WindowOf(*document).GetCanvas()->CanvasViewTable();
  }
  void TearDown() override {
    frame.activeChild = nullptr;
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  // Takes picture coordinates with rows from the top and adds the margins, which holds at zoom 1
  // without scrolling.
  COLORREF Shown(int32_t x, int32_t y) {
    ImageWin& window = WindowOf(*document);
    const ImageView& v = *window.GetImageView();
    return CanvasPixel(window, v.marginX + x, v.marginY + y);
  }

  RefPtr<DocData> data;
  RefPtr<Document> document;
  ICanvasView* view = nullptr;
};

}  // namespace

TEST_F(CanvasViewTest, ZoomsAtAPointTakeRowsFromTheTopAndNullArgumentsFail) {
  std::vector<std::vector<int64_t>> zooms;
  for (int32_t code : {kCmdZoomInAt, kCmdZoomOutAt}) {
    // These handlers only record, so the zoom is still 1.0 when it is read at the end.
    processor.SetHandler(code, [&zooms, code](CmdContext& context) {
      zooms.push_back({code, context.args.Integer(0), context.args.Integer(1)});
      return Status{0};
    });
  }
  POINT at{4, 2};
  EXPECT_EQ(view->ZoomInAt(&at), S_OK);
  // The flipped row is written back into the caller's point: in 10 rows, 2 becomes 7. A tool that
  // needs the old value has to keep a copy.
  EXPECT_EQ(at.y, 10 - 1 - 2);
  POINT other{0, 0};
  EXPECT_EQ(view->ZoomOutAt(&other), S_OK);
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_EQ(zooms[0], (std::vector<int64_t>{kCmdZoomInAt, 4, 7}));
  EXPECT_EQ(zooms[1], (std::vector<int64_t>{kCmdZoomOutAt, 0, 9}));

  double zoom = 0;
  POINT out{};
  EXPECT_EQ(view->ZoomInAt(nullptr), E_FAIL);
  EXPECT_EQ(view->GetZoom(nullptr), E_FAIL);
  EXPECT_EQ(view->FlipRow(&out, nullptr), E_FAIL);
  EXPECT_EQ(view->ClientToImage(nullptr, &out), E_FAIL);
  EXPECT_EQ(view->AddOverlay(nullptr), E_FAIL);
  EXPECT_EQ(view->Reserved3(), E_FAIL);
  EXPECT_EQ(view->GetZoom(&zoom), S_OK);
  EXPECT_EQ(zoom, 1.0);
}

TEST_F(CanvasViewTest, AnImageRectangleWithRowsFromTheBottomRepaintsThoseRowsAtOnce) {
  RefPtr<TiledBitmap> cell;
  ASSERT_EQ(data->LockCell(cell, 0, 0), 0u);
  // Rows 1 and 8 from the top change behind the canvas's back.
  SetPixel32(*cell, 3, 1, kNew);
  SetPixel32(*cell, 3, 8, kNew);
  ASSERT_EQ(data->MarkCellModified(0, 0), 0u);
  // Row 8 from the bottom is row 10 - 1 - 8 = 1 from the top.
  const RECT topRow{3, 8, 4, 9};
  ASSERT_EQ(view->InvalidateImage(&topRow), S_OK);
  EXPECT_EQ(Shown(3, 1), RGB(0, 0xFF, 0));
  // The other pixel has changed in the data too, but still shows its old colour because its row
  // was not in the rectangle. A null rectangle then repaints the whole picture.
  EXPECT_EQ(Shown(3, 8), RGB(0x10, 0x20, 0x30));
  ASSERT_EQ(view->InvalidateImage(nullptr), S_OK);
  EXPECT_EQ(Shown(3, 8), RGB(0, 0xFF, 0));
}

TEST_F(CanvasViewTest, ATouchedDocumentIsMarkedModifiedInItsTitles) {
  ASSERT_EQ(view->SetDocumentModified(), S_OK);
  EXPECT_EQ(document->IsModified(), 1u);
  char title[256] = {};
  GetWindowTextA(WindowOf(*document).GetHandle(), title, sizeof(title));
  const std::string text = title;
  // The title ends in a space and a star once the document counts as modified.
  EXPECT_EQ(text.substr(text.size() - 2), " *") << text;
}

TEST_F(CanvasViewTest, TheDrawHostSubmitsForTheCanvasWindowWithItsLayers) {
  DrBmpWin& canvas = *WindowOf(*document).GetCanvas();
  CanvasDrawHost host(canvas);
  FrameLayerSelection layers;
  host.LayerSelection(layers);
  ASSERT_EQ(layers.Layers().Count(), 1);
  EXPECT_EQ(layers.CurrentLayer(), 0);
  // Starts with an entry so that the check for empty shows ReelFrames clearing the list, not just
  // leaving it alone.
  std::vector<uint32_t> frames{7};
  EXPECT_FALSE(host.ReelFrames(frames));
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(host.HasActiveWindow());

  RefPtr<DrawOpParams> params(new DrawOpParams);
  EXPECT_EQ(host.SubmitDrawOp(params), 0u);
  ASSERT_EQ(frame.drawOps.size(), 1u);
  EXPECT_EQ(frame.drawOps[0].window, &WindowOf(*document));
  EXPECT_EQ(frame.drawOps[0].params.Get(), params.Get());
  // The frame's status must come back from SubmitDrawOp unchanged.
  frame.drawOpStatus = 0x40002;
  EXPECT_EQ(host.SubmitDrawOp(params), 0x40002u);
}
